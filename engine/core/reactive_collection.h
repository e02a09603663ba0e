/*
 * Wraps a vector that callers can read freely but change only through methods that publish what
 * happened. Methods taking an index check it first, then edit the vector, and only then push
 * events through the subjects, so a failed call sends nothing and observers are notified after the
 * edit. Add and Remove go through Insert and RemoveAt, which announce the new count before the
 * detailed event.
 */
#pragma once
// ReactiveCollection: a list that reports each change. Indexes outside the list throw
// std::out_of_range and change nothing.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/observable.h"
#include "engine/core/reactive_subject.h"

namespace engine {

template <class T>
struct CollectionAddEvent {
  int Index;
  T Value;
};
template <class T>
struct CollectionRemoveEvent {
  int Index;
  T Value;
};
template <class T>
struct CollectionMoveEvent {
  int OldIndex;
  int NewIndex;
  T Value;
};
template <class T>
struct CollectionReplaceEvent {
  int Index;
  T OldValue;
  T NewValue;
};

template <class T>
class ReactiveCollection {
 public:
  ReactiveCollection() = default;
  // The starting items are stored without any event.
  explicit ReactiveCollection(std::vector<T> items) : items_(std::move(items)) {}
  ReactiveCollection(const ReactiveCollection&) = delete;
  ReactiveCollection& operator=(const ReactiveCollection&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  const T& operator[](int index) const { return items_.at(Checked(index, Count())); }
  // This is the live vector: a later insert or erase can invalidate iterators and references taken
  // from it.
  const std::vector<T>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  void Add(T item) { Insert(Count(), std::move(item)); }
  void Insert(int index, T item) {
    // One past the end is allowed, which is how Add appends: with 3 items, index 3 passes and 4
    // throws.
    Checked(index, Count() + 1);
    // Inserts a copy, leaving the original to be moved into the event.
    items_.insert(items_.begin() + index, item);
    countChanged_.OnNext(Count());
    add_.OnNext({index, std::move(item)});
  }
  // Takes out only the first equal item; without a match no event is sent.
  bool Remove(const T& item) {
    for (int i = 0; i < Count(); ++i) {
      if (items_[i] == item) {
        RemoveAt(i);
        return true;
      }
    }
    return false;
  }
  void RemoveAt(int index) {
    Checked(index, Count());
    // Saved before the erase because the event carries the removed item.
    T old = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    countChanged_.OnNext(Count());
    remove_.OnNext({index, std::move(old)});
  }
  void Move(int oldIndex, int newIndex) {
    Checked(oldIndex, Count());
    Checked(newIndex, Count());
    T item = std::move(items_[oldIndex]);
    items_.erase(items_.begin() + oldIndex);
    // newIndex is the final position, after the item has been taken out: Move(0, 2) on A, B, C
    // leaves B, C, then gives B, C, A.
    items_.insert(items_.begin() + newIndex, item);
    move_.OnNext({oldIndex, newIndex, std::move(item)});
  }
  // Replaces the item at index (reported even when the new item equals the old one).
  void SetItem(int index, T item) {
    Checked(index, Count());
    T old = std::exchange(items_[index], item);
    replace_.OnNext({index, std::move(old), std::move(item)});
  }
  void Clear() {
    bool hadItems = !items_.empty();
    items_.clear();
    // Sent even when the list was already empty, and ahead of the count, which is reported only if
    // items were dropped.
    reset_.OnNext(Unit{});
    if (hadItems) countChanged_.OnNext(0);
  }

  IObservable<CollectionAddEvent<T>> ObserveAdd() const { return add_.AsObservable(); }
  IObservable<CollectionRemoveEvent<T>> ObserveRemove() const { return remove_.AsObservable(); }
  IObservable<CollectionMoveEvent<T>> ObserveMove() const { return move_.AsObservable(); }
  IObservable<CollectionReplaceEvent<T>> ObserveReplace() const { return replace_.AsObservable(); }
  IObservable<Unit> ObserveReset() const { return reset_.AsObservable(); }
  // The new count after every add, remove and clear.
  IObservable<int> ObserveCountChanged() const { return countChanged_.AsObservable(); }

 private:
  // The limit is exclusive, and the index is returned so that the check can sit inside an
  // expression.
  static int Checked(int index, int limit) {
    if (index < 0 || index >= limit) {
      throw std::out_of_range("Index " + std::to_string(index) + " is out of range (count " +
                              std::to_string(limit) + ")");
    }
    return index;
  }

  std::vector<T> items_;
  Subject<CollectionAddEvent<T>> add_;
  Subject<CollectionRemoveEvent<T>> remove_;
  Subject<CollectionMoveEvent<T>> move_;
  Subject<CollectionReplaceEvent<T>> replace_;
  Subject<Unit> reset_;
  Subject<int> countChanged_;
};

}  // namespace engine

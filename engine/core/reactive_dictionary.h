#pragma once
// ReactiveDictionary: a keyed map that reports each change. It keeps the order keys were
// added in (a removed key leaves the others in order; a new key goes last), so views bound
// to it can follow positions.
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/observable.h"
#include "engine/core/reactive_subject.h"

namespace engine {

template <class K, class V>
struct DictionaryAddEvent {
  K Key;
  V Value;
};
template <class K, class V>
struct DictionaryRemoveEvent {
  K Key;
  V Value;
};
template <class K, class V>
struct DictionaryReplaceEvent {
  K Key;
  V OldValue;
  V NewValue;
};

template <class K, class V>
class ReactiveDictionary {
 public:
  ReactiveDictionary() = default;
  ReactiveDictionary(const ReactiveDictionary&) = delete;
  ReactiveDictionary& operator=(const ReactiveDictionary&) = delete;

  int Count() const { return static_cast<int>(entries_.size()); }
  bool ContainsKey(const K& key) const { return index_.count(key) > 0; }
  bool TryGetValue(const K& key, V& value) const {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    value = entries_[it->second].second;
    return true;
  }
  // Throws std::out_of_range for a missing key.
  const V& At(const K& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("The key is not in the dictionary");
    return entries_[it->second].second;
  }
  // In the order the keys were added.
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // Throws std::invalid_argument when the key exists.
  void Add(K key, V value) {
    if (ContainsKey(key)) throw std::invalid_argument("An item with the same key has already been added");
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, value);
    add_.OnNext({std::move(key), std::move(value)});
    countChanged_.OnNext(Count());
  }
  // Adds the key, or replaces its value (reported even when the value is equal).
  void Set(K key, V value) {
    auto it = index_.find(key);
    if (it == index_.end()) {
      Add(std::move(key), std::move(value));
      return;
    }
    V old = std::exchange(entries_[it->second].second, value);
    replace_.OnNext({std::move(key), std::move(old), std::move(value)});
  }
  bool Remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    size_t at = it->second;
    index_.erase(it);
    auto removed = std::move(entries_[at]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    remove_.OnNext({std::move(removed.first), std::move(removed.second)});
    countChanged_.OnNext(Count());
    return true;
  }
  void Clear() {
    bool hadItems = !entries_.empty();
    entries_.clear();
    index_.clear();
    reset_.OnNext(Unit{});
    if (hadItems) countChanged_.OnNext(0);
  }

  IObservable<DictionaryAddEvent<K, V>> ObserveAdd() const { return add_.AsObservable(); }
  IObservable<DictionaryRemoveEvent<K, V>> ObserveRemove() const { return remove_.AsObservable(); }
  IObservable<DictionaryReplaceEvent<K, V>> ObserveReplace() const { return replace_.AsObservable(); }
  IObservable<Unit> ObserveReset() const { return reset_.AsObservable(); }
  IObservable<int> ObserveCountChanged() const { return countChanged_.AsObservable(); }

 private:
  std::vector<std::pair<K, V>> entries_;
  std::unordered_map<K, size_t> index_;
  Subject<DictionaryAddEvent<K, V>> add_;
  Subject<DictionaryRemoveEvent<K, V>> remove_;
  Subject<DictionaryReplaceEvent<K, V>> replace_;
  Subject<Unit> reset_;
  Subject<int> countChanged_;
};

}  // namespace engine

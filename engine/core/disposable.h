#pragma once
// Disposables: handles that end a subscription or release a resource when disposed.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

// Runs an action once, on the first Dispose.
class ActionDisposable : public IDisposable {
 public:
  explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
  void Dispose() override {
    if (auto a = std::move(action_)) {
      action_ = nullptr;
      a();
    }
  }
  bool disposed() const { return !action_; }

 private:
  std::function<void()> action_;
};

// A shared handle to a disposable. Copies share it; disposing one disposes it for all.
// Dropping a Subscription does not dispose it: call Dispose, or tie it to a component or a
// CompositeDisposable.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<IDisposable> d) : d_(std::move(d)) {}
  static Subscription FromAction(std::function<void()> action) {
    return Subscription(std::make_shared<ActionDisposable>(std::move(action)));
  }
  void Dispose() {
    if (d_) d_->Dispose();
  }
  const std::shared_ptr<IDisposable>& get() const { return d_; }
  explicit operator bool() const { return d_ != nullptr; }
  // Disposes this subscription when the component is destroyed.
  Subscription& AddTo(Component& component);
  Subscription& AddTo(class CompositeDisposable& composite);

 private:
  std::shared_ptr<IDisposable> d_;
};

class CompositeDisposable : public IDisposable {
 public:
  CompositeDisposable() = default;
  ~CompositeDisposable() override { Dispose(); }
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;

  // Adding to a disposed composite disposes the item at once.
  void Add(Subscription s) {
    if (disposed_) {
      s.Dispose();
      return;
    }
    items_.push_back(std::move(s));
  }
  // Disposes every item; the composite stays usable.
  void Clear() {
    auto items = std::move(items_);
    items_.clear();
    for (auto& i : items) i.Dispose();
  }
  void Dispose() override {
    disposed_ = true;
    Clear();
  }
  size_t Count() const { return items_.size(); }
  bool IsDisposed() const { return disposed_; }

 private:
  std::vector<Subscription> items_;
  bool disposed_ = false;
};

inline Subscription& Subscription::AddTo(CompositeDisposable& composite) {
  composite.Add(*this);
  return *this;
}

}  // namespace engine

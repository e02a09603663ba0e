#pragma once
// Base of everything that lives in a scene, and a weak pointer that notices destruction.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique within the process, never reused.
  int64_t GetInstanceID() const { return id_; }
  // Expires when the object is freed; ObjectPtr watches it.
  std::weak_ptr<void> LifeToken() const { return life_; }

 private:
  int64_t id_;
  std::shared_ptr<char> life_;
};

// A pointer to a scene object that reads as null once the object has been destroyed.
template <class T>
class ObjectPtr {
 public:
  ObjectPtr() = default;
  ObjectPtr(std::nullptr_t) {}
  ObjectPtr(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Object*>(p)->LifeToken();
  }
  template <class U>
  ObjectPtr(const ObjectPtr<U>& other) : ObjectPtr(static_cast<T*>(other.get())) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const ObjectPtr& a, const ObjectPtr& b) { return a.get() == b.get(); }
  friend bool operator==(const ObjectPtr& a, const T* b) { return a.get() == b; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace engine

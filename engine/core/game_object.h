#pragma once
// Game objects: a named node with a transform, a tag, a layer, an active flag and components.
// Objects are owned by the engine; create them with GameObject::Create or a prefab, remove them
// with Destroy (deferred to the end of the frame).
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"

namespace engine {

void SetSceneRecursive(Transform& t, int handle);

class GameObject : public Object {
 public:
  // Creates an object in the active scene (or under the parent, in the parent's scene).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  static GameObject* Find(const std::string& name);  // active objects only
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  bool CompareTag(const std::string& t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  // Scene this object belongs to (its root's scene).
  int sceneHandle() const { return sceneHandle_; }
  // The prefab this object was instantiated from, if any.
  const Prefab* prefab() const { return prefab_.get(); }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const auto& known : lookups_) {
      if (known.type == type) return static_cast<T*>(known.found);
    }
    T* found = nullptr;
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
        found = t;
        break;
      }
    }
    lookups_.push_back({type, found});
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitHierarchy(includeInactive, [&](const GameObject& go) {
      auto list = go.GetComponents<T>();
      out.insert(out.end(), list.begin(), list.end());
      return false;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class Engine;
  friend class EngineInternals;
  friend class ComponentLifecycle;
  friend class Transform;
  friend class SceneManager;
  friend class Prefab;
  friend void SetSceneRecursive(Transform& t, int handle);
  friend void Destroy(GameObject* object, float delay);
  friend GameObject* Instantiate(const PrefabRef& prefab, Transform* parent);
  friend GameObject* Instantiate(const GameObject& original, Transform* parent);
  explicit GameObject(std::string name);

  void AttachComponent(std::unique_ptr<Component> component);
  // Visits this object and its descendants depth-first; stops when the visitor returns true.
  template <class F>
  bool VisitHierarchy(bool includeInactive, F&& visitor) const {
    if (!includeInactive && !activeInHierarchy_) return false;
    if (visitor(*this)) return true;
    for (size_t i = 0; i < transform_.childCount(); ++i) {
      if (transform_.GetChild(i)->gameObject().VisitHierarchy(includeInactive, visitor)) return true;
    }
    return false;
  }
  void UpdateActiveInHierarchy();

  // The answers of GetComponent by type, until the components change: UI passes ask every
  // element for the same few types every frame, and a cast per component per question was most
  // of their cost. The answer is kept as the cast pointer, so interfaces come back right too.
  struct TypeLookup {
    const std::type_info* type;
    void* found;
  };
  void ForgetLookups() const { lookups_.clear(); }

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<TypeLookup> lookups_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  int sceneHandle_ = 0;
  size_t ownerIndex_ = 0;
  std::shared_ptr<const Prefab> prefab_;
};

// Marks an object or component for destruction at the end of the frame (after `delay` seconds
// of scaled time when given). Destroying an object destroys its children.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
// Destroys at once; for the engine itself and for tests.
void DestroyImmediate(GameObject* object);
// Keeps the root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Every live component of type T in the loaded scenes.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

namespace detail {
std::vector<GameObject*> AllGameObjects();
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* go : detail::AllGameObjects()) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (T* c : go->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

// Component's forwarding helpers need GameObject complete.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine

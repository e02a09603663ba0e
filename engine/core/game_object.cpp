/*
 * Creates game objects, hands them to the engine's registry and carries the active state down the
 * hierarchy. Objects and components are registered before their active state is refreshed, since a
 * refresh can run callbacks that look them up. Searches by name or tag walk the registry and skip
 * holes, inactive objects and those marked for destruction. Destroy only marks and queues, or
 * notes a due time; EngineInternals does the teardown.
 */
#include "engine/core/game_object.h"

#include "engine/core/coroutine.h"
#include "engine/core/engine_internals.h"
#include "engine/core/log.h"

namespace engine {

// The transform is a member, not an entry in components_, so its owner is set here and not by
// AttachComponent.
GameObject::GameObject(std::string n) : name(std::move(n)) { transform_.gameObject_ = this; }
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto& in = Internals();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->sceneHandle_ = in.activeScene.handle;
  in.Register(std::move(owned));
  if (parent) go->transform_.SetParent(parent, false);
  go->UpdateActiveInHierarchy();
  return go;
}

GameObject* GameObject::Find(const std::string& name) {
  for (auto& o : Internals().objects) {
    if (o && !o->destroyRequested_ && o->activeInHierarchy_ && o->name == name) return o.get();
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  for (auto& o : Internals().objects) {
    if (o && !o->destroyRequested_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (auto& o : Internals().objects) {
    if (o && !o->destroyRequested_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
  }
  return out;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
  const Transform* p = transform_.parent();
  // An object is active only if its own flag and its parent's state both are. A child switched off
  // itself stays inactive when its parent turns on, and the early return then spares its whole
  // subtree.
  bool now = activeSelf_ && (p == nullptr || p->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Components added by a callback are handled by AttachComponent itself.
  for (size_t i = 0, n = components_.size(); i < n && i < components_.size(); ++i) {
    ComponentLifecycle::Refresh(*components_[i]);
    if (activeInHierarchy_ != now) return;  // a callback flipped us again; it did the rest
  }
  // A copy, because callbacks further down may reparent objects while this loop runs.
  auto children = transform_.children();
  for (Transform* child : children) child->gameObject().UpdateActiveInHierarchy();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  // A cached null from an earlier GetComponent would otherwise hide the new component.
  ForgetLookups();
  Internals().RegisterComponent(c);
  ComponentLifecycle::Refresh(*c);
}

void Destroy(GameObject* object, float delay) {
  if (!object || object->destroyRequested_) return;
  auto& in = Internals();
  if (delay > 0) {
    // The object is not marked yet, so until it is due it can still be found or destroyed sooner.
    // At time 12 a delay of 3 gives 15 in scaled time.
    in.delayedDestroys.push_back({in.time.time + delay, object, nullptr});
    return;
  }
  object->destroyRequested_ = true;
  in.destroyObjects.emplace_back(object);
}

void Destroy(Component* component, float delay) {
  if (!component || component->destroyRequested_) return;
  // The transform lives inside its game object and cannot be freed alone.
  if (dynamic_cast<Transform*>(component)) {
    Debug::LogError("Destroying a Transform is not allowed; destroy its game object instead.");
    return;
  }
  auto& in = Internals();
  if (delay > 0) {
    in.delayedDestroys.push_back({in.time.time + delay, nullptr, component});
    return;
  }
  component->destroyRequested_ = true;
  in.destroyComponents.emplace_back(component);
}

void DestroyImmediate(GameObject* object) {
  if (object) Internals().DestroyObjectNow(object);
}

void SetSceneRecursive(Transform& t, int handle) {
  t.gameObject().sceneHandle_ = handle;
  for (Transform* c : t.children()) SetSceneRecursive(*c, handle);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->transform().parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping the root of " + object->name);
  }
  // Given a child, this moves the root and everything now under it to the kept handle, which
  // ReplaceScene does not collect.
  SetSceneRecursive(object->transform().root(), EngineInternals::DontDestroyOnLoadHandle);
}

namespace detail {
// Includes inactive objects; FindObjectsOfType filters them itself. Returning a separate list
// keeps the caller's loop apart from changes to the registry.
std::vector<GameObject*> AllGameObjects() {
  std::vector<GameObject*> out;
  for (auto& o : Internals().objects) {
    if (o && !o->destroyRequested()) out.push_back(o.get());
  }
  return out;
}
}  // namespace detail

}  // namespace engine

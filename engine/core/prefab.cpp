/*
 * Turns builder functions into object trees and ties each new root to a prefab, which is what lets
 * a live object be instantiated again. The Instantiate overloads end in Prefab::Build, while the
 * registry is a map in Internals() keyed by name.
 */
#include "engine/core/prefab.h"

#include "engine/core/engine_internals.h"
#include "engine/core/log.h"

namespace engine {

PrefabRef MakePrefab(std::string name, Prefab::Builder builder) {
  return std::make_shared<const Prefab>(std::move(name), std::move(builder));
}

GameObject* Prefab::Build(Transform* parent) const {
  GameObject* root = builder_(parent);
  if (root) {
    // Covers a builder that did not attach its root to the parent it was handed.
    if (parent && root->transform().parent() != parent) root->transform().SetParent(parent, false);
    // A root whose builder itself used Instantiate already carries a prefab and keeps it here; the
    // outer Instantiate then overwrites it.
    if (!root->prefab_) {
      // Remember the registered prefab object when there is one, so copies share it.
      auto& in = Internals();
      auto it = in.prefabs.find(name_);
      // Compared by pointer, since another prefab may be registered under this name.
      root->prefab_ = it != in.prefabs.end() && it->second.get() == this
                          ? it->second
                          : std::make_shared<const Prefab>(name_, builder_);
    }
  }
  return root;
}

void Prefabs::Register(PrefabRef prefab) {
  // The prefab must not be null; a repeated name replaces the earlier entry.
  auto name = prefab->name();
  Internals().prefabs[name] = std::move(prefab);
}
PrefabRef Prefabs::Get(const std::string& name) {
  auto& p = Internals().prefabs;
  auto it = p.find(name);
  return it == p.end() ? nullptr : it->second;
}
void Prefabs::Clear() { Internals().prefabs.clear(); }

GameObject* Instantiate(const PrefabRef& prefab, Transform* parent) {
  if (!prefab) {
    Debug::LogError("The prefab you want to instantiate is null.");
    return nullptr;
  }
  GameObject* go = prefab->Build(parent);
  if (go) go->prefab_ = prefab;
  return go;
}

GameObject* Instantiate(const PrefabRef& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  GameObject* go = Instantiate(prefab, parent);
  if (go) go->transform().SetPositionAndRotation(position, rotation);
  return go;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  if (!original.prefab_) {
    Debug::LogError("Cannot instantiate '" + original.name + "': it was not made from a prefab.");
    return nullptr;
  }
  return Instantiate(original.prefab_, parent);
}

}  // namespace engine

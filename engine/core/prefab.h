#pragma once
// Prefabs: builder functions that create an object tree. An object made from a prefab remembers
// it, so instantiating the object makes another one from the same prefab.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Transform;

class Prefab {
 public:
  using Builder = std::function<GameObject*(Transform* parent)>;
  Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
  const std::string& name() const { return name_; }
  // Runs the builder; the new root remembers this prefab.
  GameObject* Build(Transform* parent) const;

 private:
  std::string name_;
  Builder builder_;
};

using PrefabRef = std::shared_ptr<const Prefab>;
PrefabRef MakePrefab(std::string name, Prefab::Builder builder);

// A registry of named prefabs for content that refers to them by name.
class Prefabs {
 public:
  static void Register(PrefabRef prefab);
  static PrefabRef Get(const std::string& name);  // null when unknown
  static void Clear();
};

GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const PrefabRef& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Another object from the prefab the original was made from; null (with an error) otherwise.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine

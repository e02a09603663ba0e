#pragma once
// Position, rotation and scale of a game object, relative to its parent.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class Space { World, Self };

class Transform;

// Told of every change of a watched transform, also of those that come through an ancestor, so
// a cache of poses (the physics world's) updates only what moved instead of polling.
class TransformWatcher {
 public:
  virtual void TransformChanged(Transform& transform) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform : public Component {
 public:
  Transform() = default;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 lossyScale() const;

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;
  void SetForward(const Vector3& direction);

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vectors::up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vectors::up);

  Transform* parent() const { return parent_; }
  // Keeps the world pose by default, like the engine the game was designed on.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or a path "a/b/c" below this transform; null when absent.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform& other) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  void DetachChildren();

  // Set by every change of this transform or an ancestor; cleared by whoever watches it.
  bool hasChanged = true;
  // Bumped on every change of this transform or an ancestor, so caches can compare.
  uint64_t version() const { return version_; }
  // One watcher per transform; null for none.
  void SetWatcher(TransformWatcher* watcher) { watcher_ = watcher; }

 private:
  friend class GameObject;
  friend class EngineInternals;
  void MarkChanged();
  // Drops the cached world pose of this transform and everything below it.
  void ForgetWorldPose();
  void NotifyChanged();

  // What the world getters have worked out since the last change; they are read many times per
  // frame (drawing, hit testing, physics sync), so each is built on first use and kept.
  enum WorldPart : uint8_t { kMatrix = 1, kInverseMatrix = 2, kRotation = 4, kLossyScale = 8 };

  Vector3 localPosition_{0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;
  TransformWatcher* watcher_ = nullptr;
  mutable uint8_t cachedWorld_ = 0;  // WorldPart bits
  mutable Matrix4x4 localToWorld_{1.0f};
  mutable Matrix4x4 worldToLocal_{1.0f};
  mutable Quaternion rotation_{1, 0, 0, 0};
  mutable Vector3 lossyScale_{1};
};

}  // namespace engine

/*
 * Keeps local position, rotation and scale as the stored truth and derives world values from them
 * by recursing up the parent chain, caching the matrices, rotation and lossy scale. World-space
 * setters convert their input into the parent's space and end in a local setter. Each local setter
 * calls MarkChanged, which first drops the cached poses of the subtree and then notifies it, so
 * code that writes the local fields directly must call MarkChanged afterwards.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {

void Transform::MarkChanged() {
  // The whole subtree forgets first, so a watcher that reads any pose gets the new one.
  ForgetWorldPose();
  NotifyChanged();
}

void Transform::ForgetWorldPose() {
  // A child caches a part only after its parent has, so a transform with nothing cached has a
  // subtree with nothing cached.
  if (cachedWorld_ == 0) return;
  cachedWorld_ = 0;
  for (Transform* c : children_) c->ForgetWorldPose();
}

// Goes parent first, then depth-first through the children. Unlike ForgetWorldPose it cannot stop
// early, since versions and watchers below must hear of changes even when nothing was cached. The
// loop runs over the live children_, so a watcher must not add or remove children from its
// callback.
void Transform::NotifyChanged() {
  hasChanged = true;
  ++version_;
  if (watcher_) watcher_->TransformChanged(*this);
  for (Transform* c : children_) c->NotifyChanged();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkChanged();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalizing here keeps repeated Rotate calls from drifting away from unit length.
  localRotation_ = glm::normalize(q);
  MarkChanged();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkChanged();
}
Vector3 Transform::localEulerAngles() const { return Quaternions::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(Quaternions::Euler(d)); }

Matrix4x4 Transform::localToWorldMatrix() const {
  if (!(cachedWorld_ & kMatrix)) {
    // Read right to left: a point is scaled, then rotated, then moved, and only then taken through
    // the parent's matrix.
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(Matrix4x4(1.0f), localScale_);
    localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    cachedWorld_ |= kMatrix;
  }
  return localToWorld_;
}
Matrix4x4 Transform::worldToLocalMatrix() const {
  if (!(cachedWorld_ & kInverseMatrix)) {
    worldToLocal_ = glm::inverse(localToWorldMatrix());
    cachedWorld_ |= kInverseMatrix;
  }
  return worldToLocal_;
}

// Needs only the parent's matrix, because localPosition_ is already a point in the parent's space.
Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
Quaternion Transform::rotation() const {
  if (!(cachedWorld_ & kRotation)) {
    rotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    cachedWorld_ |= kRotation;
  }
  return rotation_;
}
void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent * local, so the local part is inverse(parent) * world.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
Vector3 Transform::eulerAngles() const { return Quaternions::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Quaternions::Euler(d)); }
// The two setters are independent, but each one notifies, so version_ rises by two.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}
Vector3 Transform::lossyScale() const {
  if (!(cachedWorld_ & kLossyScale)) {
    // A per-axis product that ignores rotation: parent (2,1,1) and local (3,1,1) give (6,1,1) even
    // if the child is turned.
    lossyScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    cachedWorld_ |= kLossyScale;
  }
  return lossyScale_;
}

Vector3 Transform::forward() const { return rotation() * Vectors::forward; }
Vector3 Transform::right() const { return rotation() * Vectors::right; }
Vector3 Transform::up() const { return rotation() * Vectors::up; }
void Transform::SetForward(const Vector3& d) { SetRotation(Quaternions::LookRotation(d)); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
// The w of 0 leaves out translation but keeps scale, whereas TransformDirection applies rotation
// alone.
Vector3 Transform::TransformVector(const Vector3& v) const {
  return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return Vector3(worldToLocalMatrix() * Vector4(v, 0.0f));
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  // TransformDirection ignores scale, so a Self move covers the length of delta in world units
  // even under a scaled parent.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vector3& euler, Space relativeTo) {
  Quaternion q = Quaternions::Euler(euler);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; the World branch multiplies
    // on the left to turn about the world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}
void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  Quaternion q = Quaternions::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = Quaternions::AngleAxis(degrees, axis);
  // Swings the offset from the pivot: point (1,0,0), position (3,0,0) and 180 degrees about y turn
  // offset (2,0,0) into (-2,0,0), ending at (-1,0,0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}
void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 d = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (SqrMagnitude(d) < 1e-12f) return;
  SetRotation(Quaternions::LookRotation(d, worldUp));
}
void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Starts at newParent itself, so parenting a transform to itself is refused too, silently. A
  // null newParent skips the loop and makes this a root.
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Read before relinking, because these getters go through parent_.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    SetSceneRecursive(*this, parent_->gameObject().sceneHandle());
  }
  if (worldPositionStays) {
    // From here only the new parent's getters are used; this transform's own cache still describes
    // the old parent until MarkChanged.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * wr) : wr;
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
    // Undoes the lossyScale product per axis: world 6 under parent 2 gives local 3. An axis the
    // parent flattens to 0 cannot be recovered and becomes 0.
    localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
  }
  MarkChanged();
  gameObject().UpdateActiveInHierarchy();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name == head) {
      if (slash == std::string::npos) return c;
      // A failed descent moves on to the next sibling of the same name, so "a/b" is found even if
      // only the second "a" has a "b".
      if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}
void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  // Clamped after the removal, so the index counts the other siblings: with three children,
  // SetAsLastSibling's huge value becomes 2, the end.
  index = std::min(index, s.size());
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), this);
  MarkChanged();
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }
void Transform::DetachChildren() {
  // Works on a copy, since each SetParent erases from children_.
  auto kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine

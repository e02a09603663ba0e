#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Corrects contacts on the internal edges of walkable meshes, so a rolling ball does not bump
// on the seams between triangles.
bool AdjustInternalEdgeContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                               const btCollisionObjectWrapper* w1, int partId1, int index1) {
  if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
  } else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    btAdjustInternalEdgeContacts(cp, w0, w1, partId0, index0);
  }
  return true;
}

// A shape moved off its object's origin.
class OffsetShape : public btCompoundShape {
 public:
  OffsetShape(std::unique_ptr<btCollisionShape> child, const btVector3& offset)
      : btCompoundShape(false, 1), child_(std::move(child)) {
    addChildShape(btTransform(btQuaternion::getIdentity(), offset), child_.get());
  }

 private:
  std::unique_ptr<btCollisionShape> child_;
};

btTransform PoseOf(const Transform& t) { return btTransform(ToBullet(t.rotation()), ToBullet(t.position())); }

Collider* ColliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

struct QueryFilter {
  LayerMask mask;
  bool hitTriggers;
  bool Accepts(const btCollisionObject* o) const {
    const Collider* c = ColliderOf(o);
    return c && mask.Contains(c->gameObject().layer) && (hitTriggers || !c->isTrigger());
  }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  QueryFilter filter;
  RayCallback(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
};

// Keeps the nearest hit of every collider the sphere sweeps through.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  std::span<RaycastHit> out;
  float length;
  int count = 0;
  SweepCallback(QueryFilter f, std::span<RaycastHit> o, float len) : filter(f), out(o), length(len) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    RaycastHit hit;
    hit.collider = ColliderOf(r.m_hitCollisionObject);
    hit.distance = r.m_hitFraction * length;
    hit.point = FromBullet(r.m_hitPointLocal);
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit.normal = FromBullet(n);
    for (int i = 0; i < count; ++i) {
      if (out[i].collider == hit.collider) {
        if (hit.distance < out[i].distance) out[i] = hit;
        return m_closestHitFraction;
      }
    }
    if (static_cast<size_t>(count) < out.size()) {
      out[count++] = hit;
    } else if (!out.empty()) {
      auto farthest = std::max_element(out.begin(), out.begin() + count,
                                       [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
      if (hit.distance < farthest->distance) *farthest = hit;
    }
    return m_closestHitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe;
  std::span<Collider*> out;
  int count = 0;
  OverlapCallback(QueryFilter f, const btCollisionObject* p, std::span<Collider*> o) : filter(f), probe(p), out(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = ColliderOf(other);
    if (std::find(out.begin(), out.begin() + count, c) != out.begin() + count) return 0;
    if (static_cast<size_t>(count) < out.size()) out[count++] = c;
    return 0;
  }
};

enum class PairEvent : uint8_t { Enter, Stay, Exit };

// Whether the layer matrix lets two objects touch, read live from their objects, so a layer
// changed by game code counts from the next step on. Objects without a collider always may.
bool LayersMeet(const uint32_t* matrix, const btCollisionObject* o0, const btCollisionObject* o1) {
  const Collider* c0 = ColliderOf(o0);
  const Collider* c1 = ColliderOf(o1);
  if (!c0 || !c1) return true;
  return (matrix[c0->gameObject().layer & 31] & (1u << (c1->gameObject().layer & 31))) != 0;
}

// Static pieces and trigger volumes never pair with each other (Bullet's static filter group
// keeps them apart); of the remaining pairs, the layer matrix decides.
class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const uint32_t* matrix) : matrix_(matrix) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
      return false;
    return LayersMeet(matrix_, static_cast<const btCollisionObject*>(p0->m_clientObject),
                      static_cast<const btCollisionObject*>(p1->m_clientObject));
  }

 private:
  const uint32_t* matrix_;
};

// Pairs found before a layer change stop touching at once, not only when they next part.
class LayerDispatcher : public btCollisionDispatcher {
 public:
  LayerDispatcher(btCollisionConfiguration* configuration, const uint32_t* matrix)
      : btCollisionDispatcher(configuration), matrix_(matrix) {}
  bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
    return btCollisionDispatcher::needsCollision(o0, o1) && LayersMeet(matrix_, o0, o1);
  }
  bool needsResponse(const btCollisionObject* o0, const btCollisionObject* o1) override {
    return btCollisionDispatcher::needsResponse(o0, o1) && LayersMeet(matrix_, o0, o1);
  }

 private:
  const uint32_t* matrix_;
};

constexpr int StaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int StaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
// Kinematic bodies stay in the body group, or a resting ball would leave its trigger volumes.
constexpr int BodyGroup = btBroadphaseProxy::DefaultFilter;
constexpr int BodyMask = btBroadphaseProxy::AllFilter;

// Bullet keeps at most this many points per manifold.
constexpr int MaxManifoldPoints = 4;

}  // namespace

struct PhysicsWorld::Impl final : TransformWatcher {
  uint32_t layerMatrix[32];
  btDefaultCollisionConfiguration configuration;
  LayerDispatcher dispatcher{&configuration, layerMatrix};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  LayerFilter layerFilter{layerMatrix};

  std::vector<Collider*> colliders;  // registration order keeps runs repeatable
  std::vector<Rigidbody*> bodies;
  // The registered colliders by transform, and the transforms changed since the last sync: a
  // sync looks at what moved, not at every piece of the hole.
  struct Watched {
    std::vector<Collider*> colliders;
    bool queued = false;  // listed in `moved`
  };
  std::unordered_map<const Transform*, Watched> watched;
  std::vector<const Transform*> moved;

  // The touching pairs of this step and of the one before, sorted by the instance ids of their
  // colliders; buffers are kept from step to step, so a step allocates nothing once warm.
  struct Pair {
    int64_t idA = 0, idB = 0;  // a has the lower instance id
    Collider* a = nullptr;     // both null once either collider left the world
    Collider* b = nullptr;
    bool trigger = false;
    uint32_t first = 0, count = 0;  // contacts seen from a, in `contacts`
    bool alive() const { return a && b; }
    bool SameAs(const Pair& o) const { return idA == o.idA && idB == o.idB; }
    bool Before(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
  };
  std::vector<Pair> pairs, previousPairs, found;
  std::vector<ContactPoint> contacts, foundContacts;
  struct Pending {
    PairEvent event;
    bool previous;  // an exit refers to last step's pair
    uint32_t index;
  };
  std::vector<Pending> pending;
  Collision forA, forB;
  std::vector<PhysicsStepListener*> stepListeners;
  bool notifying = false;

  btSphereShape probeShape{1.0f};
  btCollisionObject probe;

  Impl() {
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), 0xFFFFFFFFu);
    // Static pieces do not move unless their transform does; the sync refreshes those bounds.
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&layerFilter);
    probe.setCollisionShape(&probeShape);
  }

  static void ApplyMaterial(btCollisionObject& o, const Collider& c) {
    const auto& m = c.sharedMaterial();
    o.setFriction(m ? m->friction : 0.6f);
    o.setRestitution(m ? m->bounciness : 0.0f);
  }

  void BuildShape(Collider& c) {
    Vector3 scale = c.transform().lossyScale();
    auto shape = c.BuildShape(scale);
    Vector3 center = c.ShapeCenter();
    if (center != Vectors::zero) shape = std::make_unique<OffsetShape>(std::move(shape), ToBullet(center * scale));
    c.shape_ = std::move(shape);
    c.builtScale_ = scale;
  }

  // A collider that is not a body's shape: a static piece or a trigger volume.
  void AddOwnObject(Collider& c) {
    if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.CorrectsInternalEdges()) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    o.setCollisionFlags(flags);
    o.forceActivationState(ISLAND_SLEEPING);
    ApplyMaterial(o, c);
    o.setWorldTransform(PoseOf(c.transform()));
    c.syncedVersion_ = c.transform().version();
    world.addCollisionObject(&o, StaticGroup, StaticMask);
  }

  void RemoveOwnObject(Collider& c) {
    if (c.object_ && c.object_->getBroadphaseHandle()) world.removeCollisionObject(c.object_.get());
  }

  // The first solid registered collider on the body's object that is not shaping it yet.
  Collider* ShapeCandidate(Rigidbody& rb) {
    for (Collider* c : colliders) {
      if (&c->gameObject() == &rb.gameObject() && !c->isTrigger() && c->body_ == nullptr) return c;
    }
    return nullptr;
  }

  // Every registered collider on the body's object answers attachedRigidbody() with it.
  void SetAttachedBody(GameObject& object, Rigidbody* rb) {
    for (Collider* c : colliders) {
      if (&c->gameObject() == &object) c->attachedBody_ = rb;
    }
  }

  void RemoveBody(Rigidbody& rb) {
    if (rb.body_->isInWorld()) world.removeRigidBody(rb.body_.get());
  }

  // (Re)adds a body with its current kind; Bullet needs a remove and add for every change of
  // flags, and an explicit group and mask, or a kinematic body lands in the static group.
  void AddBody(Rigidbody& rb) {
    btRigidBody& b = *rb.body_;
    Collider* sc = rb.shapeCollider_;
    static btEmptyShape noShape;
    btCollisionShape* shape = sc ? sc->shape_.get() : &noShape;
    b.setCollisionShape(shape);
    b.setUserPointer(sc);
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (rb.isKinematic_) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      b.setMassProps(0, btVector3(0, 0, 0));
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      if (sc) shape->calculateLocalInertia(rb.mass_, inertia);
      b.setMassProps(rb.mass_, inertia);
    }
    b.setCollisionFlags(flags);
    b.updateInertiaTensor();
    b.setFlags(rb.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    if (!rb.useGravity_) b.setGravity(btVector3(0, 0, 0));
    if (sc) ApplyMaterial(b, *sc);
    if (!rb.isKinematic_ && rb.collisionDetectionMode_ != CollisionDetectionMode::Discrete && sc) {
      // A step shorter than the shape's inner radius can never carry its centre into a wall,
      // where Bullet might push it out through the far side or along a seam between two boxes;
      // longer steps are swept. So walls hold at any speed.
      btVector3 aabbMin, aabbMax;
      shape->getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
      btVector3 half = (aabbMax - aabbMin) * 0.5f;
      btScalar inner = half[half.minAxis()];
      b.setCcdMotionThreshold(inner);
      b.setCcdSweptSphereRadius(0.9f * inner);
    } else {
      b.setCcdMotionThreshold(0);
    }
    // The ball decides itself when it rests; Bullet's sleeping would freeze it below 0.8 units/s.
    b.forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&b, BodyGroup, BodyMask);
  }

  void Teleport(Rigidbody& rb) {
    btTransform pose = PoseOf(rb.transform());
    rb.body_->setWorldTransform(pose);
    rb.body_->setInterpolationWorldTransform(pose);
    rb.syncedVersion_ = rb.transform().version();
    if (rb.body_->isInWorld()) world.updateSingleAabb(rb.body_.get());
  }

  void Reattach(Collider& c) {
    if (c.body_) {
      Rigidbody& rb = *c.body_;
      RemoveBody(rb);
      AddBody(rb);
    } else {
      RemoveOwnObject(c);
      AddOwnObject(c);
    }
  }

  // Listed once however often it moves, so a world that is not stepping (a paused game) does
  // not pile up entries.
  void TransformChanged(Transform& t) override {
    auto it = watched.find(&t);
    if (it == watched.end() || it->second.queued) return;
    it->second.queued = true;
    moved.push_back(&t);
  }

  void Watch(Collider& c) {
    Transform& t = c.transform();
    watched[&t].colliders.push_back(&c);
    t.SetWatcher(this);
  }

  void Unwatch(Collider& c) {
    Transform& t = c.transform();
    auto it = watched.find(&t);
    if (it == watched.end()) return;
    std::erase(it->second.colliders, &c);
    if (it->second.colliders.empty()) {
      watched.erase(it);
      t.SetWatcher(nullptr);
    }
  }

  // Brings Bullet in line with the transforms and scales game code changed.
  void SyncTransforms() {
    for (size_t i = 0; i < moved.size(); ++i) {
      auto it = watched.find(moved[i]);
      if (it == watched.end()) continue;  // no longer watched
      it->second.queued = false;
      for (size_t k = 0; k < it->second.colliders.size(); ++k) {
        Collider* c = it->second.colliders[k];
        Transform& t = c->transform();
        if (t.version() == c->syncedVersion_) continue;
        c->syncedVersion_ = t.version();
        if (t.lossyScale() != c->builtScale_) {
          BuildShape(*c);
          Reattach(*c);
        } else if (!c->body_) {
          c->object_->setWorldTransform(PoseOf(t));
          world.updateSingleAabb(c->object_.get());
        }
      }
    }
    moved.clear();
    for (Rigidbody* rb : bodies) {
      if (rb->transform().version() != rb->syncedVersion_) Teleport(*rb);
    }
  }

  void WriteBackBodies() {
    for (Rigidbody* rb : bodies) {
      const btTransform& pose = rb->body_->getWorldTransform();
      rb->transform().SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
      rb->syncedVersion_ = rb->transform().version();
    }
  }

  // A solid pair needs a simulated body, a trigger pair any body, as in the engine the game was
  // designed on; so a ball resting as kinematic stays inside its trigger.
  static bool PairCounts(const Collider& a, const Collider& b, bool trigger) {
    Rigidbody* ra = a.attachedRigidbody();
    Rigidbody* rb = b.attachedRigidbody();
    if (trigger) return ra || rb;
    return (ra && !ra->isKinematic()) || (rb && !rb->isKinematic());
  }

  // The touching pairs of the step just run, into `pairs` and `contacts`.
  void CollectTouching() {
    found.clear();
    foundContacts.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      Collider* c0 = ColliderOf(m->getBody0());
      Collider* c1 = ColliderOf(m->getBody1());
      if (!c0 || !c1 || &c0->gameObject() == &c1->gameObject()) continue;
      // A pair whose layers stopped meeting keeps its last points: it no longer touches.
      if (!LayersMeet(layerMatrix, m->getBody0(), m->getBody1())) continue;
      const bool trigger = c0->isTrigger() || c1->isTrigger();
      if (!PairCounts(*c0, *c1, trigger)) continue;
      const bool swap = c1->GetInstanceID() < c0->GetInstanceID();
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      // Oldest point first; insertion keeps Bullet's order among equals.
      std::array<std::pair<int, ContactPoint>, MaxManifoldPoints> points;
      int count = 0;
      for (int k = 0; k < m->getNumContacts() && count < MaxManifoldPoints; ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        // The solver also pushes at small positive distances; those count too.
        if (p.getDistance() > 0 && (trigger || p.getAppliedImpulse() <= 0)) continue;
        ContactPoint cp;
        cp.point = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 towards body 0.
        cp.normal = FromBullet(swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
        cp.separation = p.getDistance();
        cp.thisCollider = a;
        cp.otherCollider = b;
        int at = count++;
        while (at > 0 && points[at - 1].first < p.getLifeTime()) {
          points[at] = points[at - 1];
          --at;
        }
        points[at] = {p.getLifeTime(), cp};
      }
      if (count == 0) continue;
      Pair pair;
      pair.idA = a->GetInstanceID();
      pair.idB = b->GetInstanceID();
      pair.a = a;
      pair.b = b;
      pair.trigger = trigger;
      pair.first = static_cast<uint32_t>(foundContacts.size());
      pair.count = static_cast<uint32_t>(count);
      for (int k = 0; k < count; ++k) foundContacts.push_back(points[k].second);
      found.push_back(pair);
    }
    // Sorted by collider ids; a pair split over several manifolds (compound shapes) becomes one,
    // its contacts in manifold order.
    std::sort(found.begin(), found.end(),
              [](const Pair& x, const Pair& y) { return x.SameAs(y) ? x.first < y.first : x.Before(y); });
    pairs.clear();
    contacts.clear();
    for (const Pair& f : found) {
      if (pairs.empty() || !pairs.back().SameAs(f)) {
        pairs.push_back(f);
        pairs.back().first = static_cast<uint32_t>(contacts.size());
        pairs.back().count = 0;
      }
      contacts.insert(contacts.end(), foundContacts.begin() + f.first, foundContacts.begin() + f.first + f.count);
      pairs.back().count += f.count;
    }
  }

  void FillCollision(Collision& c, Collider& self, Collider& other, const Pair& pair, bool flip, bool withContacts) {
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = &other.gameObject();
    c.transform = &other.transform();
    c.contacts.clear();
    if (withContacts) {
      for (uint32_t k = pair.first; k < pair.first + pair.count; ++k) {
        ContactPoint q = contacts[k];
        if (flip) q.normal = -q.normal;
        q.thisCollider = &self;
        q.otherCollider = &other;
        c.contacts.push_back(q);
      }
    }
    Rigidbody* mine = self.attachedRigidbody();
    Vector3 v0 = mine ? mine->velocity() : Vectors::zero;
    Vector3 v1 = c.rigidbody ? c.rigidbody->velocity() : Vectors::zero;
    c.relativeVelocity = v1 - v0;
  }

  // Physics messages reach every component of an active object, enabled or not, as in the
  // engine the game was designed on (a switched-off magnet still hears the ball leave). A
  // callback may take either collider out of the world (the pair then reads as dead), and may
  // add components, so the list is read afresh for each receiver.
  template <class F>
  static void SendTo(const Pair& pair, bool toA, F&& call) {
    for (size_t i = 0;; ++i) {
      if (!pair.alive()) return;
      GameObject& target = (toA ? pair.a : pair.b)->gameObject();
      const auto& list = target.components();
      if (i >= list.size()) return;
      Component* c = list[i].get();
      if (c->awoken() && !c->destroyRequested() && target.activeInHierarchy()) call(*c);
    }
  }

  void Deliver(PairEvent event, const Pair& pair) {
    if (!pair.alive()) return;
    if (pair.trigger) {
      auto send = [event](Component& c, Collider& other) {
        switch (event) {
          case PairEvent::Enter: c.OnTriggerEnter(other); break;
          case PairEvent::Stay: c.OnTriggerStay(other); break;
          case PairEvent::Exit: c.OnTriggerExit(other); break;
        }
      };
      SendTo(pair, true, [&](Component& c) { send(c, *pair.b); });
      SendTo(pair, false, [&](Component& c) { send(c, *pair.a); });
      return;
    }
    auto send = [event](Component& c, const Collision& collision) {
      switch (event) {
        case PairEvent::Enter: c.OnCollisionEnter(collision); break;
        case PairEvent::Stay: c.OnCollisionStay(collision); break;
        case PairEvent::Exit: c.OnCollisionExit(collision); break;
      }
    };
    const bool withContacts = event != PairEvent::Exit;
    FillCollision(forA, *pair.a, *pair.b, pair, false, withContacts);
    SendTo(pair, true, [&](Component& c) { send(c, forA); });
    if (!pair.alive()) return;
    FillCollision(forB, *pair.b, *pair.a, pair, true, withContacts);
    SendTo(pair, false, [&](Component& c) { send(c, forB); });
  }

  // A step's trigger callbacks all come before its collision callbacks, so a rule reading a
  // surface volume in a collision callback sees this step's volumes whatever the build order.
  void DispatchCallbacks() {
    std::swap(previousPairs, pairs);
    CollectTouching();
    pending.clear();
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < previousPairs.size()) {
      if (j < previousPairs.size() && !previousPairs[j].alive()) {
        ++j;  // forgotten: a pair seen again enters anew
      } else if (j == previousPairs.size() || (i < pairs.size() && pairs[i].Before(previousPairs[j]))) {
        pending.push_back({PairEvent::Enter, false, static_cast<uint32_t>(i++)});
      } else if (i == pairs.size() || previousPairs[j].Before(pairs[i])) {
        pending.push_back({PairEvent::Exit, true, static_cast<uint32_t>(j++)});
      } else {
        pending.push_back({PairEvent::Stay, false, static_cast<uint32_t>(i++)});
        ++j;
      }
    }
    for (bool triggers : {true, false}) {
      for (const Pending& p : pending) {
        const Pair& pair = p.previous ? previousPairs[p.index] : pairs[p.index];
        if (pair.trigger == triggers) Deliver(p.event, pair);
      }
    }
  }

  void NotifyStepListeners() {
    // A listener leaving meanwhile leaves a gap, closed afterwards; one joining waits a step.
    notifying = true;
    const size_t n = stepListeners.size();
    for (size_t k = 0; k < n; ++k) {
      if (stepListeners[k]) stepListeners[k]->OnPhysicsStepDone();
    }
    notifying = false;
    std::erase(stepListeners, nullptr);
  }

  void ForgetPairsOf(const Collider& c) {
    for (auto* list : {&pairs, &previousPairs}) {
      for (Pair& p : *list) {
        if (p.a == &c || p.b == &c) p.a = p.b = nullptr;
      }
    }
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()), engine_(&Engine::Current()) {
  gContactAddedCallback = AdjustInternalEdgeContact;
  impl_->world.setGravity(btVector3(0, -9.81f, 0));
  hook_ = engine_->AddHook(FrameStage::PhysicsStep, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
  engine_->RemoveHook(hook_);
  // Components outlive nothing here, but never leave Bullet pointing at freed objects.
  for (Rigidbody* rb : impl_->bodies) impl_->RemoveBody(*rb);
  for (Collider* c : impl_->colliders) {
    impl_->RemoveOwnObject(*c);
    c->transform().SetWatcher(nullptr);
  }
}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().Service<PhysicsWorld>(); }

void PhysicsWorld::Step() {
  impl_->SyncTransforms();
  impl_->world.stepSimulation(Time::fixedDeltaTime, 0, Time::fixedDeltaTime);
  ++stepCount_;
  impl_->WriteBackBodies();
  impl_->DispatchCallbacks();
  impl_->NotifyStepListeners();
}

Vector3 PhysicsWorld::gravity() const { return FromBullet(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(const Vector3& g) { impl_->world.setGravity(ToBullet(g)); }

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
  auto set = [&](int a, int b) {
    if (ignore) impl_->layerMatrix[a] &= ~(1u << b);
    else impl_->layerMatrix[a] |= 1u << b;
  };
  set(layer1, layer2);
  set(layer2, layer1);
  // Pairs already found read the matrix live (LayersMeet): nothing to rebuild.
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (impl_->layerMatrix[layer1] & (1u << layer2)) == 0;
}

namespace {
bool HitsTriggers(QueryTriggerInteraction q, bool global) {
  return q == QueryTriggerInteraction::UseGlobal ? global : q == QueryTriggerInteraction::Collide;
}
// Bullet needs finite segments; no course is anywhere near this long.
constexpr float MaxQueryDistance = 100000.0f;
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction query) {
  Vector3 dir = Normalized(direction);
  if (dir == Vectors::zero) return false;
  impl_->SyncTransforms();
  float length = std::min(maxDistance, MaxQueryDistance);
  btVector3 from = ToBullet(origin), to = ToBullet(origin + dir * length);
  RayCallback cb(from, to, QueryFilter{mask, HitsTriggers(query, queriesHitTriggers)});
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit.collider = ColliderOf(cb.m_collisionObject);
  hit.point = FromBullet(cb.m_hitPointWorld);
  hit.normal = FromBullet(cb.m_hitNormalWorld.normalized());
  hit.distance = cb.m_closestHitFraction * length;
  return true;
}

int PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                             std::span<RaycastHit> results, float maxDistance, LayerMask mask,
                             QueryTriggerInteraction query) {
  Vector3 dir = Normalized(direction);
  if (dir == Vectors::zero || results.empty()) return 0;
  impl_->SyncTransforms();
  float length = std::min(maxDistance, MaxQueryDistance);
  impl_->probeShape.setUnscaledRadius(radius);
  btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
  btTransform to(btQuaternion::getIdentity(), ToBullet(origin + dir * length));
  SweepCallback cb(QueryFilter{mask, HitsTriggers(query, queriesHitTriggers)}, results, length);
  impl_->world.convexSweepTest(&impl_->probeShape, from, to, cb);
  std::sort(results.begin(), results.begin() + cb.count,
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return cb.count;
}

int PhysicsWorld::OverlapSphere(const Vector3& position, float radius, std::span<Collider*> results, LayerMask mask,
                                QueryTriggerInteraction query) {
  if (results.empty()) return 0;
  impl_->SyncTransforms();
  impl_->probeShape.setUnscaledRadius(radius);
  impl_->probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
  OverlapCallback cb(QueryFilter{mask, HitsTriggers(query, queriesHitTriggers)}, &impl_->probe, results);
  impl_->world.contactTest(&impl_->probe, cb);
  return cb.count;
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.registered_) return;
  Rigidbody* rb = c.GetComponent<Rigidbody>();
  if (rb && !rb->registered_) rb = nullptr;
  c.attachedBody_ = rb;
  c.registered_ = true;
  impl_->colliders.push_back(&c);
  impl_->Watch(c);
  impl_->BuildShape(c);
  if (rb && !c.isTrigger() && !rb->shapeCollider_) {
    impl_->RemoveBody(*rb);
    rb->shapeCollider_ = &c;
    c.body_ = rb;
    impl_->AddBody(*rb);
  } else {
    impl_->AddOwnObject(c);
  }
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (!c.registered_) return;
  if (Rigidbody* rb = c.body_) {
    impl_->RemoveBody(*rb);
    c.body_ = nullptr;
    rb->shapeCollider_ = nullptr;
    std::erase(impl_->colliders, &c);
    if (Collider* next = impl_->ShapeCandidate(*rb)) {
      impl_->RemoveOwnObject(*next);
      next->body_ = rb;
      rb->shapeCollider_ = next;
    }
    impl_->AddBody(*rb);
  } else {
    impl_->RemoveOwnObject(c);
    std::erase(impl_->colliders, &c);
  }
  c.registered_ = false;
  c.attachedBody_ = nullptr;
  impl_->Unwatch(c);
  impl_->ForgetPairsOf(c);
}

void PhysicsWorld::RebuildCollider(Collider& c) {
  // Triggers and solids attach differently: take it out and put it back.
  RemoveCollider(c);
  AddCollider(c);
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
  if (rb.registered_) return;
  rb.registered_ = true;
  impl_->bodies.push_back(&rb);
  impl_->SetAttachedBody(rb.gameObject(), &rb);
  if (Collider* c = impl_->ShapeCandidate(rb)) {
    impl_->RemoveOwnObject(*c);
    c->body_ = &rb;
    rb.shapeCollider_ = c;
  }
  impl_->Teleport(rb);
  impl_->AddBody(rb);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
  if (!rb.registered_) return;
  impl_->RemoveBody(rb);
  std::erase(impl_->bodies, &rb);
  rb.registered_ = false;
  impl_->SetAttachedBody(rb.gameObject(), nullptr);
  if (Collider* c = rb.shapeCollider_) {
    c->body_ = nullptr;
    rb.shapeCollider_ = nullptr;
    impl_->AddOwnObject(*c);
  }
}

void PhysicsWorld::ReconfigureBody(Rigidbody& rb) {
  if (!rb.registered_) return;
  impl_->RemoveBody(rb);
  impl_->AddBody(rb);
}

void PhysicsWorld::BodyMoved(Rigidbody& rb) {
  if (rb.body_->isInWorld()) impl_->world.updateSingleAabb(rb.body_.get());
}

void PhysicsWorld::AddStepListener(PhysicsStepListener& listener) {
  if (std::find(impl_->stepListeners.begin(), impl_->stepListeners.end(), &listener) == impl_->stepListeners.end())
    impl_->stepListeners.push_back(&listener);
}

void PhysicsWorld::RemoveStepListener(PhysicsStepListener& listener) {
  auto& list = impl_->stepListeners;
  auto it = std::find(list.begin(), list.end(), &listener);
  if (it == list.end()) return;
  if (impl_->notifying) *it = nullptr;
  else list.erase(it);
}

}  // namespace engine

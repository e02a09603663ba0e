#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <map>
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

enum class PairEvent { Enter, Stay, Exit };

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<Collider*> colliders;  // registration order keeps runs repeatable
  std::vector<Rigidbody*> bodies;
  uint32_t layerMatrix[32];

  struct Pair {
    ObjectPtr<Collider> a, b;  // a has the lower instance id
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // seen from a
  };
  using PairKey = std::pair<int64_t, int64_t>;
  std::map<PairKey, Pair> touching;

  btSphereShape probeShape{1.0f};
  btCollisionObject probe;

  Impl() {
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), 0xFFFFFFFFu);
    // Static pieces do not move unless their transform does; the sync refreshes those bounds.
    world.setForceUpdateAllAabbs(false);
    probe.setCollisionShape(&probeShape);
  }

  int GroupOf(int layer) const { return static_cast<int>(1u << (layer & 31)); }
  int MaskOf(int layer) const { return static_cast<int>(layerMatrix[layer & 31]); }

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
    // Static pieces never need testing against each other; only bodies wake a pair.
    o.forceActivationState(ISLAND_SLEEPING);
    ApplyMaterial(o, c);
    o.setWorldTransform(PoseOf(c.transform()));
    c.syncedVersion_ = c.transform().version();
    c.syncedLayer_ = c.gameObject().layer;
    world.addCollisionObject(&o, GroupOf(c.syncedLayer_), MaskOf(c.syncedLayer_));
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
      // Without a swept sphere a fast ball tunnels through thin walls.
      btVector3 center;
      btScalar radius;
      shape->getBoundingSphere(center, radius);
      b.setCcdMotionThreshold(radius);
      b.setCcdSweptSphereRadius(0.9f * radius);
    } else {
      b.setCcdMotionThreshold(0);
    }
    // The ball decides itself when it rests; Bullet's sleeping would freeze it below 0.8 units/s.
    b.forceActivationState(DISABLE_DEACTIVATION);
    rb.syncedLayer_ = rb.gameObject().layer;
    world.addRigidBody(&b, GroupOf(rb.syncedLayer_), MaskOf(rb.syncedLayer_));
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

  // Brings Bullet in line with transforms, scales and layers changed by game code.
  void SyncTransforms() {
    for (Collider* c : colliders) {
      Transform& t = c->transform();
      if (t.version() != c->syncedVersion_) {
        if (t.lossyScale() != c->builtScale_) {
          BuildShape(*c);
          Reattach(*c);
        } else if (!c->body_) {
          c->object_->setWorldTransform(PoseOf(t));
          world.updateSingleAabb(c->object_.get());
        }
        c->syncedVersion_ = t.version();
      }
      if (!c->body_ && c->gameObject().layer != c->syncedLayer_) Reattach(*c);
    }
    for (Rigidbody* rb : bodies) {
      if (rb->gameObject().layer != rb->syncedLayer_) {
        RemoveBody(*rb);
        AddBody(*rb);
      }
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

  std::map<PairKey, Pair> CollectTouching() {
    std::map<PairKey, Pair> now;
    const int n = dispatcher.getNumManifolds();
    std::vector<std::pair<int, ContactPoint>> points;
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      Collider* c0 = ColliderOf(m->getBody0());
      Collider* c1 = ColliderOf(m->getBody1());
      if (!c0 || !c1 || &c0->gameObject() == &c1->gameObject()) continue;
      const bool trigger = c0->isTrigger() || c1->isTrigger();
      if (!PairCounts(*c0, *c1, trigger)) continue;
      const bool swap = c1->GetInstanceID() < c0->GetInstanceID();
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      points.clear();
      for (int k = 0; k < m->getNumContacts(); ++k) {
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
        points.emplace_back(p.getLifeTime(), cp);
      }
      if (points.empty()) continue;
      std::stable_sort(points.begin(), points.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
      Pair& pair = now[{a->GetInstanceID(), b->GetInstanceID()}];
      pair.a = a;
      pair.b = b;
      pair.trigger = trigger;
      for (auto& [life, cp] : points) pair.contacts.push_back(cp);
    }
    return now;
  }

  static Collision CollisionFor(Collider& self, Collider& other, const std::vector<ContactPoint>& contacts,
                                bool flip) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = &other.gameObject();
    c.transform = &other.transform();
    c.contacts.reserve(contacts.size());
    for (const ContactPoint& p : contacts) {
      ContactPoint q = p;
      if (flip) q.normal = -q.normal;
      q.thisCollider = &self;
      q.otherCollider = &other;
      c.contacts.push_back(q);
    }
    Rigidbody* mine = self.attachedRigidbody();
    Vector3 v0 = mine ? mine->velocity() : Vectors::zero;
    Vector3 v1 = c.rigidbody ? c.rigidbody->velocity() : Vectors::zero;
    c.relativeVelocity = v1 - v0;
    return c;
  }

  // Physics messages reach every component of an active object, enabled or not, as in the
  // engine the game was designed on (a switched-off magnet still hears the ball leave).
  template <class F>
  static void SendTo(GameObject& target, F&& call) {
    std::vector<ObjectPtr<Component>> receivers;
    for (auto& c : target.components()) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
      Component* c = r.get();
      if (c && c->awoken() && !c->destroyRequested() && target.activeInHierarchy()) call(*c);
    }
  }

  static void Deliver(PairEvent event, const Pair& pair) {
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    if (!a || !b) return;
    if (pair.trigger) {
      auto send = [event](Component& c, Collider& other) {
        switch (event) {
          case PairEvent::Enter: c.OnTriggerEnter(other); break;
          case PairEvent::Stay: c.OnTriggerStay(other); break;
          case PairEvent::Exit: c.OnTriggerExit(other); break;
        }
      };
      SendTo(a->gameObject(), [&](Component& c) { send(c, *b); });
      a = pair.a.get();
      b = pair.b.get();
      if (a && b) SendTo(b->gameObject(), [&](Component& c) { send(c, *a); });
      return;
    }
    static const std::vector<ContactPoint> none;
    const auto& contacts = event == PairEvent::Exit ? none : pair.contacts;
    auto send = [event](Component& c, const Collision& collision) {
      switch (event) {
        case PairEvent::Enter: c.OnCollisionEnter(collision); break;
        case PairEvent::Stay: c.OnCollisionStay(collision); break;
        case PairEvent::Exit: c.OnCollisionExit(collision); break;
      }
    };
    Collision forA = CollisionFor(*a, *b, contacts, false);
    SendTo(a->gameObject(), [&](Component& c) { send(c, forA); });
    a = pair.a.get();
    b = pair.b.get();
    if (!a || !b) return;
    Collision forB = CollisionFor(*b, *a, contacts, true);
    SendTo(b->gameObject(), [&](Component& c) { send(c, forB); });
  }

  void DispatchCallbacks() {
    auto now = CollectTouching();
    std::vector<std::pair<PairEvent, Pair>> events;
    events.reserve(now.size() + touching.size());
    for (auto& [key, pair] : now) events.emplace_back(touching.contains(key) ? PairEvent::Stay : PairEvent::Enter, pair);
    for (auto& [key, pair] : touching) {
      if (!now.contains(key)) events.emplace_back(PairEvent::Exit, pair);
    }
    touching = std::move(now);
    for (auto& [event, pair] : events) Deliver(event, pair);
  }

  void ForgetPairsOf(const Collider& c) {
    std::erase_if(touching, [&](const auto& entry) {
      return entry.second.a.get() == &c || entry.second.b.get() == &c;
    });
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
  for (Collider* c : impl_->colliders) impl_->RemoveOwnObject(*c);
}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().Service<PhysicsWorld>(); }

void PhysicsWorld::Step() {
  impl_->SyncTransforms();
  impl_->world.stepSimulation(Time::fixedDeltaTime, 0, Time::fixedDeltaTime);
  ++stepCount_;
  impl_->WriteBackBodies();
  impl_->DispatchCallbacks();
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
  // Filters are read when an object is added: re-add everything on the two layers.
  for (Collider* c : impl_->colliders) {
    int l = c->gameObject().layer;
    if (!c->body_ && (l == layer1 || l == layer2)) impl_->Reattach(*c);
  }
  for (Rigidbody* rb : impl_->bodies) {
    int l = rb->gameObject().layer;
    if (l == layer1 || l == layer2) {
      impl_->RemoveBody(*rb);
      impl_->AddBody(*rb);
    }
  }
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
  c.registered_ = true;
  impl_->colliders.push_back(&c);
  impl_->BuildShape(c);
  Rigidbody* rb = c.attachedRigidbody();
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

}  // namespace engine

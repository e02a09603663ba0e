/*
 * Forwards static calls to the running engine's physics world and keeps no state of its own. The
 * world is looked up on every call, so an engine must be current. Queries sync changed transforms
 * into Bullet before testing, so they see moves made since the last step.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Asked of the collider at call time, so it gives the body attached now, not at the hit.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Current().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Current().queriesHitTriggers = value; }
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // Sets both orders of the pair; a layer outside 0 to 31 changes nothing.
  PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction query) {
  // A miss or a zero direction returns false and leaves hit untouched.
  return PhysicsWorld::Current().Raycast(origin, direction, hit, maxDistance, mask, query);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction query) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, query);
}
int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, LayerMask mask,
                                QueryTriggerInteraction query) {
  // Once the buffer is full, a nearer hit replaces the farthest: with room for two, distances 5,
  // 3, 4 end as 3, 4.
  return PhysicsWorld::Current().SphereCast(origin, radius, direction, results, maxDistance, mask, query);
}
int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   LayerMask mask, QueryTriggerInteraction query) {
  // Results are unsorted, and colliders found after the buffer fills are dropped.
  return PhysicsWorld::Current().OverlapSphere(position, radius, results, mask, query);
}

}  // namespace engine

#pragma once
// Scene queries and world settings of the running engine's physics world. The NonAlloc queries
// write into the caller's buffer and return how many entries they filled.
#include <span>

#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int DefaultRaycastLayers = ~(1 << Layers::IgnoreRaycast);
  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
  // Whether queries with UseGlobal hit triggers (true by default).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);
  // The layer collision matrix: pairs of ignored layers never touch.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, LayerMask mask = LayerMask(DefaultRaycastLayers),
                      QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      LayerMask mask = LayerMask(DefaultRaycastLayers),
                      QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
  // Hits of a sphere swept along direction, nearest first.
  static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                                LayerMask mask = LayerMask(DefaultRaycastLayers),
                                QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
  static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   LayerMask mask = LayerMask::Everything(),
                                   QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine

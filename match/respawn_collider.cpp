/*
 * Raises Touched on every collision, whatever the other body is.
 */
#include "match/respawn_collider.h"

namespace golf {

void RespawnCollider::OnCollisionEnter(const engine::Collision&) { Touched(); }

}  // namespace golf

/*
 * Raises Touched whenever a collider enters, without checking which one.
 */
#include "match/respawn_trigger.h"

namespace golf {

void RespawnTrigger::OnTriggerEnter(engine::Collider&) { Touched(); }

}  // namespace golf

/*
 * Raises Triggered with this component as argument, so listeners can tell volumes apart.
 */
#include "match/trigger_enter_event.h"

namespace golf {

void TriggerEnterEvent::OnTriggerEnter(engine::Collider&) { Triggered(*this); }

}  // namespace golf

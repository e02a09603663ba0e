/*
 * Collisions and trigger overlaps both end in Touched, which turns the touching body's speed into
 * a volume and plays the clip at the camera found in Start, if there was one.
 */
#include "match/view/play_sound_trigger.h"

#include "engine/audio/audio_controller.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace golf {

void PlaySoundTrigger::Start() {
  if (auto* camera = engine::Camera::main()) cameraTransform = &camera->transform();
}

void PlaySoundTrigger::OnCollisionEnter(const engine::Collision& collision) { Touched(*collision.collider); }
void PlaySoundTrigger::OnTriggerEnter(engine::Collider& other) { Touched(other); }

void PlaySoundTrigger::Touched(engine::Collider& other) {
  // The flag is not reset anywhere, so "once" lasts for this component's lifetime.
  if (playOnce && playedBefore) return;
  // Spent by the first touch, ball or not.
  playedBefore = true;
  engine::Rigidbody* rb = other.attachedRigidbody();
  if (!rb) return;
  // With the default 5, a speed of 2 gives volume 0.4, and 7 is clamped to 1.
  float volume = engine::Mathf::Clamp01(engine::Magnitude(rb->velocity()) / velToSoundValue);
  if (!other.CompareTag("PlayerBall")) return;
  if (cameraTransform) {
    engine::AudioController::Play(clipName, *cameraTransform, volume);
  } else {
    engine::AudioController::Play(clipName, volume);
  }
}

}  // namespace golf

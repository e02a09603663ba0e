/*
 * Puts a material from the ball list on a renderer, either the one the profile names, reapplied at
 * each ProfileChanged, or a random one. The subscription lives from OnEnable to OnDisable.
 */
#include "match/view/ball_skin_updater.h"

#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "model/profile.h"

namespace golf {

void BallSkinUpdater::SetProfile(Profile* value) {
  if (profile == value) return;
  const bool listening = isActiveAndEnabled();
  // Drops the subscription to the old profile before the pointer changes, then subscribes to the
  // new one. While disabled only the pointer changes; OnEnable picks it up.
  if (listening) OnDisable();
  profile = value;
  if (listening) OnEnable();
}

void BallSkinUpdater::OnEnable() {
  if (profile) profileSubscription = profile->ProfileChanged.Subscribe([this] { ApplyProfileSkin(); });
  ApplyProfileSkin();
}

void BallSkinUpdater::OnDisable() {
  profileSubscription.Dispose();
  profileSubscription = {};
}

void BallSkinUpdater::ApplyProfileSkin() {
  if (!renderer || !ballList || !profile) return;
  // A ball the catalogue does not know keeps whatever skin it has.
  if (const BallData* ball = ballList->FindByName(profile->CurrentBall)) renderer->SetMaterial(ball->Material);
}

void BallSkinUpdater::Randomize() {
  if (!renderer || !ballList || ballList->List.empty()) return;
  const int index = engine::Random::Range(0, static_cast<int>(ballList->List.size()));
  renderer->SetMaterial(ballList->List[static_cast<size_t>(index)].Material);
}

}  // namespace golf

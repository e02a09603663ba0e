#include "match/view/ball_graphics.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/trail_renderer.h"
#include "match/ball_physics.h"
#include "match/player.h"
#include "match/view/ball_skin_updater.h"

namespace golf {

using engine::Vector3;

namespace {
// A sliding or flying ball barely turns.
constexpr float SlidingRotationDivisor = 10;
// How fast the shown rolling speed catches up with the real one, per second.
constexpr float AngleSpeedSmoothing = 10;
}  // namespace

void BallGraphics::Awake() {
  if (!player) return;
  playerSubscriptions.Add(player->EffectsReset.Subscribe([this] { ResetEffects(); }));
  playerSubscriptions.Add(player->SkinRandomized.Subscribe([this] { RandomizeSkinAndTrail(); }));
  playerSubscriptions.Add(player->SkinProfileChanged.Subscribe([this](Profile* profile) { SyncSkinWith(profile); }));
  SyncSkinWith(player->SkinProfile());
}

// The ball may have moved while hidden: it reappears where it is, without a streak.
void BallGraphics::OnEnable() { ResetEffects(); }

void BallGraphics::OnDestroy() { playerSubscriptions.Dispose(); }

bool BallGraphics::SyncSkinWithProfile() const { return ballSkinUpdater && ballSkinUpdater->enabled(); }

void BallGraphics::SyncSkinWith(Profile* profile) {
  if (!ballSkinUpdater) return;
  ballSkinUpdater->SetProfile(profile);
  ballSkinUpdater->SetEnabled(profile != nullptr);
}

void BallGraphics::RandomizeSkinAndTrail() {
  if (ballSkinUpdater) ballSkinUpdater->Randomize();
  if (!trail || trailColors.empty()) return;
  const engine::Color c = trailColors[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(trailColors.size())))];
  trail->colorGradient = engine::Gradient(c, c);
}

void BallGraphics::ResetEffects() {
  if (ballPhysics) transform().SetPosition(ballPhysics->transform().position());
  angleSpeed = 0;
  if (trail) trail->Clear();
}

void BallGraphics::Update() {
  if (!ballPhysics) return;
  const float dt = engine::Time::deltaTime();
  Vector3 previous = transform().position();
  transform().SetPosition(ballPhysics->transform().position());
  // A paused frame moves nothing; dividing by its zero length would poison the smoothed speed.
  if (dt <= 0) return;
  const Vector3 d = transform().position() - previous;
  const float s = engine::Magnitude(d);
  const float radius = ballPhysics->Radius();
  float angle = radius > 0 ? s / (radius * engine::Mathf::PI) * 180.0f : 0.0f;
  if (ballPhysics->IsOnIce() || ballPhysics->IsInAir()) angle /= SlidingRotationDivisor;
  angleSpeed = engine::Mathf::Lerp(angleSpeed, angle / dt, dt * AngleSpeedSmoothing);
  if (s > 0) {
    const Vector3 axis = engine::Cross(engine::Vectors::up, d / s);
    const float degrees = std::min(angleSpeed * dt, maxRotationSpeed * dt);
    transform().SetRotation(engine::Quaternions::AngleAxis(degrees, axis) * transform().rotation());
  }
}

}  // namespace golf

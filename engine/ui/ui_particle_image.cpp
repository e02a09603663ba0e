/*
 * Simulates a burst of sprites and draws each as a turned quad. Emit() adds particles at the
 * origin, Update() moves them and drops the expired, and PopulateMesh() reads what is left.
 * Lifetime and size are fixed at birth, while gravity, tint and the curves are read live.
 */
#include "engine/ui/ui_particle_image.h"

#include <cmath>

#include "engine/core/time.h"

namespace engine {

UIParticleImage::UIParticleImage() { raycastTarget = false; }

float UIParticleImage::Random01() {
  // Zero marks an unseeded generator and would also stay zero under the shifts, so a seed of 0
  // becomes 1. Later changes to randomSeed have no effect.
  if (rng_ == 0) rng_ = randomSeed ? randomSeed : 1;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void UIParticleImage::Emit(int count) {
  float base = std::atan2(direction.y, direction.x);
  for (int i = 0; i < count; ++i) {
    // Only the direction's angle counts, not its length. Pointing up with a spread of 60, angles
    // run from 60 to 120 degrees.
    float a = base + (Random01() - 0.5f) * spreadAngle * Mathf::Deg2Rad;
    float speed = startSpeed * (0.6f + 0.4f * Random01());
    particles_.push_back({Vector2(0), Vector2(std::cos(a), std::sin(a)) * speed, 0.0f, startLifetime, startSize,
                          Random01() * 360.0f});
  }
}

void UIParticleImage::Update() {
  // Interface effects keep playing while the game is paused.
  float dt = Time::unscaledDeltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const P& p) { return p.age >= p.life; });
}

std::shared_ptr<Texture2D> UIParticleImage::mainTexture() const {
  return sprite && sprite->texture ? sprite->texture : Texture2D::WhiteTexture();
}

void UIParticleImage::PopulateMesh(std::vector<ScreenVertex>& out) {
  Vector2 uv0 = sprite ? sprite->uvMin() : Vector2(0), uv1 = sprite ? sprite->uvMax() : Vector2(1);
  for (const auto& p : particles_) {
    // A particle with no lifetime can be drawn before Update() removes it; the test avoids
    // dividing by zero.
    float t = p.life > 0 ? p.age / p.life : 1.0f;
    float half = p.size * sizeOverLifetime.Evaluate(t) * 0.5f;
    Color c = color * colorOverLifetime.Evaluate(t);
    float r = p.rotation * Mathf::Deg2Rad;
    // ay is ax turned by 90 degrees. Without rotation and with half = 20 they are (20, 0) and (0,
    // 20), so the corners lie 20 units out along both axes.
    Vector2 ax{std::cos(r) * half, std::sin(r) * half}, ay{-ax.y, ax.x};
    ScreenVertex bl{p.position - ax - ay, uv0, c}, tl{p.position - ax + ay, {uv0.x, uv1.y}, c};
    ScreenVertex tr{p.position + ax + ay, uv1, c}, br{p.position + ax - ay, {uv1.x, uv0.y}, c};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
  }
}

}  // namespace engine

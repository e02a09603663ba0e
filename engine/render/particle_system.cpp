/*
 * Simulates particles on the CPU and draws them as camera-facing quads. Update ages and moves the
 * live ones, then emits new ones from bursts and a steady rate; GetGeometry turns whatever is
 * alive into one mesh for the given camera. Emitting and playing are separate states: when
 * emission ends, the system keeps playing until its last particle dies. Positions are kept in
 * world or local space according to main.simulationSpace, and emission, gravity and drawing must
 * agree on which.
 */
#include "engine/render/particle_system.h"

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/procedural_texture.h"

namespace engine {

ParticleSystem::ParticleSystem() {
  // An instance of its own, so that the soft circle doesn't appear on lines using the default
  // effect material.
  static std::shared_ptr<Material> particleMaterial = [] {
    auto m = Material::Instantiate(*DefaultEffectMaterial());
    m->name = "Default-Particle";
    m->SetMainTexture(ProceduralTexture::SoftCircle(64));
    return m;
  }();
  SetSharedMaterial(particleMaterial);
  castShadows = false;
}

void ParticleSystem::Start() {
  if (main.playOnAwake && !playing_) Play();
}

void ParticleSystem::Play() {
  // Calling Play while particles are still alive resumes emission without restarting the clock,
  // the bursts or the random sequence.
  if (!playing_) {
    time_ = 0;
    nextBurst_ = 0;
    emitAccumulator_ = 0;
    // Xorshift never leaves zero, so a zero seed becomes 1.
    rng_ = randomSeed == 0 ? 1 : randomSeed;
  }
  playing_ = true;
  emitting_ = true;
  paused_ = false;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
  emitting_ = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
  if (particles_.empty()) playing_ = false;
}

float ParticleSystem::Random01() {
  // xorshift32: cheap and repeatable per system.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  Vector3 dir;
  Vector3 offset{0};
  if (shape.shapeType == ParticleSystemShapeType::Sphere) {
    float z = Random01() * 2.0f - 1.0f, a = Random01() * 2.0f * Mathf::PI;
    // A uniform z with a uniform angle spreads directions evenly over the sphere; max guards the
    // root against rounding below zero.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    dir = {r * std::cos(a), r * std::sin(a), z};
    offset = dir * shape.radius * Random01();
  } else {
    float spread = std::tan(shape.angle * Mathf::Deg2Rad);
    // The square root spreads points evenly over the disc; a plain random radius would crowd the
    // centre.
    float a = Random01() * 2.0f * Mathf::PI, r = std::sqrt(Random01());
    Vector3 base{std::cos(a) * r, std::sin(a) * r, 0.0f};
    offset = base * shape.radius;
    // The tilt grows with distance from the axis and reaches shape.angle at the rim.
    dir = Normalized(Vector3(base.x * spread, base.y * spread, 1.0f));
  }
  Particle p;
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform().TransformPoint(offset);
    p.velocity = transform().TransformDirection(dir) * main.startSpeed;
  } else {
    p.position = offset;
    p.velocity = dir * main.startSpeed;
  }
  p.startLifetime = p.remainingLifetime = main.startLifetime;
  p.startSize = main.startSize;
  p.startColor = main.startColor;
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
  if (!playing_ || paused_) return;
  Vector3 gravity{0.0f, -9.81f * main.gravityModifier, 0.0f};
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local) {
    // Velocities are local here, so world down has to be expressed in the system's axes.
    gravity = transform().InverseTransformDirection(gravity);
  }
  for (auto& p : particles_) {
    p.remainingLifetime -= dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Dead particles go before new ones are emitted, which frees room under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
  if (emitting_) {
    time_ += dt;
    if (emission.enabled) {
      // nextBurst_ already skips the bursts of this cycle that fired; a loop resets it, so
      // every burst fires once per cycle.
      for (; nextBurst_ < emission.bursts.size() && emission.bursts[nextBurst_].time <= time_; ++nextBurst_) {
        // The loop stops at the first burst not yet due, so bursts must be listed in time order.
        Emit(emission.bursts[nextBurst_].count);
      }
      emitAccumulator_ += emission.rateOverTime * dt;
      int n = static_cast<int>(emitAccumulator_);
      // Carries the fraction over: 10 per second at dt 0.25 gives 2.5, so 2 are emitted and 0.5
      // waits for the next step.
      emitAccumulator_ -= static_cast<float>(n);
      Emit(n);
    }
    if (time_ >= main.duration) {
      if (main.loop) {
        // Keeps the overshoot so that cycles don't drift: 5.1 in a cycle of 5 restarts at 0.1.
        time_ -= main.duration;
        nextBurst_ = 0;
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

bool ParticleSystem::GetGeometry(const Camera& camera, RenderGeometry& out) {
  if (particles_.empty()) return false;
  mesh_.vertices.clear();
  mesh_.normals.clear();
  mesh_.uv.clear();
  mesh_.colors.clear();
  mesh_.triangles.clear();
  Quaternion camRot = camera.transform().rotation();
  Vector3 right = camRot * Vectors::right, up = camRot * Vectors::up, back = camRot * Vectors::back;
  bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
  for (const auto& p : particles_) {
    float age = 1.0f - p.remainingLifetime / p.startLifetime;
    float half = p.startSize * sizeOverLifetime.Evaluate(age) * 0.5f;
    Color c = p.startColor * colorOverLifetime.Evaluate(age);
    Vector3 center = local ? transform().TransformPoint(p.position) : p.position;
    auto base = static_cast<uint32_t>(mesh_.vertices.size());
    const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& k : corners) {
      mesh_.vertices.push_back(center + (right * k.x + up * k.y) * half);
      mesh_.normals.push_back(back);
      mesh_.uv.push_back({(k.x + 1) * 0.5f, (k.y + 1) * 0.5f});
      mesh_.colors.push_back(c);
    }
    mesh_.triangles.insert(mesh_.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh_.RecalculateBounds();
  mesh_.MarkModified();
  out.mesh = &mesh_;
  // The vertices are in world space in both simulation modes.
  out.localToWorld = Matrix4x4(1.0f);
  return true;
}

}  // namespace engine

/*
 * Holds the settings and live state of one particle effect. Callers change the public modules and
 * curves directly, while the playing flags, clock, burst index and random state are private and
 * shared by the control and simulation methods. Live particles sit in one vector, which the
 * counting and inspection methods read straight from.
 */
#pragma once
// Billboard particles: emitted over time or in bursts from a cone or sphere, moving under their
// start speed and gravity, coloured and sized over their life.
#include <cstdint>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Cone, Sphere };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float startLifetime;
  float remainingLifetime;
  float startSize;
  Color startColor;
};

class ParticleSystem : public Renderer {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  };
  struct Burst {
    float time;
    int count;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
  };
  struct ShapeModule {
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;   // cone half-angle, degrees
    float radius = 1.0f;
  };

  ParticleSystem();
  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  Gradient colorOverLifetime;
  AnimationCurve sizeOverLifetime = AnimationCurve::Constant(1.0f);
  uint32_t randomSeed = 1;

  void Play();
  void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Sets a flag and nothing else: isPlaying() and isEmitting() keep their answers while paused, so
  // callers that care must ask isPaused() as well.
  void Pause() { paused_ = true; }
  // Drops the live particles but leaves time_, the flags and nextBurst_ alone, so clearing does
  // not restart the effect.
  void Clear() { particles_.clear(); }
  void Emit(int count);
  // Advances the simulation; Update calls it with the frame's time.
  void Simulate(float deltaTime);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Needs both conditions: with playing_ false and 3 particles still alive this returns false, and
  // it turns true once the vector is empty.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool isPaused() const { return paused_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // A reference to the live vector, not a snapshot; Clear() empties it under whoever holds it.
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }

  void Start() override;
  void Update() override;
  bool GetGeometry(const Camera& camera, RenderGeometry& out) override;

 private:
  float Random01();
  void EmitOne();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float time_ = 0;
  float emitAccumulator_ = 0;
  size_t nextBurst_ = 0;
  uint32_t rng_ = 1;
  Mesh mesh_;
};

}  // namespace engine

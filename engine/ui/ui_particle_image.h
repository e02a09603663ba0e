#pragma once
// Particles drawn by the canvas: sprites that burst from the element and fly under their speed
// and gravity, for reward effects over the interface.
#include "engine/render/gradient.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class UIParticleImage : public Graphic {
 public:
  UIParticleImage();
  std::shared_ptr<Sprite> sprite;
  float startLifetime = 1.0f;
  float startSpeed = 300.0f;       // canvas units per second
  float startSize = 40.0f;
  float spreadAngle = 360.0f;      // degrees around `direction`
  Vector2 direction{0, 1};
  Vector2 gravity{0, -600.0f};
  Gradient colorOverLifetime;
  AnimationCurve sizeOverLifetime = AnimationCurve::Constant(1.0f);
  uint32_t randomSeed = 7;

  void Emit(int count);
  void Clear() { particles_.clear(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  void Update() override;
  void PopulateMesh(std::vector<ScreenVertex>& out) override;
  std::shared_ptr<Texture2D> mainTexture() const override;

 private:
  struct P {
    Vector2 position, velocity;
    float age, life, size;
    float rotation;
  };
  float Random01();
  std::vector<P> particles_;
  uint32_t rng_ = 0;
};

}  // namespace engine

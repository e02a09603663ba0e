#pragma once
// Plays the player's shots the way a person does, through the engine's input: it presses near the
// ball on the aiming surface, drags back over a few frames and lets go. Everything between the
// finger and the ball (the event system, the HUD's tension and aim, the dead zone) is the real
// game's. Tests, the replay recorder and the autoplay drive the match with it.
#include <functional>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}

namespace golf {

class BallPhysics;
class UIGBController;

class ShotInputDriver : public engine::Behaviour {
 public:
  struct Shot {
    engine::Vector3 direction{0, 0, 1};  // horizontal
    float tension = 0;
  };
  // The drag on screen, in pixels: where the finger goes down and where it lets go.
  struct Drag {
    engine::Vector2 press{0};
    engine::Vector2 release{0};
  };
  // Chooses the next shot for the ball at rest; none skips the turn.
  using ShotPlanner = std::function<std::optional<Shot>(const BallPhysics& ball)>;

  engine::ObjectPtr<UIGBController> hud;
  ShotPlanner planner;
  float thinkTime = 0.25f;  // seconds from the ball coming to rest to the press
  int dragFrames = 10;      // frames the drag back takes

  // The finger went down for this shot.
  engine::Event<const Shot&> ShotStarted;
  int ShotsReleased() const { return shotsReleased; }
  bool Busy() const { return phase != Phase::Idle; }

  // Aims straight at `target` with the tension that rolls the ball that far on open ground.
  static ShotPlanner AimAt(engine::Vector3 target);
  // The tension of a shot that rolls `distance` on open ground, above the dead zone and at most 1.
  static float TensionFor(const BallPhysics& ball, float distance, float deadZone);
  // Where to press and release so that the HUD reads exactly this shot: the release point's
  // ground point lies behind the ball, inside the band the HUD aims with, and the press sits
  // the tension's drag length from it towards the ball, on the aiming surface itself (not on a
  // button above it). None when this screen has no such drag.
  static std::optional<Drag> PlanDrag(const engine::Camera& camera, const UIGBController& hud,
                                      const engine::Vector3& ball, const Shot& shot);

  void Update() override;
  void OnDisable() override;

 private:
  enum class Phase { Idle, Thinking, Dragging, Holding };
  bool ReadyForShot() const;
  void Begin();

  Phase phase = Phase::Idle;
  float thinkLeft = 0;
  int dragFrame = 0;
  Drag drag;
  int shotsReleased = 0;
};

}  // namespace golf

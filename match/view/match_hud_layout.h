#pragma once
// The match's heads-up display as every course scene holds it: a screen canvas whose aiming
// surface carries the shot input (hint ring, line knob, countdown, waiting text, labels, the
// development tension readout) with the 3D tension and aim lines, the standings table with its
// six rows and the place in the corner, the scene's window holder on the canvas, and the pause
// button, which opens the pause popup by name.
#include "engine/core/math.h"

namespace engine {
class GameObject;
class UIButton;
}  // namespace engine

namespace golf {

class GameWindowHolder;
class Player;
class PreResultTable;
class UIGBController;

// Authored per scene.
struct MatchHudStyle {
  // Drag length, in screen fractions, of a full-strength shot.
  float maxTension = 0.35f;
  // The aiming lines are drawn to the ball's size.
  float ballRadius = 0.1f;
  // The texts drawn straight over the scene (labels, countdown, place); the table has its panel.
  engine::Color text = engine::Color::White();
  engine::Color tableBackground{0.05f, 0.15f, 0.1f, 0.75f};
  engine::Color playerRowColor{1, 0.85f, 0.2f};
};

struct MatchHudLayout {
  // The app registers the pause popup under this name.
  static constexpr const char* PausePopupName = "Pause";
  static constexpr float ReferenceWidth = 1280, ReferenceHeight = 720;

  engine::GameObject* canvas = nullptr;
  UIGBController* hud = nullptr;
  PreResultTable* table = nullptr;
  GameWindowHolder* windows = nullptr;
  engine::UIButton* pauseButton = nullptr;

  // The HUD aims `you`'s ball; the running match's player when none is given.
  static MatchHudLayout Build(const MatchHudStyle& style = {}, Player* you = nullptr);
};

}  // namespace golf

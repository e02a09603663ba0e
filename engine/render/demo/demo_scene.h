#pragma once
// A small course: a green with walls, a ramp, bumpers, a cup with its flag, a ball rolling with a
// trail, an aim line, sparkles over the cup, a name label, sun, shadow and fog, and a HUD.
namespace engine {
class Text;
}

namespace engine::demo {

// The interface texts a caller may fill with live values.
struct DemoHud {
  Text* title = nullptr;
  Text* coins = nullptr;
  Text* gems = nullptr;
  Text* cups = nullptr;
};

// Builds the scene into the current engine; the ball moves on its own every frame.
DemoHud BuildDemoScene();

}  // namespace engine::demo

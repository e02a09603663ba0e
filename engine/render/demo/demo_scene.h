#pragma once
// A small course: a green with walls, a ramp, bumpers, a cup with its flag, a ball rolling with a
// trail, an aim line, sparkles over the cup, a name label, sun, shadow and fog, and a HUD.
namespace engine::demo {

// Builds the scene into the current engine; the ball moves on its own every frame.
void BuildDemoScene();

}  // namespace engine::demo

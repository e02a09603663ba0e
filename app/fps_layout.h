#pragma once
// Builds the frame-rate counter in a corner, on a canvas of its own above the game's screens.
namespace golf {

class Fps;

// Kept across scene changes; in a build other than development the counter removes itself.
Fps* BuildFpsCounter();

}  // namespace golf

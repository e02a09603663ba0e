#pragma once
// Frame-rate independent damping shared by the camera pieces: a damping time is the time it
// takes to close all but 1 % of a gap, whatever the frame rate.
namespace engine::Damper {

// The part of `gap` to close this frame; the whole gap when dampTime is zero.
float Damp(float gap, float dampTime, float deltaTime);

}  // namespace engine::Damper

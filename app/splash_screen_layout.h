#pragma once
// Builds the loading screen on a canvas of its own, above the scenes' canvases and below the
// popups (so a failure dialog shows over it), and returns its controller. The caller decides
// where it lives (beside the match controller, kept across scene changes).
namespace engine {
class Transform;
}

namespace golf {

class SplashScreenController;

SplashScreenController* BuildSplashScreen(engine::Transform* parent = nullptr);

}  // namespace golf

#include "app/screen_scaler.h"

#include <cmath>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace golf {

float ScreenScaler::MatchFor(engine::Vector2 screen, engine::Vector2 reference) {
  constexpr float HeightMatch = 1;
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return HeightMatch;
  if (screen.x * reference.y / screen.y >= MinimumLogicalWidth) return HeightMatch;
  const float widthLog = std::log2(screen.x / reference.x);
  const float heightLog = std::log2(screen.y / reference.y);
  // A screen of the reference's own shape scales the same either way: no factor reaches the
  // minimum width, so it keeps matching the height rather than dividing by zero.
  if (std::abs(heightLog - widthLog) < 1e-6f) return HeightMatch;
  return (std::log2(screen.x / MinimumLogicalWidth) - widthLog) / (heightLog - widthLog);
}

void ScreenScaler::Awake() {
  auto* scaler = GetComponent<engine::CanvasScaler>();
  if (!scaler) return;
  const engine::Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  scaler->matchWidthOrHeight = MatchFor(screen, scaler->referenceResolution);
}

}  // namespace golf

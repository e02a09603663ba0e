#pragma once
// The in-game debug panel (development builds only): Dear ImGui on the game window, opened by
// F1 or a three-finger tap. It lists the registered options objects (properties editable,
// actions as buttons) and keeps a small frame-rate overlay in the corner.
#include <memory>
#include <vector>

#include "engine/debug/debug_options.h"

namespace engine {

class GameHost;

class DebugPanel {
 public:
  // Hooks the panel into the host's window; does nothing outside development builds.
  static bool Attach(GameHost& host);
  static void Detach();
  static void Register(std::shared_ptr<DebugOptions> options);
  static void Unregister(const std::shared_ptr<DebugOptions>& options);
  static const std::vector<std::shared_ptr<DebugOptions>>& registered();
  static bool isOpen();
  static void SetOpen(bool open);
  // The panel's windows in the current ImGui frame: the host's frame puts them between the
  // window backends' calls; a test can draw them in an ImGui context of its own.
  static void DrawWindows();
  static bool showFrameRate;
};

}  // namespace engine

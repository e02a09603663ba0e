/*
 * Draws the debug panel with ImGui and feeds it the host's events. Attach creates the ImGui
 * context and installs two hooks on the host: Filter sees events, and DrawFrame draws after each
 * present. Both work on one static state, which also holds the registered options and the open
 * flag, so options can be registered before a host is attached. Detach removes the hooks and tears
 * ImGui down again.
 */
#include "engine/debug/debug_panel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <set>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/render/game_host.h"

namespace engine {
namespace {

struct PanelState {
  std::vector<std::shared_ptr<DebugOptions>> options;
  GameHost* host = nullptr;
  bool open = false;
  // Fingers now on the screen, kept to spot the third one.
  std::set<SDL_FingerID> fingers;
  float smoothedFrame = 1.0f / 60.0f;
};
PanelState& S() {
  static PanelState s;
  return s;
}

// Edits a local copy of the value; the setter is called only in a frame where the widget reports a
// change.
void DrawProperty(const DebugOptions::Property& p) {
  DebugOptions::Value v = p.get();
  // Scopes the widget's ID to the property name; each push needs its pop below, as does
  // BeginDisabled its EndDisabled.
  ImGui::PushID(p.name.c_str());
  if (!p.set) ImGui::BeginDisabled();
  if (auto* b = std::get_if<bool>(&v)) {
    if (ImGui::Checkbox(p.name.c_str(), b) && p.set) p.set(*b);
  } else if (auto* i = std::get_if<int>(&v)) {
    // A slider needs a real range; with the default 0 to 0 a plain input box is shown.
    bool changed = p.max > p.min ? ImGui::SliderInt(p.name.c_str(), i, static_cast<int>(p.min), static_cast<int>(p.max))
                                 : ImGui::InputInt(p.name.c_str(), i);
    if (changed && p.set) p.set(*i);
  } else if (auto* f = std::get_if<float>(&v)) {
    bool changed = p.max > p.min ? ImGui::SliderFloat(p.name.c_str(), f, p.min, p.max)
                                 : ImGui::InputFloat(p.name.c_str(), f);
    if (changed && p.set) p.set(*f);
  } else if (auto* s = std::get_if<std::string>(&v)) {
    // Text is passed on only when Enter is pressed, so the setter doesn't see half-typed strings.
    if (ImGui::InputText(p.name.c_str(), s, ImGuiInputTextFlags_EnterReturnsTrue) && p.set) p.set(*s);
  }
  if (!p.set) ImGui::EndDisabled();
  ImGui::PopID();
}

// The order is fixed: both backends start their frame before ImGui::NewFrame, and the draw data
// exists only after Render.
void DrawFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  DebugPanel::DrawWindows();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// F1 or a third finger toggles the panel; while it is open, ImGui keeps the events it wants.
bool Filter(const void* raw) {
  const auto& e = *static_cast<const SDL_Event*>(raw);
  auto& s = S();
  // Key repeats are skipped, or holding F1 would flicker the panel. The press that toggles is
  // consumed here and doesn't reach ImGui.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
    s.open = !s.open;
    return true;
  }
  if (e.type == SDL_FINGERDOWN) {
    s.fingers.insert(e.tfinger.fingerId);
    // Tests for exactly three, so a fourth finger doesn't toggle again; lifting one of three and
    // putting it back does.
    if (s.fingers.size() == 3) s.open = !s.open;
  } else if (e.type == SDL_FINGERUP) {
    s.fingers.erase(e.tfinger.fingerId);
  }
  // Runs even while the panel is closed, so ImGui's mouse and key state is current when it opens.
  ImGui_ImplSDL2_ProcessEvent(&e);
  if (!s.open) return false;
  ImGuiIO& io = ImGui::GetIO();
  bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
               e.type == SDL_MOUSEWHEEL;
  bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
  return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

}  // namespace

bool DebugPanel::showFrameRate = true;

void DebugPanel::DrawWindows() {
  auto& s = S();
  // The floor of 0.1 ms keeps the fps division below finite when no time has passed.
  float dt = std::max(Time::unscaledDeltaTime(), 1e-4f);
  // Moves 5% of the way to the new frame time: at a steady 16.7 ms, one 100 ms frame raises the
  // display to about 20.8 ms, or 48 fps.
  s.smoothedFrame = Mathf::Lerp(s.smoothedFrame, dt, 0.05f);
  if (DebugPanel::showFrameRate) {
    ImGui::SetNextWindowPos(ImVec2(8, 8));
    ImGui::SetNextWindowBgAlpha(0.4f);
    ImGui::Begin("##fps", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings);
    ImGui::Text("%.0f fps  %.2f ms", 1.0f / s.smoothedFrame, s.smoothedFrame * 1000.0f);
    ImGui::End();
  }
  if (!s.open) return;
  ImGui::SetNextWindowSize(ImVec2(420, 480), ImGuiCond_FirstUseEver);
  // The window's close button clears s.open. End is called even when Begin returns false, as ImGui
  // requires.
  if (ImGui::Begin("Debug", &s.open)) {
    // Copies: an option's getter, setter or action may register or unregister options objects or
    // add entries to one, which would move the lists being walked. Changes show from the next frame.
    const std::vector<std::shared_ptr<DebugOptions>> options = s.options;
    for (const auto& o : options) {
      if (!ImGui::CollapsingHeader(o->title().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
      // Keeps equally named properties of different options objects apart.
      ImGui::PushID(o.get());
      const std::vector<DebugOptions::Property> properties = o->properties();
      for (const auto& p : properties) DrawProperty(p);
      const std::vector<DebugOptions::Action> actions = o->actions();
      for (const auto& a : actions) {
        if (ImGui::Button(a.name.c_str())) a.run();
      }
      ImGui::PopID();
    }
  }
  ImGui::End();
}

bool DebugPanel::Attach(GameHost& host) {
  // Also refuses a second host until Detach has run.
  if (!Application::isDevelopmentBuild() || S().host) return false;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(host.window().sdlWindow(), host.window().glContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");
  S().host = &host;
  host.eventFilter = Filter;
  host.afterPresent = DrawFrame;
  return true;
}

void DebugPanel::Detach() {
  auto& s = S();
  if (!s.host) return;
  // The hooks go first, so the host can't call into a destroyed context; the backends shut down
  // before the context they live in.
  s.host->eventFilter = nullptr;
  s.host->afterPresent = nullptr;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  s.host = nullptr;
}

void DebugPanel::Register(std::shared_ptr<DebugOptions> options) {
  // Null is ignored, but duplicates aren't: an object registered twice is listed twice, and
  // Unregister removes both entries.
  if (options) S().options.push_back(std::move(options));
}
void DebugPanel::Unregister(const std::shared_ptr<DebugOptions>& options) { std::erase(S().options, options); }
const std::vector<std::shared_ptr<DebugOptions>>& DebugPanel::registered() { return S().options; }
bool DebugPanel::isOpen() { return S().open; }
void DebugPanel::SetOpen(bool open) { S().open = open; }

}  // namespace engine

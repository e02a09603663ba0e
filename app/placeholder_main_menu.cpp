/*
 * Builds a small menu scene in code and keeps its three counters equal to the profile's values.
 * Register hands Build to the scene manager under the scene's name; Build creates the canvas, the
 * backdrop and the top bar, then attaches the component and gives it its texts. While enabled, the
 * component rewrites them on every ProfileChanged.
 */
#include "app/placeholder_main_menu.h"

#include <string>

#include "economy/screen_parts.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "model/profile.h"

namespace golf {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using namespace screen_parts;

// The offset runs from the bar's centre. Boxes 300 wide at -350, 0 and 350 leave gaps of 50: the
// first ends at -200, the second starts at -150.
engine::Text* Counter(engine::Transform* bar, const char* name, float offsetX, engine::Color color) {
  GameObject* go = Box(name, bar, {0.5f, 0.5f}, {300, 70}, {offsetX, 0});
  return Label(*go, 40, TextAnchor::MiddleCenter, color, "0");
}

void Build() {
  GameObject* root = GameObject::Create("MainMenu");
  // Kept inactive until the counters are assigned, because OnEnable writes to them at once and
  // ShowProfile does not check for null.
  root->SetActive(false);
  root->AddComponent<engine::Canvas>();
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1.0f;
  root->AddComponent<engine::GraphicRaycaster>();
  Picture(*Rect("Background", &root->transform(), {0, 0}, {1, 1}), "White", palette::Backdrop);
  GameObject* bar = Rect("TopBar", &root->transform(), {0, 1}, {1, 1}, {0, -100}, {0, 0});
  Picture(*bar, "White", palette::PanelDark);
  auto* menu = root->AddComponent<PlaceholderMainMenu>();
  menu->coins = Counter(&bar->transform(), "Coins", -350, palette::Gold);
  menu->gems = Counter(&bar->transform(), "Gems", 0, palette::Accent);
  menu->cups = Counter(&bar->transform(), "Cups", 350, palette::Text);
  root->SetActive(true);
}

}  // namespace

void PlaceholderMainMenu::Register() { engine::SceneManager::RegisterScene(SceneName, Build); }

void PlaceholderMainMenu::OnEnable() {
  profileChanged = Profile::Instance().ProfileChanged.Subscribe([this] { ShowProfile(); });
  // The subscription reports only later changes, so the current values are written here.
  ShowProfile();
}

void PlaceholderMainMenu::OnDisable() { profileChanged.Dispose(); }

void PlaceholderMainMenu::ShowProfile() {
  const Profile& p = Profile::Instance();
  coins->text = std::to_string(p.Coins);
  gems->text = std::to_string(p.Gems);
  cups->text = std::to_string(p.Cups);
}

}  // namespace golf

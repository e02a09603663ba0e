/*
 * Assembles the not-enough-coins view from the shared screen parts: a full-size shade carrying the
 * view and the menu, with a centred window holding the coin, title and two buttons. The menu's
 * button fields are filled before the root is activated.
 */
#include "economy/no_coins_layout.h"

#include "economy/no_coins_menu.h"
#include "economy/screen_parts.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_view.h"

namespace golf {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using namespace screen_parts;

engine::UIButton* BuildButton(engine::Transform* window, const char* name, const char* term, float x,
                              engine::Color color) {
  // Anchored to the window's bottom centre: at x of 130 and -130 the 230-wide buttons leave a gap
  // of 30 between them and 55 to each side of the 600-wide window.
  GameObject* go = Box(name, window, {0.5f, 0}, {230, 76}, {x, 70});
  Picture(*go, "RoundedPanel", color, true);
  GameObject* label = Rect("Label", &go->transform(), {0, 0}, {1, 1});
  LocalizedLabel(*label, 30, TextAnchor::MiddleCenter, palette::Text, term);
  return go->AddComponent<engine::UIButton>();
}

}  // namespace

NoCoinsMenu* BuildNoCoinsMenu(engine::Transform* parent) {
  GameObject* root = Rect("NoCoins", parent, {0, 0}, {1, 1});
  // Kept inactive while building, because NoCoinsMenu binds its buttons in OnEnable and BindButton
  // ignores null ones; enabled too early, the menu would have dead buttons.
  root->SetActive(false);
  Picture(*root, "White", palette::Shade, true);
  auto* view = root->AddComponent<engine::UIView>();
  view->ViewName = "NoCoins";
  view->startHidden = true;
  auto* menu = root->AddComponent<NoCoinsMenu>();

  GameObject* window = Box("Window", &root->transform(), {0.5f, 0.5f}, {600, 340});
  Picture(*window, "RoundedPanel", palette::Panel, true);
  GameObject* coin = Box("Coin", &window->transform(), {0.5f, 1}, {84, 84}, {0, -70});
  Picture(*coin, "Coin", engine::Color::White());
  GameObject* title = Rect("Title", &window->transform(), {0, 1}, {1, 1}, {20, -170}, {-20, -120});
  LocalizedLabel(*title, 38, TextAnchor::MiddleCenter, palette::Text, "NoCoins/Title");
  menu->getCoinsButton = BuildButton(&window->transform(), "GetCoins", "NoCoins/GetCoins", 130, palette::Green);
  menu->backButton = BuildButton(&window->transform(), "Back", "NoCoins/Back", -130, palette::PanelDark);
  root->SetActive(true);
  return menu;
}

}  // namespace golf

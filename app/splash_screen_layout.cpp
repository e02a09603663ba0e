/*
 * Assembles the loading screen: a holder with the controller, a child canvas under it, and the
 * pictures and texts on that canvas. Each piece is stored in one of the controller's public
 * pointers as it is made, so the controller has nothing to look up by name. Only loadingImage is
 * left unset here. SetLoadingLogoImage runs last, when the other pointers are in place.
 */
#include "app/splash_screen_layout.h"

#include "app/splash_screen_controller.h"
#include "economy/screen_parts.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/localization.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace golf {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using namespace screen_parts;

constexpr int LoadingScreenSortingOrder = 900;  // the popup canvas draws at 1000
// At 0.5 a 440 by 220 word box starts at 220 by 110 and ends the animation at its full size.
constexpr float LogoWordScale = 0.5f;           // the logo animation grows each word to twice this

}  // namespace

SplashScreenController* BuildSplashScreen(engine::Transform* parent) {
  GameObject* holder = GameObject::Create("LoadingScreen", parent);
  // The controller sits on the holder, not on the canvas object, so switching loadingScreen off
  // leaves the controller itself active.
  auto* splash = holder->AddComponent<SplashScreenController>();

  GameObject* screen = GameObject::Create("Cover", &holder->transform());
  auto* canvas = screen->AddComponent<engine::Canvas>();
  canvas->sortingOrder = LoadingScreenSortingOrder;
  auto* scaler = screen->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1.0f;
  screen->AddComponent<engine::GraphicRaycaster>();
  splash->loadingScreen = screen;
  splash->canvasGroup = screen->AddComponent<engine::CanvasGroup>();

  GameObject* background = Rect("Background", &screen->transform(), {0, 0}, {1, 1});
  splash->splashImageBackground = Picture(*background, "White", engine::Color::Black(), true);

  GameObject* logo = Box("Logo", &screen->transform(), {0.5f, 0.55f}, {900, 260});
  splash->loadingLogoImage = Picture(*logo, "White", engine::Color::Clear());
  // At full scale the 440 wide boxes, shifted by 230 each way, reach from 10 to 450 on either side
  // of the centre. That fills the logo's 900 and leaves a gap of 20, towards which both texts are
  // aligned.
  GameObject* first = Box("Mini", &logo->transform(), {0.5f, 0.5f}, {440, 220}, {-230, 0});
  Label(*first, 150, TextAnchor::MiddleRight, palette::Text, "MINI");
  GameObject* second = Box("Golf", &logo->transform(), {0.5f, 0.5f}, {440, 220}, {230, 0});
  Label(*second, 150, TextAnchor::MiddleLeft, palette::Green, "GOLF");
  first->transform().SetLocalScale(engine::Vector3(LogoWordScale));
  second->transform().SetLocalScale(engine::Vector3(LogoWordScale));
  splash->logoFirstPart = &first->transform();
  splash->logoSecondPart = &second->transform();

  // Shares the logo's anchor, so the two overlap whenever both are shown.
  GameObject* bag = Box("Bag", &screen->transform(), {0.5f, 0.55f}, {220, 220});
  splash->loadingBagImage = Picture(*bag, "Flag", palette::Gold);
  GameObject* colour = Rect("ColorLogo", &screen->transform(), {0, 0}, {1, 1});
  splash->colorLogoImage = Picture(*colour, "White", engine::Color::Black());

  GameObject* bar = Box("ProgressBar", &screen->transform(), {0.5f, 0.2f}, {700, 28});
  Picture(*bar, "RoundedPanel", palette::PanelDark);
  splash->progressBar = bar;
  // The inset of 4 on each side leaves a 692 by 20 area inside the 700 by 28 bar for the fill.
  GameObject* value = Rect("Value", &bar->transform(), {0, 0}, {1, 1}, {4, 4}, {-4, -4});
  GameObject* fill = Rect("Fill", &value->transform(), {0, 0}, {1, 1});
  Picture(*fill, "RoundedPanel", palette::Accent);
  splash->progressValue = value->AddComponent<engine::Slider>();
  splash->progressValue->fillRect = fill->GetComponent<engine::RectTransform>();
  // The slider only displays progress; the player must not be able to drag it.
  splash->progressValue->interactable = false;

  // Hangs from the bar's anchor, 50 lower: its top edge is at -25 and the bar's bottom edge at
  // -14, so they do not touch.
  GameObject* text = Box("LoadingText", &screen->transform(), {0.5f, 0.2f}, {700, 50}, {0, -50});
  splash->loadingText = LocalizedLabel(*text, 30, TextAnchor::MiddleCenter, palette::TextDim, "Start/Loading")->gameObject().GetComponent<engine::Text>();

  GameObject* black = Rect("Black", &screen->transform(), {0, 0}, {1, 1});
  splash->blackImage = Picture(*black, "White", engine::Color::Black());
  // A group of its own lets the black layer fade apart from the whole cover, which has
  // canvasGroup.
  splash->canvasGroupBlack = black->AddComponent<engine::CanvasGroup>();
  black->SetActive(false);

  splash->SetLoadingLogoImage();
  return splash;
}

}  // namespace golf

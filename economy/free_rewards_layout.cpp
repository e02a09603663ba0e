/*
 * Builds the free rewards popup in code: a full-size root, a window with the free coins row, a
 * close button, a ladder of numbered panels and a line for the reset time.
 * RegisterFreeRewardsPopup gives the popup system a factory that keeps the content and runs
 * BuildFreeRewardsPopup under the parent it is handed. The builders create the objects and store
 * pointers to them in FreeRewardsPopup, FreeRewardsPanel and AdsButton, which work with those
 * parts later. No click handler is attached here.
 */
#include "economy/free_rewards_layout.h"

#include "economy/ads_button.h"
#include "economy/ads_service.h"
#include "economy/free_rewards_panel.h"
#include "economy/free_rewards_popup.h"
#include "economy/screen_parts.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"

namespace golf {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;
using namespace screen_parts;

constexpr Vector2 WindowSize{820, 620};
constexpr Vector2 LadderPanelSize{176, 300};
constexpr Vector2 AdButtonSize{156, 54};

// The AdsButton component sits on the holder, while the clickable button is a child of it. The
// loading ring is a sibling of that button, so it can be shown while the button or its caption is
// hidden.
AdsButton* BuildAdsButton(GameObject& holder, const std::string& placement) {
  auto* ads = holder.AddComponent<AdsButton>();
  ads->placementId = placement;
  GameObject* button = Rect("Button", &holder.transform(), {0, 0}, {1, 1});
  ads->buttonImage = Picture(*button, "RoundedPanel", palette::Green, true);
  ads->buttonReadySprite = AtlasSprite("RoundedPanel");
  ads->buttonLockedSprite = AtlasSprite("RoundedOutline");
  ads->Adbuttow = button->AddComponent<engine::UIButton>();
  GameObject* caption = Rect("Caption", &button->transform(), {0, 0}, {1, 1});
  GameObject* video = Box("Video", &caption->transform(), {0, 0.5f}, {24, 24}, {24, 0});
  ads->videoImage = Picture(*video, "ArrowRight", palette::Text);
  ads->videoReadySprite = AtlasSprite("ArrowRight");
  ads->videoLockedSprite = AtlasSprite("Lock");
  GameObject* text = Rect("Text", &caption->transform(), {0, 0}, {1, 1}, {40, 0}, {-6, 0});
  LocalizedLabel(*text, 22, TextAnchor::MiddleCenter, palette::Text, "MainMenu/Watch");
  // The whole caption object is stored, so switching getText also switches the video icon inside
  // it.
  ads->getText = caption;
  GameObject* loading = Box("Loading", &holder.transform(), {0.5f, 0.5f}, {34, 34});
  Picture(*loading, "Ring", palette::TextDim);
  loading->SetActive(false);
  ads->LoadingImage = loading;
  return ads;
}

FreeRewardsPanel* BuildLadderPanel(Transform* parent, int step, const std::string& placement) {
  GameObject* go = Box("Ladder" + std::to_string(step), parent, {0.5f, 0.5f}, LadderPanelSize);
  auto* panel = go->AddComponent<FreeRewardsPanel>();
  panel->panelImage = Picture(*go, "RoundedPanel", palette::Accent);
  panel->readySprite = AtlasSprite("RoundedPanel");
  panel->lockedSprite = AtlasSprite("RoundedOutline");
  GameObject* number = Box("Step", &go->transform(), {0.5f, 0.5f}, {100, 100}, {0, 30});
  Picture(*number, "Circle", palette::PanelDark);
  GameObject* numberText = Rect("Number", &number->transform(), {0, 0}, {1, 1});
  Label(*numberText, 52, TextAnchor::MiddleCenter, palette::Text, std::to_string(step));
  // Shares its centre with the step number. As the later and larger sibling, 120 against 100, the
  // star is drawn over the number once it is shown.
  GameObject* received = Box("Received", &go->transform(), {0.5f, 0.5f}, {120, 120}, {0, 30});
  Picture(*received, "Star", palette::Gold);
  received->SetActive(false);
  panel->receivedText = received;
  GameObject* holder = Box("AdsButton", &go->transform(), {0.5f, 0}, AdButtonSize, {0, 46});
  panel->adsButton = BuildAdsButton(*holder, placement);
  return panel;
}

void BuildFreeCoinsRow(FreeRewardsPopup& popup, Transform* window) {
  GameObject* row = Rect("FreeCoins", window, {0, 1}, {1, 1}, {30, -160}, {-90, -24});
  Picture(*row, "RoundedPanel", palette::PanelDark);
  GameObject* coin = Box("Coin", &row->transform(), {0, 0.5f}, {84, 84}, {70, 0});
  Picture(*coin, "Coin", engine::Color::White());
  GameObject* glow = Box("Glow", &row->transform(), {0, 0.5f}, {130, 130}, {70, 0});
  Picture(*glow, "Glow", palette::Gold);
  // The glow is made after the coin but must be drawn behind it, so it moves to the front of the
  // sibling order.
  glow->transform().SetSiblingIndex(0);
  popup.activeStateTransforms.push_back(glow);
  GameObject* countdown = Rect("Countdown", &row->transform(), {0, 0}, {1, 1}, {130, 0}, {-220, 0});
  popup.freeCoinsAdText = Label(*countdown, 26, TextAnchor::MiddleLeft, palette::TextDim);
  popup.inactiveStateTransforms.push_back(countdown);
  GameObject* holder = Box("AdsButton", &row->transform(), {1, 0.5f}, AdButtonSize, {-100, 0});
  popup.freeCoinsAdButton = BuildAdsButton(*holder, AdsService::FreeCoinsPlacement);
}

}  // namespace

FreeRewardsPopup* BuildFreeRewardsPopup(engine::Transform* parent, FreeRewardsContent content) {
  GameObject* root = Rect(FreeRewardsPopup::PopupName, parent, {0, 0}, {1, 1});
  // The root stays inactive until the end, so no component below it becomes active while its popup
  // still has unset fields.
  root->SetActive(false);
  auto* view = root->AddComponent<engine::UIPopup>();
  view->PopupName = FreeRewardsPopup::PopupName;
  view->startHidden = true;
  Picture(*root, "White", palette::Shade, true);
  auto* popup = root->AddComponent<FreeRewardsPopup>();
  popup->rewardMoveParticles = content.rewardMoveParticles;
  popup->topBar = content.topBar;
  // Moving is fine here because content is this call's own copy.
  popup->backendCallbacks = std::move(content.backendCallbacks);

  GameObject* window = Box("Window", &root->transform(), {0.5f, 0.5f}, WindowSize);
  Picture(*window, "RoundedPanel", palette::Panel, true);
  BuildFreeCoinsRow(*popup, &window->transform());

  GameObject* close = Box("Close", &window->transform(), {1, 1}, {56, 56}, {-46, -46});
  Picture(*close, "Circle", palette::PanelDark, true);
  popup->closeButton = close->AddComponent<engine::UIButton>();
  GameObject* cross = Rect("Cross", &close->transform(), {0, 0}, {1, 1});
  Label(*cross, 34, TextAnchor::MiddleCenter, palette::Text, "\xC3\x97");

  GameObject* ladder = Rect("Ladder", &window->transform(), {0, 0}, {1, 1}, {30, 70}, {-30, -176});
  auto* row = ladder->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 18;
  row->childAlignment = TextAnchor::MiddleCenter;
  // The group only places the panels and leaves their size at LadderPanelSize. Four of them take 4
  // * 176 + 3 * 18 = 758 units, within the window's 820.
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  // Steps are numbered from 1 while placements are indexed from 0: placement 0 becomes "Ladder1"
  // and shows 1. prizePanels keeps the order of the placements, and an empty list leaves the
  // ladder without panels.
  for (size_t i = 0; i < content.ladderPlacements.size(); ++i) {
    popup->prizePanels.push_back(BuildLadderPanel(&ladder->transform(), static_cast<int>(i) + 1,
                                                  content.ladderPlacements[i]));
  }

  GameObject* reset = Rect("ResetIn", &window->transform(), {0, 0}, {1, 0}, {30, 18}, {-30, 60});
  popup->resetInText = Label(*reset, 24, TextAnchor::MiddleCenter, palette::TextDim);

  // Must come after all the wiring above.
  root->SetActive(true);
  return popup;
}

void RegisterFreeRewardsPopup(FreeRewardsContent content) {
  // The content is captured by value and copied again for each call, so the factory can build the
  // popup more than once, even though the builder moves the callbacks out of its copy.
  engine::UIPopup::RegisterPopup(FreeRewardsPopup::PopupName, [content](engine::Transform* parent) {
    return &BuildFreeRewardsPopup(parent, content)->gameObject();
  });
}

}  // namespace golf

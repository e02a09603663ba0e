/*
 * Assembles the menu from nested boxes, pictures and labels, and stores pointers to the parts that
 * change in the components that drive them. The small builders each return one finished piece;
 * BuildMainMenu calls them in turn, hands the content to the controller and gathers the parts that
 * callers need into MainMenuScreen. The root is switched off first and on last, so components wake
 * with their fields filled in. Click handlers here cover sound and marking only, and
 * MainMenuNavigation attaches the screen changes to the same buttons.
 */
#include "app/main_menu_layout.h"

#include "app/bottom_bar.h"
#include "app/bottom_bar_button.h"
#include "app/language_button.h"
#include "app/main_menu_ball_render.h"
#include "app/main_menu_controller.h"
#include "app/main_menu_view.h"
#include "app/top_bar.h"
#include "economy/free_rewards_button.h"
#include "economy/screen_parts.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"

namespace golf {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;
using namespace screen_parts;

constexpr float TopBarHeight = 84;
constexpr float BottomBarHeight = 96;
constexpr Color Badge{0.95f, 0.25f, 0.25f};
// The palette's backdrop colour with alpha forced to 1, so nothing behind the menu shows through.
constexpr Color FullScreenBackdrop{palette::Backdrop.r, palette::Backdrop.g, palette::Backdrop.b, 1};

// A counter pill of the top bar: the icon the reward flights aim at and the number beside it.
Transform* BuildCounter(Transform* bar, const std::string& name, const std::string& icon, float rightInset,
                        engine::Text*& text) {
  GameObject* pill = Box(name, bar, {1, 0.5f}, {190, 52}, {-rightInset, 0});
  Picture(*pill, "RoundedPanel", palette::PanelDark);
  GameObject* counter = Rect("Value", &pill->transform(), {0, 0}, {1, 1}, {58, 0}, {-14, 0});
  text = Label(*counter, 30, TextAnchor::MiddleRight, palette::Text, "0");
  GameObject* picture = Box("Icon", &pill->transform(), {0, 0.5f}, {58, 58}, {22, 0});
  Picture(*picture, icon, Color::White());
  // The icon's transform is the return value and the number label comes back through text, so one
  // call fills two fields of the bar.
  return &picture->transform();
}

// x is a fraction of the bar's width, so the buttons spread with the screen. The name serves as
// both object name and caption.
BottomBarButton* BuildBottomButton(Transform* bar, const std::string& name, const std::string& icon, float x) {
  GameObject* go = Box(name, bar, {x, 0.5f}, {150, 80});
  auto* button = go->AddComponent<BottomBarButton>();
  GameObject* selected = Rect("Selected", &go->transform(), {0, 0}, {1, 1});
  button->backgroundSelected = Picture(*selected, "RoundedPanel", palette::Accent);
  selected->SetActive(false);
  GameObject* iconObject = Box("Icon", &go->transform(), {0.5f, 0.5f}, {48, 48}, {0, 8});
  button->icon = Picture(*iconObject, icon, palette::Text);
  GameObject* caption = Box("Caption", &go->transform(), {0.5f, 0}, {150, 24}, {0, 14});
  Label(*caption, 18, TextAnchor::MiddleCenter, palette::Text, name);
  // The picture is fully transparent but gets the same last argument as those of the other
  // pressable objects here. It gives the whole 150 by 80 area a graphic, not just the icon and
  // caption.
  Picture(*go, "White", Color(0, 0, 0, 0), true);
  button->button = go->AddComponent<engine::UIButton>();
  return button;
}

// The label takes a localisation term, unlike the bottom buttons' captions, which show the name as
// given.
engine::UIButton* BuildModeButton(Transform* parent, const std::string& name, const std::string& term, Vector2 at,
                                  Color color, const std::string& icon) {
  GameObject* go = Box(name, parent, {0.5f, 0.5f}, {300, 120}, at);
  Picture(*go, "RoundedPanel", color, true);
  GameObject* picture = Box("Icon", &go->transform(), {0, 0.5f}, {64, 64}, {54, 0});
  Picture(*picture, icon, palette::Text);
  GameObject* label = Rect("Label", &go->transform(), {0, 0}, {1, 1}, {96, 0}, {-16, 0});
  LocalizedLabel(*label, 40, TextAnchor::MiddleCenter, palette::Text, term);
  return go->AddComponent<engine::UIButton>();
}

}  // namespace

TopBar* BuildTopBar(Transform* parent) {
  GameObject* go = Rect("TopBar", parent, {0, 1}, {1, 1}, {0, -TopBarHeight}, {0, 0});
  // Built inactive, so the bar's first enable sees its counters.
  go->SetActive(false);
  Picture(*go, "White", palette::Panel);
  auto* bar = go->AddComponent<TopBar>();
  // Insets 360 and 140 put the pills 220 apart; at 190 wide they leave 30 between them.
  bar->coins = BuildCounter(&go->transform(), "Coins", "Coin", 360, bar->CoinsText);
  bar->gems = BuildCounter(&go->transform(), "Gems", "Gem", 140, bar->GemsText);
  GameObject* settings = Box("Settings", &go->transform(), {0, 0.5f}, {56, 56}, {50, 0});
  Picture(*settings, "Circle", palette::PanelDark, true);
  settings->AddComponent<engine::UIButton>();
  GameObject* gear = Box("Icon", &settings->transform(), {0.5f, 0.5f}, {30, 30});
  Picture(*gear, "Ring", palette::Text);
  bar->settingsButton = settings;
  // Leaves 100 units free at the left for the settings button and 480 at the right for the
  // counters.
  GameObject* title = Rect("Title", &go->transform(), {0, 0}, {1, 1}, {100, 0}, {-480, 0});
  bar->DescriptionText = LocalizedLabel(*title, 38, TextAnchor::MiddleLeft, palette::Text);
  title->SetActive(false);
  go->SetActive(true);
  return bar;
}

// Takes content by value so that the callbacks can be moved into the controller. The pointers in
// the result refer to objects in the tree, so they are good only while that tree exists.
MainMenuScreen BuildMainMenu(Transform* parent, MainMenuContent content) {
  MainMenuScreen screen;
  GameObject* root = Rect("MainMenu", parent, {0, 0}, {1, 1});
  // Stays inactive until the wiring is done: the controller's OnEnable and Start read fields that
  // are filled in below.
  root->SetActive(false);
  Picture(*root, "White", FullScreenBackdrop);
  screen.view = root->AddComponent<MainMenuView>();

  // The ball turns with a drag anywhere in its area.
  GameObject* ballArea = Box("BallPreview", &root->transform(), {0.5f, 0.5f}, {300, 300}, {0, 10});
  Picture(*ballArea, "Glow", Color(1, 1, 1, 0.35f), true);
  GameObject* ball = Box("Ball", &ballArea->transform(), {0.5f, 0.5f}, {200, 200});
  Picture(*ball, "Circle", Color::White());
  GameObject* shade = Box("Dimples", &ball->transform(), {0.5f, 0.5f}, {200, 200});
  Picture(*shade, "Ring", Color(0.8f, 0.84f, 0.9f));
  // The turning ball model is drawn by the ball camera over this spot; a flat picture would
  // only squash when turned, so the model's pivot is its own object.
  GameObject* model = engine::GameObject::Create("BallModel");
  model->transform().SetParent(&ballArea->transform(), false);
  screen.ball = ballArea->AddComponent<MainMenuBallRender>();
  screen.ball->ballTransform = &model->transform();

  screen.classicButton =
      BuildModeButton(&root->transform(), "Classic", "MainMenu/Classic", {-380, 10}, palette::Green, "Flag");
  screen.raceButton = BuildModeButton(&root->transform(), "Race", "MainMenu/Race", {380, 10}, palette::Accent, "Star");
  for (engine::UIButton* mode : {screen.classicButton, screen.raceButton}) {
    // AddTo ends the subscription with the view, which the handler captures as a plain pointer.
    mode->OnClick.Subscribe([view = screen.view] { view->OnClickModePlaySound(); }).AddTo(*screen.view);
  }

  auto* controller = root->AddComponent<MainMenuController>();
  screen.controller = controller;
  // The services and supportAvailableNews are borrowed pointers that must stay valid while the
  // controller uses them; the callbacks are moved and belong to the controller.
  controller->timerService = content.timerService;
  controller->analytics = content.analytics;
  controller->openSupportConversation = std::move(content.openSupportConversation);
  controller->supportAvailableNews = content.supportAvailableNews;
  controller->backendCallbacks = std::move(content.backendCallbacks);

  GameObject* rewards = Box("FreeRewards", &root->transform(), {0, 0.5f}, {120, 120}, {90, 130});
  Picture(*rewards, "Circle", palette::Gold, true);
  auto* rewardsButton = rewards->AddComponent<FreeRewardsButton>();
  rewardsButton->uiButton = rewards->AddComponent<engine::UIButton>();
  GameObject* gift = Box("Icon", &rewards->transform(), {0.5f, 0.5f}, {70, 70});
  Picture(*gift, "Star", palette::Text);
  GameObject* ready = Box("Ready", &rewards->transform(), {1, 1}, {30, 30}, {-14, -14});
  Picture(*ready, "Circle", Badge);
  rewardsButton->availableStateTransforms.push_back(ready);
  GameObject* timerText = Box("Timer", &rewards->transform(), {0.5f, 0}, {220, 30}, {0, -22});
  rewardsButton->timerText = Label(*timerText, 22, TextAnchor::MiddleCenter, palette::Text);
  rewardsButton->unavailableStateTransforms.push_back(timerText);
  controller->freeRewardsButton = rewardsButton;
  // Same label as the button's timerText, so the time the controller writes appears on the rewards
  // button.
  controller->freeRewardsText = rewardsButton->timerText;

  GameObject* support = Box("Support", &root->transform(), {1, 0.5f}, {100, 100}, {-80, 130});
  Picture(*support, "Circle", palette::Panel, true);
  controller->supportButton = support->AddComponent<engine::UIButton>();
  GameObject* supportIcon = Rect("Icon", &support->transform(), {0, 0}, {1, 1});
  Label(*supportIcon, 48, TextAnchor::MiddleCenter, palette::Text, "?");
  GameObject* badge = Box("Unread", &support->transform(), {1, 1}, {28, 28}, {-12, -12});
  Picture(*badge, "Circle", Badge);
  // Hidden until the controller's news subscription switches it on.
  badge->SetActive(false);
  controller->supportNotification = badge;

  // Placed 124 units below the top edge: 84 for the top bar and 40 more.
  GameObject* languages = Box("Languages", &root->transform(), {0, 1}, {260, 48}, {150, -TopBarHeight - 40});
  for (size_t i = 0; i < content.languages.size(); ++i) {
    // Buttons are 120 wide and 130 apart, which leaves gaps of 10: the first is at x 60, the
    // second at 190.
    GameObject* go = Box(content.languages[i], &languages->transform(), {0, 0.5f}, {120, 44},
                         {60 + 130 * static_cast<float>(i), 0});
    auto* language = go->AddComponent<LanguageButton>();
    language->LanguageName = content.languages[i];
    language->btnCommonSprite = AtlasSprite("RoundedOutline");
    language->btnSelectedSprite = AtlasSprite("RoundedPanel");
    language->btnImage = Picture(*go, "RoundedOutline", palette::Accent, true);
    language->btn = go->AddComponent<engine::UIButton>();
    GameObject* caption = Rect("Caption", &go->transform(), {0, 0}, {1, 1});
    Label(*caption, 22, TextAnchor::MiddleCenter, palette::Text, content.languages[i]);
    screen.languageButtons.push_back(language);
  }

  GameObject* bottom = Rect("BottomBar", &root->transform(), {0, 0}, {1, 0}, {0, 0}, {0, BottomBarHeight});
  Picture(*bottom, "White", palette::Panel);
  screen.bottomBar = bottom->AddComponent<BottomBar>();
  // On a bar 1000 wide the four buttons are anchored at 200, 400, 600 and 800.
  screen.bottomBar->clubButton = BuildBottomButton(&bottom->transform(), "Clubs", "Flag", 0.2f);
  screen.bottomBar->homeButton = BuildBottomButton(&bottom->transform(), "Home", "Star", 0.4f);
  screen.bottomBar->friendsButton = BuildBottomButton(&bottom->transform(), "Friends", "Circle", 0.6f);
  screen.bottomBar->eventsButton = BuildBottomButton(&bottom->transform(), "Events", "Cup", 0.8f);
  for (BottomBarButton* b : screen.bottomBar->Buttons()) {
    BottomBar* bar = screen.bottomBar;
    // The whole bar is cleared before the pressed button is marked, so the previous mark does not
    // stay beside the new one. Bar and button are captured as plain pointers, and AddTo ends the
    // subscription with the button.
    b->Button()->OnClick.Subscribe([bar, b] {
      bar->SetDeselectedAllButtons();
      b->SetActiveButton(true);
      b->AnimateIcon();
    }).AddTo(*b);
  }
  // The menu opens on Home, so its button is marked without a click and without the icon
  // animation.
  screen.bottomBar->homeButton->SetActiveButton(true);

  screen.topBar = BuildTopBar(&root->transform());
  controller->topBar = screen.topBar;
  // Activation comes last, once the controller has its buttons, labels, badge and top bar.
  root->SetActive(true);
  return screen;
}

}  // namespace golf

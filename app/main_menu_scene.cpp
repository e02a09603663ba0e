#include "app/main_menu_scene.h"

#include <memory>

#include "app/bottom_bar.h"
#include "app/choose_level_layout.h"
#include "app/choose_level_view.h"
#include "app/main_menu_controller.h"
#include "app/main_menu_navigation.h"
#include "app/main_menu_view.h"
#include "app/matchmaking_layout.h"
#include "app/matchmaking_view.h"
#include "app/screen_canvas.h"
#include "app/support_chat_adapter.h"
#include "app/top_bar.h"
#include "app/ui_reward_move_particles.h"
#include "app/ui_reward_move_particles_layout.h"
#include "content/catalogue/game_catalogue.h"
#include "economy/club_menu_layout.h"
#include "economy/club_menu_view.h"
#include "economy/free_rewards_layout.h"
#include "economy/no_coins_layout.h"
#include "economy/no_coins_menu.h"
#include "economy/screen_parts.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_popup.h"
#include "engine/ui/ui_view.h"

namespace golf {
namespace {

using engine::Transform;
using screen_parts::Rect;

// The bag sits between the top bar and the bottom bar, which stay usable over it.
constexpr float TopBarHeight = 84, BottomBarHeight = 96;

engine::Color Opaque(engine::Color color) {
  color.a = 1;
  return color;
}

// The bag's lists are the catalogue's own.
ClubMenuContent BagContent(const MainMenuSceneContent& content) {
  ClubMenuContent bag;
  bag.backendCallbacks = content.backendCallbacks;
  bag.analytics = content.analytics;
  if (const std::shared_ptr<GameCatalogue>& catalogue = content.catalogue) {
    bag.clubGroupList = {catalogue, &catalogue->clubGroups};
    bag.ballGroupList = {catalogue, &catalogue->ballGroups};
    bag.clubList = {catalogue, &catalogue->clubs};
    bag.ballList = {catalogue, &catalogue->balls};
    bag.ballTrailList = {catalogue, &catalogue->trails};
    bag.ballHoleEffectList = {catalogue, &catalogue->holeEffects};
  }
  return bag;
}

MainMenuContent MenuContent(const MainMenuSceneContent& content) {
  MainMenuContent menu;
  menu.timerService = content.timerService;
  menu.analytics = content.analytics;
  if (SupportChatAdapter* support = content.support) {
    menu.openSupportConversation = [support] { support->onShowConversationClick(); };
    menu.supportAvailableNews = &support->AvailableNews;
  }
  menu.backendCallbacks = content.backendCallbacks;
  return menu;
}

}  // namespace

MainMenuScene* MainMenuScene::Current() {
  for (MainMenuScene* scene : engine::FindObjectsOfType<MainMenuScene>()) return scene;
  return nullptr;
}

MainMenuScene* MainMenuScene::Build(const MainMenuSceneContent& content) {
  engine::Canvas* canvas = ScreenCanvas::Build("MainMenuCanvas");
  // Everything wakes together once wired: the menu view readies the bag it is given.
  canvas->gameObject().SetActive(false);
  Transform* root = &canvas->transform();
  auto* scene = canvas->gameObject().AddComponent<MainMenuScene>();
  const LevelList* levels = content.catalogue ? &content.catalogue->levels : nullptr;
  const PlayerAvatarList* avatars = content.catalogue ? &content.catalogue->avatars : nullptr;

  scene->menu = BuildMainMenu(root, MenuContent(content));
  scene->noCoins = BuildNoCoinsMenu(root);
  // The course cards stand clear of the bottom bar.
  engine::GameObject* choiceArea = Rect("CourseChoiceArea", root, {0, 0}, {1, 1}, {0, BottomBarHeight}, {0, 0});
  for (GameMode mode : {GameMode::Classic, GameMode::Race}) {
    const auto index = static_cast<size_t>(mode);
    scene->matchmaking[index] = BuildMatchmakingView(root, mode, {content.gameController, levels, avatars});
    scene->courseChoice[index] =
        BuildChooseLevelView(&choiceArea->transform(), mode, {levels, scene->matchmaking[index], scene->noCoins});
    if (content.matchmakingStarting) {
      scene->matchmaking[index]
          ->GetComponent<engine::UIView>()
          ->OnShowStarted.Subscribe(content.matchmakingStarting)
          .AddTo(*scene);
    }
  }
  engine::GameObject* bagArea = Rect("BagArea", root, {0, 0}, {1, 1}, {0, BottomBarHeight}, {0, -TopBarHeight});
  scene->bag = BuildClubMenu(&bagArea->transform(), BagContent(content));
  // The bag's own backdrop lets the menu show through; behind the bag the menu is out of sight.
  engine::GameObject* bagBackdrop = Rect("Backdrop", &scene->bag->transform(), {0, 0}, {1, 1});
  screen_parts::Picture(*bagBackdrop, "White", engine::Color(Opaque(screen_parts::palette::Backdrop)), true);
  bagBackdrop->transform().SetAsFirstSibling();
  scene->menu.view->clubMenuView = scene->bag;

  // In front of the screens: the bottom bar (the way home from the course choice and the bag),
  // then matchmaking, which must not be left once the course loads, then the no-coins view and
  // the top bar with the currencies.
  scene->menu.bottomBar->transform().SetParent(root, false);
  scene->menu.bottomBar->transform().SetAsLastSibling();
  for (MatchmakingView* view : scene->matchmaking) view->transform().SetAsLastSibling();
  scene->noCoins->transform().SetAsLastSibling();
  scene->menu.topBar->transform().SetParent(root, false);
  scene->menu.topBar->transform().SetAsLastSibling();
  scene->navigation = MainMenuNavigation::Build(*scene);

  engine::UIPopup::SetPopupCanvas(&ScreenCanvas::Build("PopupCanvas", PopupCanvasOrder)->transform());
  scene->rewardMoveParticles = BuildRewardMoveParticles(&ScreenCanvas::Build("RewardFlight", FlightCanvasOrder)->transform());
  FreeRewardsContent rewards;
  rewards.rewardMoveParticles = scene->rewardMoveParticles;
  rewards.topBar = scene->menu.topBar;
  rewards.backendCallbacks = content.backendCallbacks;
  RegisterFreeRewardsPopup(rewards);

  canvas->gameObject().SetActive(true);
  return scene;
}

}  // namespace golf

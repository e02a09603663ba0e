// The game from its first start to the results and back, headless, against the local game service
// in this process, in both modes: the first start waits for the consent and sends nothing; after
// it the sign-in follows the logo; the main menu shows the profile's coins; the mode's button and
// the Green Park card start matchmaking, which takes the entry fee (the service's balance) and
// shows five opponents; the test input driver plays the three holes through the course scene's
// HUD; the results show the place, the prize flight and the service's new balance; back returns
// to the main menu.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <cmath>
#include <functional>
#include <optional>

#include "app/choose_level_scroll_view.h"
#include "app/choose_level_scroll_view_cell.h"
#include "app/choose_level_view.h"
#include "app/course_scene_view.h"
#include "app/gdpr_controller.h"
#include "app/game_scenes.h"
#include "app/init.h"
#include "app/init_scene.h"
#include "app/main_menu_navigation.h"
#include "app/main_menu_scene.h"
#include "app/message_box.h"
#include "app/pause_menu.h"
#include "app/matchmaking_player_row.h"
#include "app/matchmaking_view.h"
#include "app/splash_screen_controller.h"
#include "app/top_bar.h"
#include "app/ui_reward_move_particles.h"
#include "app/win_lose_reward.h"
#include "app/win_lose_view.h"
#include "common/common_utils.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_manager.h"
#include "engine/core/secure_store.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/rewarded_ads.h"
#include "engine/ui/localization.h"
#include "engine/ui/navigation_graph.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"
#include "service/service.h"
#include "engine/ui/ui_view.h"
#include "match/ball_physics.h"
#include "match/course.h"
#include "match/game_controller.h"
#include "match/level.h"
#include "match/player.h"
#include "match/player_data.h"
#include "match/trigger_enter_event.h"
#include "match/view/shot_input_driver.h"
#include "match/view/uigb_controller.h"
#include "model/config_service.h"
#include "model/profile.h"
#include "tests/economy/screen_fixture.h"

namespace golf {
namespace {

// Where the test puts the ball before each of its shots: this far before the cup, on the line from
// where the ball lay, so every shot the driver plays drops (the real shots are the bot's business).
constexpr float ApproachDistance = 0.6f;
// Ground no steeper than this (rise per run, the cup's dip included) rolls a gentle shot on.
constexpr float MaxSlope = 0.25f;
// The holes without the balls on them.
constexpr engine::LayerMask Scenery(~(1u << engine::Layers::Ball));

class GameFlowTest : public testing::ScreenTest, public ::testing::WithParamInterface<GameMode> {
 protected:
  GameFlowTest() {
    engine::DontDestroyOnLoad(canvasObject);
    const auto device = temp.path / "device";
    std::filesystem::create_directories(device);
    engine::Prefs::Use(engine::OpenSqlitePrefs((device / "prefs.sqlite").string()));
    engine::SecureStore::Use(engine::CreateSystemSecureStore((device / "secure" / "credentials").string()));
    engine::LocalizationManager::LoadFromResources("localization/");
    engine::LocalizationManager::SetCurrentLanguage("English");
    scenes.Register();
  }
  ~GameFlowTest() override { engine::LocalizationManager::Clear(); }

  // The profile's coins as the service keeps them.
  int ServiceCoins() const {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((dataDir / "service.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT coins FROM profiles WHERE id = ?", -1, &statement, nullptr);
    const std::string id = Profile::Instance().ID();
    sqlite3_bind_text(statement, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    const int coins = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return coins;
  }

  static int EntryFee(SettingType setting) {
    for (const ConfigSetting& entry : *ConfigService::Instance().Config()->Settings) {
      if (entry.Setting == setting) return entry.EntryFee;
    }
    return -1;
  }

  static bool DialogOpen() {
    engine::UIPopup* popup = engine::UIPopup::Get(MessageBox::PopupName);
    return popup && popup->IsVisible();
  }

  static bool Up(engine::Behaviour* screen) {
    auto* view = screen ? screen->GetComponent<engine::UIView>() : nullptr;
    return view && screen->gameObject().activeInHierarchy() && view->IsVisible();
  }

  // Every time the ball rests with a shot to play, it is moved before the cup, on open level
  // ground with nothing between it and the cup; the driver aims at the cup from there, through
  // the HUD.
  void PlaceBallBeforeTheCup(GameController& controller, ShotInputDriver& driver) {
    Player& you = *controller.You();
    const float radius = you.BallPhysics->Radius();
    const engine::Vector3 cup = controller.CurrentCourse()->CurrentLevel().finishTriggers[0]->transform().position();
    engine::Vector3 toBall = you.BallPhysics->Rigidbody()->position() - cup;
    toBall.y = 0;
    if (glm::length(toBall) < ApproachDistance * 1.5f) return;
    auto groundAt = [](const engine::Vector3& p) -> std::optional<engine::Vector3> {
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(p + engine::Vector3(0, 5, 0), {0, -1, 0}, hit, 20, Scenery,
                                    engine::QueryTriggerInteraction::Ignore)) {
        return std::nullopt;
      }
      return hit.point;
    };
    for (int i = 0; i < 16; ++i) {
      const float angle = engine::Mathf::PI * 2 * static_cast<float>(i) / 16;
      const engine::Vector3 direction(std::sin(angle), 0, std::cos(angle));
      const auto spot = groundAt(cup + direction * ApproachDistance);
      const auto halfway = groundAt(cup + direction * (ApproachDistance / 2));
      if (!spot || !halfway || std::abs(spot->y - halfway->y) > MaxSlope * ApproachDistance / 2) continue;
      const engine::Vector3 ball = *spot + engine::Vector3(0, radius, 0);
      engine::RaycastHit blocked;
      // Up to the cup's rim: the cup itself is not in the way.
      if (engine::Physics::Raycast(ball, -direction, blocked, ApproachDistance / 2, Scenery,
                                   engine::QueryTriggerInteraction::Ignore)) {
        continue;
      }
      you.SetPosition(ball);
      driver.planner = ShotInputDriver::AimAt(cup);
      return;
    }
    FAIL() << "no open ground before the cup of " << controller.CurrentCourse()->CurrentLevelName();
  }

  // The driver plays the holes through the scene's HUD until `done` holds, all three of them.
  void PlayTheHoles(const std::function<bool()>& done) {
    GameController* controller = GameScenes::Controller();
    int holesPlayed = 0;
    ShotInputDriver* driver = nullptr;
    ASSERT_TRUE(runner.RunUntil(
        [&] {
          if (done()) return true;
          if (controller->State() != GameState::InProgress) return false;
          UIGBController* hud = UIGBController::DoesInstanceExist();
          if (!driver && hud) {
            driver = hud->gameObject().AddComponent<ShotInputDriver>();
            driver->hud = hud;
          }
          if (driver && !driver->Busy() && !controller->You()->BallPhysics->IsMoving()) {
            PlaceBallBeforeTheCup(*controller, *driver);
          }
          holesPlayed = controller->CurrentCourse()->CurrentLevelIndex() + 1;
          return false;
        },
        60 * 60 * 5));
    ASSERT_NE(driver, nullptr) << "the course scene has the HUD the driver plays through";
    EXPECT_EQ(holesPlayed, GameController::CourseLevelsCount);
    EXPECT_EQ(driver->ShotsReleased(), controller->YouData()->TotalTurns());
  }

  // A first start up to the main menu: the consent waits and nothing is asked of the service
  // until it is given; the menu shows the service's balance.
  void SignInToTheMenu() {
    engine::SceneManager::LoadScene(InitScene::Name);
    runner.Frame();
    Init* init = nullptr;
    for (Init* found : engine::FindObjectsOfType<Init>()) init = found;
    ASSERT_NE(init, nullptr);
    runner.Advance(4);
    EXPECT_TRUE(init->splashScreen->LogoShowed);
    ASSERT_FALSE(init->loginStarted());
    EXPECT_TRUE(Profile::Instance().ID().empty());
    Tap(init->gdprController->startButton->gameObject());
    EXPECT_EQ(engine::Prefs::GetInt(GDPR_Controller::GDPR_PassedKey), 1);
    ASSERT_TRUE(RunUntil([] { return MainMenuScene::Current() != nullptr; }));
    for (SplashScreenController* found : engine::FindObjectsOfType<SplashScreenController>()) splash = found;
    ASSERT_TRUE(runner.RunUntil([&] { return !splash->IsCovering(); }, 60));
    runner.Advance(2);
    EXPECT_FALSE(Profile::Instance().ID().empty());
    signedInCoins = ServiceCoins();
    EXPECT_EQ(Profile::Instance().Coins, signedInCoins);
    EXPECT_EQ(MainMenuScene::Current()->menu.topBar->CoinsText->text, std::to_string(signedInCoins));
    EXPECT_FALSE(DialogOpen());
  }

  // The mode's button, the setting's card, matchmaking with five opponents, the course scene.
  void StartCourseFromTheMenu(GameMode mode, SettingType setting) {
    MainMenuScene* menu = MainMenuScene::Current();
    Tap((mode == GameMode::Race ? menu->menu.raceButton : menu->menu.classicButton)->gameObject());
    ChooseLevelView* choice = menu->CourseChoice(mode);
    ASSERT_TRUE(runner.RunUntil([&] { return Up(choice); }, 60));
    EXPECT_EQ(menu->navigation->activeNode(), mode == GameMode::Race ? MainMenuNavigation::ChooseLevelRace
                                                                     : MainMenuNavigation::ChooseLevelClassic);
    runner.Advance(0.5);
    const auto index = static_cast<int>(setting);
    // A side card comes to the centre with the first tap, the centred one starts.
    for (int tap = 0; tap < 2 && !Up(menu->Matchmaking(mode)); ++tap) {
      Tap(choice->scrollView->cells().at(static_cast<size_t>(index))->LevelButton()->gameObject());
      runner.Advance(0.5);
    }
    MatchmakingView* matchmaking = menu->Matchmaking(mode);
    ASSERT_TRUE(runner.RunUntil([&] { return Up(matchmaking); }, 60));
    ASSERT_TRUE(runner.RunUntil([&] { return !matchmaking->rows.back()->IsSearching(); }, 60 * 8));
    EXPECT_EQ(matchmaking->rows[0]->PlayerName(), "You");
    std::vector<std::string> opponents;
    for (size_t row = 1; row < matchmaking->rows.size(); ++row) {
      opponents.push_back(matchmaking->rows[row]->PlayerName());
      EXPECT_FALSE(opponents.back().empty());
    }
    GameController* controller = GameScenes::Controller();
    EXPECT_EQ(controller->EnemyNames(), opponents);
    ASSERT_TRUE(RunUntil([&] { return CourseSceneView::Current() != nullptr; }));
    EXPECT_EQ(controller->CurrentMode(), mode);
    EXPECT_EQ(controller->CurrentCourse()->GetSettingType(), setting);
  }

  // Back in the menu, uncovered, with the service's balance on the top bar.
  void ExpectTheMenuWithTheServicesBalance() {
    ASSERT_TRUE(RunUntil([] { return MainMenuScene::Current() != nullptr; }));
    ASSERT_TRUE(runner.RunUntil([&] { return !splash->IsCovering(); }, 120));
    MainMenuScene* menu = MainMenuScene::Current();
    EXPECT_EQ(menu->navigation->activeNode(), MainMenuNavigation::Home);
    // The service's answer may land after the menu is up; the top bar then counts to it.
    EXPECT_TRUE(runner.RunUntil(
        [&] { return menu->menu.topBar->CoinsText->text == std::to_string(ServiceCoins()); }, 60 * 5))
        << menu->menu.topBar->CoinsText->text << " shown, " << ServiceCoins() << " on the service";
    EXPECT_EQ(GameScenes::Controller()->State(), GameState::None);
    EXPECT_FALSE(DialogOpen());
  }

  GameScenes scenes{engine::CreateRewardedAdsSdk()};
  SplashScreenController* splash = nullptr;
  int signedInCoins = 0;
};

TEST_P(GameFlowTest, FromTheFirstStartThroughAMatchToTheResultsAndBackToTheMenu) {
  const GameMode mode = GetParam();
  constexpr SettingType Setting = SettingType::GreenPark;
  ASSERT_NO_FATAL_FAILURE(SignInToTheMenu());
  ASSERT_NO_FATAL_FAILURE(StartCourseFromTheMenu(mode, Setting));
  GameController* controller = GameScenes::Controller();
  ASSERT_TRUE(RunUntil([&] { return Profile::Instance().Coins == signedInCoins - EntryFee(Setting); }));
  EXPECT_EQ(ServiceCoins(), signedInCoins - EntryFee(Setting)) << "the entry fee is taken";

  WinLoseView* results = CourseSceneView::Current()->winLoseView;
  ASSERT_NO_FATAL_FAILURE(PlayTheHoles([&] { return results->gameObject().activeInHierarchy(); }));

  // The results: the place, the prize flying into the bar, the bar counting to the service's balance.
  int arrived = 0;
  const auto flight = results->reward->goldParticle->RewardArrived.Subscribe([&] { ++arrived; });
  ASSERT_TRUE(runner.RunUntil([&] { return results->BackButton()->gameObject().activeInHierarchy(); }, 60 * 15));
  const int place = controller->PlayerPlace();
  EXPECT_GE(place, 1);
  EXPECT_LE(place, 6);
  EXPECT_EQ(results->rows[static_cast<size_t>(place - 1)]->PlayerName(), "You");
  const int finalCoins = ServiceCoins();
  EXPECT_EQ(Profile::Instance().Coins, finalCoins);
  EXPECT_EQ(finalCoins, signedInCoins - EntryFee(Setting) + results->coinsReward());
  EXPECT_GT(results->coinsReward(), 0) << "a hole in one on every hole earns a prize";
  ASSERT_TRUE(runner.RunUntil([&] { return arrived == results->reward->goldCountAnimation; }, 60 * 3));
  ASSERT_TRUE(runner.RunUntil([&] { return results->topBar->CoinsText->text == std::to_string(finalCoins); }, 60 * 5));

  // Back to the menu, which shows the new balance.
  Tap(results->BackButton()->gameObject());
  ASSERT_NO_FATAL_FAILURE(ExpectTheMenuWithTheServicesBalance());
}

// Leaving from the pause popup: the match counts as left, the fee stays taken, the menu returns.
TEST_P(GameFlowTest, ThePauseButtonsFinishLeavesTheMatchForTheMenu) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheMenu());
  ASSERT_NO_FATAL_FAILURE(StartCourseFromTheMenu(GetParam(), SettingType::GreenPark));
  GameController* controller = GameScenes::Controller();
  ASSERT_TRUE(RunUntil([&] { return controller->State() == GameState::InProgress; }));
  Tap(CourseSceneView::Current()->pauseButton->gameObject());
  engine::UIPopup* pause = engine::UIPopup::Get(PauseMenu::PopupName);
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(runner.RunUntil([&] { return pause->IsVisible(); }, 60));
  Tap(pause->GetComponentInChildren<PauseMenu>(true)->finishButton->gameObject());
  ASSERT_NO_FATAL_FAILURE(ExpectTheMenuWithTheServicesBalance());
  EXPECT_EQ(Profile::Instance().Coins, signedInCoins - EntryFee(SettingType::GreenPark));
}

// The service goes down in the middle of a match and comes back with its data: the fee it took
// stays taken, the finish waits behind the network dialog and goes again after OK, and the prize
// it then grants is the one the results show.
TEST_P(GameFlowTest, AServiceThatGoesDownInTheMiddleOfAMatchGetsTheFinishAfterOkOnceItIsBack) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheMenu());
  ASSERT_NO_FATAL_FAILURE(StartCourseFromTheMenu(GetParam(), SettingType::GreenPark));
  GameController* controller = GameScenes::Controller();
  const int afterFee = signedInCoins - EntryFee(SettingType::GreenPark);
  ASSERT_TRUE(RunUntil([&] { return Profile::Instance().Coins == afterFee; }));
  ASSERT_TRUE(RunUntil([&] { return controller->State() == GameState::InProgress; }));
  const int port = service->Port();
  service.reset();

  WinLoseView* results = CourseSceneView::Current()->winLoseView;
  ASSERT_NO_FATAL_FAILURE(PlayTheHoles([] { return DialogOpen(); }));
  MessageBox* box = engine::UIPopup::Get(MessageBox::PopupName)->GetComponentInChildren<MessageBox>(true);
  EXPECT_TRUE(box->messageText->text.starts_with("Network error (")) << box->messageText->text;
  runner.Advance(1);
  EXPECT_FALSE(results->gameObject().activeInHierarchy()) << "the results wait for the service's answer";

  service::ServiceOptions options;
  options.dataDir = dataDir;
  options.clock = clock;
  options.port = port;
  service = std::make_unique<service::Service>(options);
  service->Start();
  EXPECT_EQ(ServiceCoins(), afterFee) << "the fee the service acknowledged is kept";
  box->okBtn->ExecuteClick();
  ASSERT_TRUE(runner.RunUntil([&] { return results->BackButton()->gameObject().activeInHierarchy(); }, 60 * 15));
  EXPECT_FALSE(DialogOpen());
  EXPECT_GT(results->coinsReward(), 0);
  EXPECT_EQ(ServiceCoins(), afterFee + results->coinsReward()) << "granted once";
  EXPECT_EQ(Profile::Instance().Coins, ServiceCoins());
  Tap(results->BackButton()->gameObject());
  ASSERT_NO_FATAL_FAILURE(ExpectTheMenuWithTheServicesBalance());
}

INSTANTIATE_TEST_SUITE_P(Modes, GameFlowTest, ::testing::Values(GameMode::Classic, GameMode::Race),
                         [](const auto& info) { return CommonUtils::GetName(info.param); });

}  // namespace
}  // namespace golf

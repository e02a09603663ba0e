#pragma once
// Plays matches the way a player does, through the real screens: on the main menu it presses the
// mode's button, taps the setting's card in the course choice until matchmaking starts, lets the
// test input driver play every hole with the bot golfer's shots, reads the results and presses back. Each match ends with a
// result line. Without a mode or a setting it takes both modes and every setting in turn,
// skipping what the balance cannot pay; it stops when nothing is affordable.
#include <functional>
#include <optional>
#include <string>

#include "common/game_mode.h"
#include "common/setting_type.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "match/view/shot_input_driver.h"

namespace golf {

class GameController;
class MainMenuScene;

struct AutoplayResult {
  int match = 0;  // 1-based
  GameMode mode = GameMode::Classic;
  SettingType setting = SettingType::GreenPark;
  int place = 0;
  int strokes = 0;
  float time = 0;
  int coinsWon = 0;
  int cupsWon = 0;
  int balance = 0;  // the profile's coins once the results are shown

  // "Match 1: Classic GreenPark: place 2, 7 strokes, 41.35 s, won 150 coins and 7 cups, balance 1050 coins"
  std::string Line() const;
};

class Autoplay : public engine::Behaviour {
 public:
  // Seconds between two presses, so each screen's animations are under way before the next one.
  static constexpr float PressInterval = 0.5f;

  // Where a look at one screen stops the way: the course choice up, matchmaking up, the first
  // hole ready for a shot, the results complete (back not pressed).
  enum class Stage { CourseChoice, Matchmaking, Hole, Results };

  int matches = 1;
  std::optional<Stage> stopAt;
  std::optional<GameMode> mode;
  std::optional<SettingType> setting;
  // The shots of the course just loaded; the bot golfer's when unset.
  std::function<ShotInputDriver::ShotPlanner(GameController&)> planner;

  engine::Event<const AutoplayResult&> MatchPlayed;

  int Played() const { return played; }
  bool Done() const { return played >= matches || stopped || !failure.empty(); }
  bool Stopped() const { return stopped; }
  // Why the autoplay stopped early; empty while all is well.
  const std::string& Failure() const { return failure; }

  void Awake() override;
  void Update() override;

 private:
  enum class Phase { Menu, CourseChoice, Matchmaking, Match, Results, Returning };
  // The next mode and setting the balance can pay, in turn; none when nothing is affordable.
  std::optional<std::pair<GameMode, SettingType>> NextChoice();
  void PressMode(MainMenuScene& menu);
  void TapSettingCard(MainMenuScene& menu);
  void DriveMatch();
  void ReadResults();
  bool Wait();
  // True (and stopped) when the look ends at this stage.
  bool StopsAt(Stage stage);
  void Fail(std::string why);

  Phase phase = Phase::Menu;
  int played = 0;
  size_t turn = 0;
  GameMode currentMode = GameMode::Classic;
  SettingType currentSetting = SettingType::GreenPark;
  float waitLeft = 0;
  bool stopped = false;
  std::string failure;
};

}  // namespace golf

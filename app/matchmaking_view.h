#pragma once
// The field of the coming match: the player's row and five opponents. The search is staged:
// the rows slide in, a fixed wait passes, the course starts loading (held back), the opponents
// appear one by one with random names, and a second after the last one the course may open.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/game_mode.h"
#include "common/setting_type.h"
#include "economy/game_screen.h"
#include "engine/core/coroutine.h"
#include "engine/core/tween_sequence.h"

namespace engine {
class Image;
class Localize;
class Text;
class UIButton;
class UIView;
}  // namespace engine

namespace golf {

class GameController;
class MatchmakingPlayerRow;
struct LevelList;
struct PlayerAvatarList;

class MatchmakingView : public GameScreen {
 public:
  static constexpr int RowCount = 6;
  static constexpr float StartCourseDelay = 1.0f;  // after the last opponent appeared
  static constexpr const char* PlayerConnectSound = "Player_Connect";

  engine::UIButton* backButton = nullptr;
  engine::Transform* header = nullptr;
  engine::Image* headerSettingImage = nullptr;
  engine::Localize* headerSettingName = nullptr;
  engine::Image* descriptionBackground = nullptr;
  engine::Text* descriptionText = nullptr;
  const PlayerAvatarList* playerAvatarList = nullptr;
  std::array<MatchmakingPlayerRow*, RowCount> rows{};
  // What the screen starts and reads: the match controller and the course settings' pictures.
  GameController* gameController = nullptr;
  const LevelList* levelList = nullptr;

  float descriptionBackgroundMoveDuration = 0.8f;
  float descriptionTextFadeDuration = 0.5f;
  float descriptionTextFadeDelay = 0.4f;
  float headerMoveValue = 50;
  float headerMoveDuration = 0.15f;
  float playerAnimateDelay = 0.02f;
  float playerSearchDelay = 2.5f;
  float playerShowMinDelay = 0.025f;
  float playerShowMaxDelay = 0.5f;

  engine::UIButton* BackButton() const { return backButton; }
  const std::vector<MatchmakingPlayerRow*>& playerList() const { return players; }
  SettingType selectedSetting() const { return setting; }
  GameMode gameMode() const { return mode; }
  bool StartCoursePending() const { return startCourseSequence.IsActive(); }

  // Entry point; coins and cups are the results screen's.
  virtual void Show(SettingType setting, GameMode mode, int coins, int cups);
  // Setting, mode and header, without animations.
  void Init(SettingType setting, GameMode mode);
  void InitPlayerList();
  void ShowBackButton();
  void HideBackButton();
  virtual void InitNames();
  virtual void AnimatePlayerGrid(std::function<void()> onCompleteAnimation);
  virtual engine::Coroutine CoAnimatePlayerGrid(std::function<void()> onCompleteAnimation);
  virtual void OnClickBackButton();
  void Back() override { OnClickBackButton(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  engine::UIView& uiView();
  GameController& controller() const;
  void AnimateDescription();
  void AnimateHeader();
  void StartMatchmaking();
  void KillAnimations();

  std::vector<MatchmakingPlayerRow*> players;
  SettingType setting = SettingType::GreenPark;
  GameMode mode = GameMode::Classic;
  bool isNamesInited = false;
  engine::Sequence animateDescriptionSequence, animateHeaderSequence, startCourseSequence;

 private:
  engine::UIView* view_ = nullptr;
  float headerRestY = 0;
  bool headerRestKnown = false;
};

// The matchmaking screen of one mode: showing it makes that mode the match controller's.
class MatchmakingClassicView : public MatchmakingView {
 public:
  void OnEnable() override;
};

class MatchmakingRaceView : public MatchmakingView {
 public:
  void OnEnable() override;
};

}  // namespace golf

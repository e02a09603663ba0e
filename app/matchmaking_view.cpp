/*
 * Runs the matchmaking screen: it fills the header and rows, plays the entrance, acts out the
 * search and lets the course begin. Show drives this, and the coroutine it starts does the timed
 * part. Rows slide in, the back button goes away, the controller starts the course with scene
 * activation held back, opponents are revealed one by one, and after a last delay activation is
 * allowed. Opponent names are random picks from NameDatabase, passed to the controller so that the
 * match can use the same ones.
 */
#include "app/matchmaking_view.h"

#include <stdexcept>

#include "app/matchmaking_player_row.h"
#include "app/name_database.h"
#include "app/random_range.h"
#include "app/ui_tweens.h"
#include "common/common_utils.h"
#include "engine/audio/audio_controller.h"
#include "engine/core/log.h"
#include "engine/core/tween_shortcuts.h"
#include "engine/core/wait.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/navigation_graph.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_view.h"
#include "match/game_controller.h"
#include "match/player.h"
#include "model/level_list.h"
#include "model/localization_data.h"
#include "model/player_avatar_list.h"

namespace golf {

// Looks the view up once and caches it, searching inactive objects too; throws when there is none.
engine::UIView& MatchmakingView::uiView() {
  if (!view_) view_ = GetComponentInChildren<engine::UIView>(true);
  if (!view_) throw std::runtime_error("UIView component is not found!");
  return *view_;
}

GameController& MatchmakingView::controller() const {
  if (!gameController) throw std::logic_error("The matchmaking screen has no match controller");
  return *gameController;
}

void MatchmakingView::Awake() { uiView(); }

void MatchmakingView::Show(SettingType newSetting, GameMode newMode, int /*coins*/, int /*cups*/) {
  uiView().Show();
  // Init and InitPlayerList must come before the grid animation, which reads setting, mode and
  // players.
  Init(newSetting, newMode);
  InitPlayerList();
  AnimatePlayerGrid(nullptr);
  AnimateDescription();
  AnimateHeader();
  if (auto* graph = engine::NavigationGraph::Main()) {
    graph->GoToNode(newMode == GameMode::Race ? "MatchmakingRace" : "MatchmakingClassic");
  }
}

void MatchmakingView::Init(SettingType newSetting, GameMode newMode) {
  setting = newSetting;
  mode = newMode;
  // A setting without a picture keeps the header's own.
  if (headerSettingImage && levelList) {
    if (auto picture = levelList->GetSettingImage(setting)) headerSettingImage->sprite = std::move(picture);
  }
  if (headerSettingName) {
    headerSettingName->SetTerm(
        LocalizationData::TermOf(LocalizationData::SettingTerms, CommonUtils::GetCustomDescription(setting)));
  }
}

void MatchmakingView::InitPlayerList() {
  players.assign(rows.begin(), rows.end());
  InitNames();
}

void MatchmakingView::InitNames() {
  // Names and avatars are settled on the first call, so showing the same view again keeps the same
  // opponents.
  if (isNamesInited) return;
  isNamesInited = true;
  GameController& game = controller();
  const std::string you = game.You() ? game.You()->PlayerName()
                                     : engine::LocalizationManager::GetTranslation(GameController::YouTerm);
  std::vector<std::string> enemyNames;
  for (size_t i = 0; i < players.size(); ++i) {
    if (!players[i]) continue;
    if (i == 0) {
      players[i]->SetPlayerName(you);
    } else {
      // Collected in row order for the controller: with six rows set there are five entries, and
      // entry 0 is the name in row 1.
      enemyNames.push_back(NameDatabase::GetRandomName());
      players[i]->SetPlayerName(enemyNames.back());
    }
  }
  game.SetEnemyNames(enemyNames);
  if (!playerAvatarList) return;
  // Stops at the shorter list: with six rows and four avatars, rows 4 and 5 are given none.
  for (size_t i = 0; i < players.size() && i < playerAvatarList->List.size(); ++i) {
    if (players[i]) players[i]->SetAvatar(playerAvatarList->List[i].Avatar);
  }
}

void MatchmakingView::AnimatePlayerGrid(std::function<void()> onCompleteAnimation) {
  StartCoroutine(CoAnimatePlayerGrid(std::move(onCompleteAnimation)));
}

// The callback is taken by value so that the coroutine frame owns it across the waits; an empty
// one is allowed.
engine::Coroutine MatchmakingView::CoAnimatePlayerGrid(std::function<void()> onCompleteAnimation) {
  for (size_t i = 0; i < players.size(); ++i) {
    players[i]->SetStartState();
    if (i > 0) players[i]->SetSearchState(true);
  }
  co_await engine::WaitForEndOfFrame();
  for (MatchmakingPlayerRow* row : players) {
    row->SetStartPosition();
    co_await engine::WaitForEndOfFrame();
    row->AnimateMoving();
    co_await engine::WaitForSeconds(playerAnimateDelay);
  }
  co_await engine::WaitForSeconds(playerSearchDelay);
  // Removed before the course starts loading, so the button cannot be used to leave a match under
  // way.
  HideBackButton();
  controller().StartCourse(setting, mode);
  // Holds the loaded course back while the opponents are revealed; the callback in
  // StartMatchmaking releases it.
  controller().AllowSceneActivation = false;
  for (size_t i = 1; i < players.size(); ++i) {
    players[i]->SetSearchState(false);
    engine::AudioController::Play(PlayerConnectSound);
    co_await engine::WaitForSeconds(RandomRange(playerShowMinDelay, playerShowMaxDelay));
  }
  if (onCompleteAnimation) onCompleteAnimation();
  StartMatchmaking();
}

void MatchmakingView::StartMatchmaking() {
  // Replaces a pending countdown, so that a single release remains. The link ties the new sequence
  // to this object, which its callback captures.
  startCourseSequence.Kill();
  startCourseSequence = engine::Tweens::Sequence();
  startCourseSequence.SetLink(gameObject());
  startCourseSequence.AppendInterval(StartCourseDelay);
  startCourseSequence.AppendCallback([this] {
    engine::Debug::Log("StartCourse(" + CommonUtils::GetName(setting) + ")");
    controller().AllowSceneActivation = true;
  });
}

// The strip widens from x scale 0 to 1 while the text fades in after its own delay; both are
// inserted at set times, so they may overlap. Resetting scale and alpha first lets an interrupted
// run start over.
void MatchmakingView::AnimateDescription() {
  animateDescriptionSequence.Kill();
  animateDescriptionSequence = engine::Tweens::Sequence();
  animateDescriptionSequence.SetLink(gameObject()).SetEase(engine::Ease::OutCirc);
  if (descriptionBackground) {
    engine::Transform& t = descriptionBackground->transform();
    const engine::Vector3 s = t.localScale();
    t.SetLocalScale({0, s.y, s.z});
    animateDescriptionSequence.Insert(0, engine::DOScale(t, engine::Vector3(1, s.y, s.z), descriptionBackgroundMoveDuration));
  }
  if (descriptionText) {
    ui_tweens::SetAlpha(*descriptionText, 0);
    animateDescriptionSequence.Insert(descriptionTextFadeDelay,
                                      ui_tweens::FadeGraphic(*descriptionText, 1, descriptionTextFadeDuration));
  }
}

void MatchmakingView::AnimateHeader() {
  engine::Debug::Log("AnimateHeader");
  animateHeaderSequence.Kill();
  auto* rect = header ? header->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  // A show that interrupted the previous hop starts from the resting height again.
  if (!headerRestKnown) headerRestY = rect->anchoredPosition.y;
  // The height is recorded once. With a rest of -150, reading it again in the middle of a hop, say
  // at -140, would shift the resting place for later shows.
  headerRestKnown = true;
  rect->anchoredPosition.y = headerRestY;
  animateHeaderSequence = engine::Tweens::Sequence();
  animateHeaderSequence.SetLink(gameObject());
  animateHeaderSequence.Append(
      ui_tweens::MoveAnchoredY(*rect, headerRestY + headerMoveValue, headerMoveDuration).SetEase(engine::Ease::InOutSine));
  animateHeaderSequence.Append(ui_tweens::MoveAnchoredY(*rect, headerRestY, headerMoveDuration).SetEase(engine::Ease::InOutSine));
}

void MatchmakingView::ShowBackButton() {
  if (backButton) backButton->gameObject().SetActive(true);
}

void MatchmakingView::HideBackButton() {
  if (backButton) backButton->gameObject().SetActive(false);
}

void MatchmakingView::OnClickBackButton() {
  // No course has started loading yet: the button is gone before the search ends.
  startCourseSequence.Kill();
  auto* graph = engine::NavigationGraph::Main();
  // Falls back to hiding the screen when there is no graph or GoBack reports failure.
  if (!graph || !graph->GoBack()) Hide();
}

void MatchmakingView::OnEnable() {
  ShowBackButton();
  BindButton(backButton, [this] { OnClickBackButton(); });
}

void MatchmakingView::KillAnimations() {
  animateDescriptionSequence.Kill();
  animateHeaderSequence.Kill();
  // Also cancels a countdown still running, so its callback does not release the course after the
  // screen is disabled.
  startCourseSequence.Kill();
}

void MatchmakingView::OnDisable() {
  KillAnimations();
  GameScreen::OnDisable();
}

// Enabling the screen tells the controller its mode, as the race view does with its own, so
// gameController must be set beforehand.
void MatchmakingClassicView::OnEnable() {
  MatchmakingView::OnEnable();
  controller().SetCurrentMode(GameMode::Classic);
}

void MatchmakingRaceView::OnEnable() {
  MatchmakingView::OnEnable();
  controller().SetCurrentMode(GameMode::Race);
}

}  // namespace golf

#pragma once
// The bag: the Clubs tab (the chosen club of Green Park and Death Valley on top, one panel of
// club cards per course setting below) and the Balls tab (the chosen ball, trail and hole effect
// on top, the ball panel below). Choices live in the catalogue records while the bag is used;
// they reach the profile and the game service when the bag closes (the ball also when the game
// goes to the background).
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "economy/club_ball_tab.h"
#include "economy/game_screen.h"
#include "engine/core/coroutine.h"
#include "engine/core/disposable.h"
#include "engine/core/tween_sequence.h"
#include "model/ball_list.h"
#include "model/club_list.h"
#include "online/backend_delegates.h"

namespace golf {

class AnalyticsService;
class BallSkinView;
class BallTopSkinView;
class ClubSkinPanelView;
class ClubSkinView;
class ClubTopBar;
class ClubTopSkinView;

class ClubMenuView : public GameScreen {
 public:
  std::shared_ptr<ClubGroupList> clubGroupList;
  std::shared_ptr<BallGroupList> ballGroupList;
  std::shared_ptr<ClubList> clubList;
  std::shared_ptr<BallList> ballList;
  std::shared_ptr<TrailList> ballTrailList;
  std::shared_ptr<HoleEffectList> ballHoleEffectList;
  ClubTopBar* clubTopBar = nullptr;
  engine::Transform* topClubCategoryContainer = nullptr;
  engine::Transform* topBallCategoryContainer = nullptr;
  engine::Transform* categoryClubContainer = nullptr;
  engine::Transform* categoryBallContainer = nullptr;
  float moveSkinElementTime = 0.25f;
  // The failure dialogs of the selection calls.
  std::optional<BackendDelegates> backendCallbacks;
  // Where the club-changed and ball-changed events go; none sends nothing.
  AnalyticsService* analytics = nullptr;

  // Once, when the main menu is built: fills both tabs and shows the Clubs tab.
  void Init();
  // The main menu's ways into the bag.
  void SetActiveClubsFromMainMenu();
  void SetActiveBallsFromMainMenu();

  ClubBallTab currentTab() const { return tab; }
  bool IsPanelMoving() const { return moveSequence.IsActive(); }
  const std::vector<ClubTopSkinView*>& topClubSkinElements() const { return topClubCards; }
  const std::vector<BallTopSkinView*>& topBallSkinElements() const { return topBallCards; }
  ClubSkinPanelView* skinClubElement(SettingType setting) const;
  ClubSkinPanelView* skinBallElement(BallSection section) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void FillTopClubSkins();
  void FillClubSkins();
  void FillSkinByClubId(SettingType setting);
  void FillTopBallSkins();
  void FillBallSkins();
  void FillSkinByBallId(BallSection section);
  void UpdateClubSkins();
  void UpdateBallSkins();

  void OnClubSkinChanged(ClubSkinView& card, ClubData& club);
  void OnBallSkinChanged(BallSkinView& card, BallBasicData& item);
  void OnCompleteUpgrade(ClubData& club, int cardRemains);

  void ApplyProfileSelections();
  void CheckAndUpdateClubs();
  void CheckAndUpdateBall();

  void OnTabChanged(ClubBallTab newTab);
  engine::Coroutine SwitchTabAtEndOfFrame(ClubBallTab newTab);
  void SwitchToClub(bool isClub);
  void MoveClubPanelToTop(int indexPanel, engine::GameObject* fakeResizer);
  engine::GameObject* InitFakeResizer(engine::Transform* container);
  void DestroyFakeResizers();

  ClubData* ChosenClub(SettingType setting) const;
  BallBasicData* ChosenItem(BallSection section) const;
  engine::CompositeDisposable& ClubTapGroup(SettingType setting);
  engine::CompositeDisposable& BallTapGroup(BallSection section);

  bool initialized = false;
  ClubBallTab tab = ClubBallTab::Clubs;
  std::vector<ClubTopSkinView*> topClubCards;
  std::vector<BallTopSkinView*> topBallCards;
  std::map<int, ClubSkinPanelView*> skinClubElements;  // by course setting value
  std::map<int, ClubSkinPanelView*> skinBallElements;  // by ball section value
  std::vector<BallBasicData*> ballFullList;            // balls, then trails, then hole effects
  engine::ObjectPtr<engine::GameObject> fakeResizerClub;
  engine::ObjectPtr<engine::GameObject> fakeResizerBall;
  engine::Sequence moveSequence;

  std::map<int, engine::CompositeDisposable> categoryClubClickSubscriber;
  std::map<int, engine::CompositeDisposable> categoryBallClickSubscriber;
  engine::CompositeDisposable skinMenuClubChooseSubscriber;
  engine::CompositeDisposable skinMenuBallChooseSubscriber;
  engine::CompositeDisposable clubUpgradeSubscriber;
  engine::Subscription tabChangedSubscription;
};

}  // namespace golf

/*
 * Runs the bag screen: the tabs, the top row of chosen items and the panels of cards below it. The
 * shared club and ball lists hold the state; choosing a card changes IsActive there, and the cards
 * are then refilled from the lists. Init has to run before enabling the screen has an effect.
 * Enabling then copies the profile's choices into the lists, and disabling writes changed choices
 * back to the profile and tells the service. A tap on an unlocked top card slides the matching
 * panel to the top.
 */
#include "economy/club_menu_view.h"

#include <stdexcept>

#include "common/common_utils.h"
#include "economy/analytics_service.h"
#include "economy/ball_skin_view.h"
#include "economy/ball_top_skin_view.h"
#include "economy/club_progress.h"
#include "economy/club_skin_panel_view.h"
#include "economy/club_skin_view.h"
#include "economy/club_top_bar.h"
#include "economy/club_top_skin_view.h"
#include "economy/club_upgrade_button.h"
#include "economy/collection_instantiator.h"
#include "engine/audio/audio_controller.h"
#include "engine/core/tween.h"
#include "engine/core/wait.h"
#include "engine/ui/layout.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "model/localization_data.h"
#include "model/profile.h"
#include "online/backend.h"

namespace golf {
namespace {

constexpr SettingType ClubSettings[] = {SettingType::GreenPark, SettingType::DeathValley, SettingType::Winterland};
// The settings whose chosen club the top row shows and the profile keeps.
constexpr SettingType ChosenClubSettings[] = {SettingType::GreenPark, SettingType::DeathValley};
constexpr BallSection Sections[] = {BallSection::Balls, BallSection::Trails, BallSection::HoleEffects};

// The value serves both as the key of the panel maps and as the position in the group list, so the
// groups have to stand in enumerator order for BackgroundAt to find the right one.
int IndexOf(SettingType setting) { return static_cast<int>(setting); }
// The enumerator name: the profile's and the service's key of the setting.
std::string NameOf(SettingType setting) {
  for (const auto& entry : EnumTraits<SettingType>::entries) {
    if (entry.value == setting) return std::string(entry.name);
  }
  return {};
}
int IndexOf(BallSection section) { return static_cast<int>(section); }

template <class Group>
std::shared_ptr<engine::Sprite> BackgroundAt(const std::shared_ptr<Group>& groups, int index) {
  if (!groups || index < 0 || index >= static_cast<int>(groups->List.size())) return nullptr;
  return groups->List[static_cast<size_t>(index)].BackgroundSprite;
}

void SetTerm(engine::Localize* label, const std::string& term) {
  if (label) label->SetTerm(term);
}

}  // namespace

void ClubMenuView::Init() {
  // ballFullList holds pointers into the three lists, in the order balls, trails, hole effects.
  // Adding or removing items there after Init would leave those pointers stale.
  ballFullList.clear();
  auto addAll = [this](auto& list) {
    if (!list) return;
    for (auto& item : list->List) ballFullList.push_back(&item);
  };
  addAll(ballList);
  addAll(ballTrailList);
  addAll(ballHoleEffectList);

  FillTopClubSkins();
  FillClubSkins();
  FillTopBallSkins();
  FillBallSkins();
  // From here on OnEnable and OnDisable do their work. The spacer is added after the fills,
  // because a fill binds the children of its container.
  initialized = true;
  fakeResizerClub = InitFakeResizer(categoryClubContainer);
  SwitchToClub(true);
}

ClubSkinPanelView* ClubMenuView::skinClubElement(SettingType setting) const {
  auto it = skinClubElements.find(IndexOf(setting));
  return it == skinClubElements.end() ? nullptr : it->second;
}

ClubSkinPanelView* ClubMenuView::skinBallElement(BallSection section) const {
  auto it = skinBallElements.find(IndexOf(section));
  return it == skinBallElements.end() ? nullptr : it->second;
}

ClubData* ClubMenuView::ChosenClub(SettingType setting) const {
  if (!clubList) return nullptr;
  // The first active club of the setting counts; null means that none is chosen, and callers skip
  // the setting.
  for (ClubData& club : clubList->List) {
    if (club.LevelSetting == setting && club.IsActive) return &club;
  }
  return nullptr;
}

BallBasicData* ClubMenuView::ChosenItem(BallSection section) const {
  for (BallBasicData* item : ballFullList) {
    if (item->BallSection == section && item->IsActive) return item;
  }
  return nullptr;
}

engine::CompositeDisposable& ClubMenuView::ClubTapGroup(SettingType setting) {
  // The lookup creates the group on first use. With one group per setting, refilling one panel
  // drops its own tap handlers and leaves those of the other panels alone.
  return categoryClubClickSubscriber[IndexOf(setting)];
}

engine::CompositeDisposable& ClubMenuView::BallTapGroup(BallSection section) {
  return categoryBallClickSubscriber[IndexOf(section)];
}

// --- Clubs ---

void ClubMenuView::FillTopClubSkins() {
  // Old handlers go before cards are bound again, or one tap would run several times. The upgrade
  // handlers of the panel cards are dropped here too, while FillSkinByClubId just adds to them, so
  // the top row has to be refilled before the panels.
  skinMenuClubChooseSubscriber.Clear();
  clubUpgradeSubscriber.Clear();
  if (!topClubCategoryContainer) return;
  std::vector<ClubData*> chosen;
  for (SettingType setting : ChosenClubSettings) {
    if (ClubData* club = ChosenClub(setting)) chosen.push_back(club);
  }
  topClubCards = CollectionInstantiator::Update<ClubTopSkinView, ClubData*>(
      *topClubCategoryContainer, chosen, [this](ClubTopSkinView& cardView, ClubData* const& club){
        ClubTopSkinView* card = &cardView;
        card->SetName(club->Name);
        SetTerm(card->groupName,
                LocalizationData::TermOf(LocalizationData::SettingTerms, CommonUtils::GetCustomDescription(club->LevelSetting)));
        card->SetProductSprite(club->Icon);
        card->SetBackgroundSprite(BackgroundAt(clubGroupList, IndexOf(club->LevelSetting)));
        if (ClubProgress* progress = card->clubProgress()) {
          progress->SetLevel(club->Level);
          progress->SetCards(club->Cards, true, false);
        }
        const int panel = IndexOf(club->LevelSetting);
        if (card->uiButton) {
          // The panel index is captured by value, but fakeResizerClub is read at the tap, since a
          // tab switch replaces the spacer.
          skinMenuClubChooseSubscriber.Add(card->uiButton->OnClick.Subscribe(
              [this, panel] { MoveClubPanelToTop(panel, fakeResizerClub.get()); }));
        }
      });
}

void ClubMenuView::FillClubSkins() {
  if (!categoryClubContainer || !clubGroupList) return;
  std::vector<ClubGroupData*> groups;
  for (ClubGroupData& group : clubGroupList->List) groups.push_back(&group);
  CollectionInstantiator::Update<ClubSkinPanelView, ClubGroupData*>(
      *categoryClubContainer, groups, [this](ClubSkinPanelView& panelView, ClubGroupData* const& group){
        ClubSkinPanelView* panel = &panelView;
        SetTerm(panel->title, LocalizationData::TermOf(LocalizationData::SettingTerms, group->Name));
        // Stored before the cards are filled, because FillSkinByClubId looks the panel up here.
        skinClubElements[IndexOf(group->LevelSetting)] = panel;
        FillSkinByClubId(group->LevelSetting);
      });
}

void ClubMenuView::FillSkinByClubId(SettingType setting) {
  engine::CompositeDisposable& taps = ClubTapGroup(setting);
  taps.Clear();
  ClubSkinPanelView* panel = skinClubElement(setting);
  if (!panel || !panel->skinClubContainer || !clubList) return;
  std::vector<ClubData*> clubs;
  for (ClubData& club : clubList->List) {
    if (club.LevelSetting == setting) clubs.push_back(&club);
  }
  CollectionInstantiator::Update<ClubSkinView, ClubData*>(
      *panel->skinClubContainer, clubs, [this, &taps](ClubSkinView& cardView, ClubData* const& clubRef){
        ClubSkinView* card = &cardView;
        // clubRef refers into the local vector, which is gone by the time of a tap, so the
        // handlers capture this copy of the pointer; the club itself lives in clubList.
        ClubData* club = clubRef;
        card->Init();
        card->SetName(club->Name);
        card->SetProductSprite(club->Icon);
        card->SetBackgroundSprite(BackgroundAt(clubGroupList, IndexOf(club->LevelSetting)));
        card->SetLocked(club->IsLocked);
        card->SetSelected(club->IsActive);
        if (ClubProgress* progress = card->clubProgress()) {
          progress->UpdateProgress(club->IsLocked, !card->IsUpgrade());
          progress->SetLevel(club->Level);
          progress->SetCards(club->Cards, true, false);
        }
        card->InitCharacteristics();
        card->SetPowerValue(club->Power, false);
        card->SetAccuracyValue(club->Accuracy, false);
        card->SetGuidelineValue(club->Guideline, false);

        if (card->uiButton) {
          taps.Add(card->uiButton->OnClick.Subscribe([this, card, club] { OnClubSkinChanged(*card, *club); }));
        }
        if (card->upgradeButton && card->upgradeButton->upgradeUIButton) {
          // The tap goes to the card alone; level and card count change once the card raises
          // OnClubUpgraded with the cards that remain.
          taps.Add(card->upgradeButton->upgradeUIButton->OnClick.Subscribe([card] { card->UpgradeClub(); }));
        }
        clubUpgradeSubscriber.Add(
            card->OnClubUpgraded.Subscribe([this, club](int cardRemains) { OnCompleteUpgrade(*club, cardRemains); }));
      });
}

void ClubMenuView::UpdateClubSkins() {
  FillTopClubSkins();
  for (SettingType setting : ClubSettings) FillSkinByClubId(setting);
}

void ClubMenuView::OnClubSkinChanged(ClubSkinView& card, ClubData& club) {
  if (!card.IsLocked()) {
    // The choice is made per setting: a new club for GreenPark leaves the one for DeathValley
    // active. It stays in the list until OnDisable brings it to the profile.
    for (ClubData& other : clubList->List) {
      if (other.LevelSetting == club.LevelSetting) other.IsActive = false;
    }
    club.IsActive = true;
  }
  UpdateClubSkins();
  if (analytics) analytics->ClubChanged();
}

// The upgrade is the bag's own for now: no coins are taken and the service is not told.
void ClubMenuView::OnCompleteUpgrade(ClubData& club, int cardRemains) {
  club.Level += 1;
  club.Cards = cardRemains;
  UpdateClubSkins();
}

// --- Balls ---

void ClubMenuView::FillTopBallSkins() {
  skinMenuBallChooseSubscriber.Clear();
  if (!topBallCategoryContainer) return;
  std::vector<BallBasicData*> chosen;
  for (BallSection section : Sections) {
    if (BallBasicData* item = ChosenItem(section)) chosen.push_back(item);
  }
  topBallCards = CollectionInstantiator::Update<BallTopSkinView, BallBasicData*>(
      *topBallCategoryContainer, chosen, [this](BallTopSkinView& cardView, BallBasicData* const& item){
        BallTopSkinView* card = &cardView;
        card->SetName(item->Name);
        SetTerm(card->groupName, LocalizationData::TermOf(LocalizationData::BallSectionTerms,
                                                          CommonUtils::GetCustomDescription(item->BallSection)));
        card->SetProductSprite(item->Icon);
        card->SetBackgroundSprite(BackgroundAt(ballGroupList, IndexOf(item->BallSection)));
        // Trails and hole effects are shown but cannot be chosen yet.
        const bool isBall = item->BallSection == BallSection::Balls;
        card->SetLocked(!isBall);
        if (isBall && card->uiButton) {
          skinMenuBallChooseSubscriber.Add(card->uiButton->OnClick.Subscribe(
              [this] { MoveClubPanelToTop(IndexOf(BallSection::Balls), fakeResizerBall.get()); }));
        }
      });
}

void ClubMenuView::FillBallSkins() {
  if (!categoryBallContainer || !ballGroupList) return;
  std::vector<BallGroupData*> groups;
  for (BallGroupData& group : ballGroupList->List) {
    if (group.BallSection == BallSection::Balls) groups.push_back(&group);
  }
  CollectionInstantiator::Update<ClubSkinPanelView, BallGroupData*>(
      *categoryBallContainer, groups, [this](ClubSkinPanelView& panelView, BallGroupData* const& group){
        ClubSkinPanelView* panel = &panelView;
        SetTerm(panel->title, "MainMenu/Balls");
        skinBallElements[IndexOf(group->BallSection)] = panel;
      });
  FillSkinByBallId(BallSection::Balls);
}

void ClubMenuView::FillSkinByBallId(BallSection section) {
  // UpdateBallSkins goes through the three sections, and this check turns the calls for trails and
  // hole effects into no-ops; they have no panel.
  if (section != BallSection::Balls) return;
  engine::CompositeDisposable& taps = BallTapGroup(section);
  taps.Clear();
  ClubSkinPanelView* panel = skinBallElement(section);
  if (!panel || !panel->skinClubContainer) return;
  std::vector<BallBasicData*> items;
  for (BallBasicData* item : ballFullList) {
    if (item->BallSection == section) items.push_back(item);
  }
  CollectionInstantiator::Update<BallSkinView, BallBasicData*>(
      *panel->skinClubContainer, items, [this, &taps](BallSkinView& cardView, BallBasicData* const& itemRef){
        BallSkinView* card = &cardView;
        BallBasicData* item = itemRef;
        card->SetName(item->Name);
        card->SetProductSprite(item->Icon);
        card->SetBackgroundSprite(BackgroundAt(ballGroupList, 0));
        card->SetLocked(item->IsLocked);
        card->SetSelected(item->IsActive);
        if (card->uiButton) {
          taps.Add(card->uiButton->OnClick.Subscribe([this, card, item] { OnBallSkinChanged(*card, *item); }));
        }
      });
}

void ClubMenuView::UpdateBallSkins() {
  FillTopBallSkins();
  for (BallSection section : Sections) FillSkinByBallId(section);
}

void ClubMenuView::OnBallSkinChanged(BallSkinView& card, BallBasicData& item) {
  if (card.IsLocked()) return;
  for (BallBasicData* other : ballFullList) {
    if (other->BallSection == item.BallSection) other->IsActive = false;
  }
  item.IsActive = true;
  UpdateBallSkins();
}

// --- The profile and the service ---

void ClubMenuView::OnEnable() {
  // Before Init there are no filled cards to update. Afterwards the profile has the last word: the
  // choices it names replace those in the lists whenever the screen is enabled.
  if (!initialized) return;
  if (clubTopBar) {
    tabChangedSubscription = clubTopBar->TabChanged.Subscribe([this](ClubBallTab newTab) { OnTabChanged(newTab); });
  }
  ApplyProfileSelections();
}

void ClubMenuView::OnDisable() {
  GameScreen::OnDisable();
  if (!initialized) return;
  tabChangedSubscription.Dispose();
  // Taps do not touch the profile, so trying out several clubs in one visit sends the service just
  // the last choice.
  CheckAndUpdateClubs();
  CheckAndUpdateBall();
}

void ClubMenuView::OnApplicationPause(bool paused) {
  // The ball is saved on pause, the clubs wait for OnDisable. A bag that is not enabled has
  // nothing to add, as OnDisable has saved already.
  if (paused && initialized && isActiveAndEnabled()) CheckAndUpdateBall();
}

void ClubMenuView::OnDestroy() {
  moveSequence.Kill();
  tabChangedSubscription.Dispose();
}

void ClubMenuView::ApplyProfileSelections() {
  const Profile& profile = Profile::Instance();
  for (const auto& [settingName, clubName] : profile.SelectedClubs) {
    SettingType setting;
    try {
      setting = CommonUtils::ParseEnum<SettingType>(settingName);
    } catch (const std::invalid_argument&) {
      continue;  // a setting this build does not know
    }
    ClubData* named = nullptr;
    // Looking the club up comes before clearing the others, so a name that is not in the list
    // keeps the setting's present choice. If two clubs of the setting share the name, the later
    // one is taken.
    for (ClubData& club : clubList->List) {
      if (club.LevelSetting == setting && club.Name == clubName) named = &club;
    }
    if (!named) continue;
    for (ClubData& club : clubList->List) {
      if (club.LevelSetting == setting) club.IsActive = false;
    }
    named->IsActive = true;
  }
  UpdateClubSkins();

  if (profile.CurrentBall.empty()) return;
  BallBasicData* named = nullptr;
  for (BallBasicData* item : ballFullList) {
    if (item->BallSection == BallSection::Balls && item->Name == profile.CurrentBall) named = item;
  }
  if (!named) return;
  for (BallBasicData* item : ballFullList) {
    if (item->BallSection == BallSection::Balls) item->IsActive = false;
  }
  named->IsActive = true;
  UpdateBallSkins();
}

// Each chosen club is paired with its own setting, so a setting without a chosen club never
// shifts the next one's choice onto it.
void ClubMenuView::CheckAndUpdateClubs() {
  Profile& profile = Profile::Instance();
  for (SettingType setting : ChosenClubSettings) {
    const ClubData* club = ChosenClub(setting);
    if (!club) continue;
    const std::string settingName = NameOf(setting);
    auto entry = profile.SelectedClubs.find(settingName);
    // A missing or empty entry counts as a change, so a first visit stores the chosen club even if
    // nobody tapped a card.
    if (entry != profile.SelectedClubs.end() && !entry->second.empty() && entry->second == club->Name) continue;
    profile.SelectedClubs[settingName] = club->Name;
    profile.ProfileChanged();
    // The answer is not awaited: the profile already holds the new club when the request goes out.
    // Without delegates the change stays local.
    if (backendCallbacks) Backend::ChangeClub(*backendCallbacks, club->Name, settingName).Forget();
    if (analytics) analytics->ClubChanged();
  }
}

void ClubMenuView::CheckAndUpdateBall() {
  const BallBasicData* ball = ChosenItem(BallSection::Balls);
  Profile& profile = Profile::Instance();
  // With the same ball nothing is written or sent, so a pause followed by closing the bag reports
  // a change once.
  if (!ball || ball->Name == profile.CurrentBall) return;
  profile.CurrentBall = ball->Name;
  profile.ProfileChanged();
  if (backendCallbacks) Backend::ChangeBall(*backendCallbacks, ball->Name).Forget();
  if (analytics) analytics->BallChanged();
}

// --- Tabs and the panel move ---

void ClubMenuView::OnTabChanged(ClubBallTab newTab) {
  if (newTab == tab) return;
  tab = newTab;
  // The spacers leave their containers before the refill, which the coroutine below runs at the
  // end of the frame.
  DestroyFakeResizers();
  engine::AudioController::Play("Tap");
  StartCoroutine(SwitchTabAtEndOfFrame(newTab));
}

engine::Coroutine ClubMenuView::SwitchTabAtEndOfFrame(ClubBallTab newTab) {
  co_await engine::WaitForEndOfFrame();
  if (newTab == ClubBallTab::Balls) {
    // The cards are filled first and then shown, and the spacer follows last so that the fill does
    // not take it for a panel.
    FillTopBallSkins();
    FillBallSkins();
    SwitchToClub(false);
    fakeResizerBall = InitFakeResizer(categoryBallContainer);
  } else {
    FillTopClubSkins();
    FillClubSkins();
    SwitchToClub(true);
    fakeResizerClub = InitFakeResizer(categoryClubContainer);
  }
}

void ClubMenuView::SwitchToClub(bool isClub) {
  if (topClubCategoryContainer) topClubCategoryContainer->gameObject().SetActive(isClub);
  if (categoryClubContainer) categoryClubContainer->gameObject().SetActive(isClub);
  if (topBallCategoryContainer) topBallCategoryContainer->gameObject().SetActive(!isClub);
  if (categoryBallContainer) categoryBallContainer->gameObject().SetActive(!isClub);
}

void ClubMenuView::SetActiveClubsFromMainMenu() {
  // This way in switches at once rather than at the end of the frame and does not refill the cards
  // itself. Setting tab here keeps MoveClubPanelToTop in step, which picks its container by it.
  if (clubTopBar) clubTopBar->SetActiveClubs();
  tab = ClubBallTab::Clubs;
  DestroyFakeResizers();
  SwitchToClub(true);
  fakeResizerClub = InitFakeResizer(categoryClubContainer);
}

void ClubMenuView::SetActiveBallsFromMainMenu() {
  if (clubTopBar) clubTopBar->SetActiveBalls();
  tab = ClubBallTab::Balls;
  DestroyFakeResizers();
  SwitchToClub(false);
  fakeResizerBall = InitFakeResizer(categoryBallContainer);
}

engine::GameObject* ClubMenuView::InitFakeResizer(engine::Transform* container) {
  if (!container) return nullptr;
  engine::GameObject* resizer = engine::CreateUIObject("fakeResizer", container);
  auto* element = resizer->AddComponent<engine::LayoutElement>();
  element->minHeight = 0;
  // Inactive, the spacer takes no room in the list; MoveClubPanelToTop switches it on for the
  // length of a move.
  resizer->SetActive(false);
  return resizer;
}

void ClubMenuView::DestroyFakeResizers() {
  // A move cut short still ends with its panel on top and back in the layout.
  moveSequence.Kill(true);
  for (auto* resizer : {&fakeResizerClub, &fakeResizerBall}) {
    if (engine::GameObject* go = resizer->get()) {
      // Out of the container at once: the refill that follows binds the container's children.
      go->transform().SetParent(nullptr, false);
      engine::Destroy(go);
    }
    resizer->reset();
  }
}

// Slides a panel from its place to the top of the list while a spacer grows there and pushes the
// others down. With club panels of 262 and gaps of 12, the third one travels 2 * (262 + 12) = 548
// up. At the end the spacer is as tall as the panel, so putting the panel in its place and hiding
// the spacer leaves the others where they are. An unknown index or a missing container changes
// nothing.
void ClubMenuView::MoveClubPanelToTop(int indexPanel, engine::GameObject* fakeResizer) {
  const bool balls = tab == ClubBallTab::Balls;
  const auto& panels = balls ? skinBallElements : skinClubElements;
  engine::Transform* container = balls ? categoryBallContainer : categoryClubContainer;
  auto found = panels.find(indexPanel);
  if (found == panels.end() || !container) return;
  ClubSkinPanelView* moving = found->second;
  ClubSkinPanelView* first = nullptr;
  for (size_t i = 0; i < container->childCount() && !first; ++i) {
    engine::GameObject& child = container->GetChild(i)->gameObject();
    if (child.activeInHierarchy()) first = child.GetComponent<ClubSkinPanelView>();
  }
  // A tap during a running move is dropped; a second move would start from positions that are
  // still changing.
  if (!first || moving == first || moveSequence.IsActive()) return;

  auto* movingRect = moving->GetComponent<engine::RectTransform>();
  auto* firstRect = first->GetComponent<engine::RectTransform>();
  engine::LayoutElement* movingLayout = moving->layoutElement;
  if (!movingRect || !firstRect) return;
  // Out of the layout, the panel can be moved by the tween without the layout group setting it
  // back.
  if (movingLayout) movingLayout->ignoreLayout = true;
  const float panelHeight = movingRect->rect().height;

  // Guards the callback against a panel destroyed during the move; movingLayout sits on the same
  // object, so one check covers both.
  engine::ObjectPtr<ClubSkinPanelView> movingPanel(moving);
  moveSequence = engine::Tweens::Sequence();
  moveSequence.SetLink(gameObject());
  // The target position is read now, before the spacer below starts to push the first panel down.
  moveSequence.Append(engine::Tweens::To<float>([movingRect] { return movingRect->anchoredPosition.y; },
                                                [movingRect](float y) { movingRect->anchoredPosition.y = y; },
                                                firstRect->anchoredPosition.y, moveSkinElementTime));
  moveSequence.AppendCallback([movingPanel, movingLayout] {
    if (!movingPanel) return;
    movingPanel->transform().SetAsFirstSibling();
    if (movingLayout) movingLayout->ignoreLayout = false;
  });

  engine::LayoutElement* spacer = fakeResizer ? fakeResizer->GetComponent<engine::LayoutElement>() : nullptr;
  // Without a spacer the slide still runs, but the other panels jump to their places at its end.
  if (!spacer) return;
  engine::ObjectPtr<engine::GameObject> spacerObject(fakeResizer);
  fakeResizer->transform().SetAsFirstSibling();
  fakeResizer->SetActive(true);
  spacer->minHeight = 0;
  // Inserted at 0 to run alongside the slide with the same duration, not after it.
  moveSequence.Insert(0, engine::Tweens::To<float>([spacer] { return spacer->minHeight; },
                                                   [spacer](float h) { spacer->minHeight = h; }, panelHeight,
                                                   moveSkinElementTime)
                             .SetLink(*fakeResizer));
  // Appended after the callback that puts the panel back, so the spacer gives up its room last and
  // stays for the next move.
  moveSequence.AppendCallback([spacerObject] {
    if (spacerObject) spacerObject->SetActive(false);
  });
}

}  // namespace golf

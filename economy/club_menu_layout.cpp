/*
 * Assembles the bag screen in code from small builders: card parts go into cards, cards into
 * panels, and panels and top rows into the root that BuildClubMenu returns. Cards and panels are
 * built through prefab functions, and one instance is placed in each container as the template
 * that ClubMenuView later fills from its lists. Positions are offsets from anchors, so the heights
 * of the tab bar, top row, panels and cards depend on one another. The root stays inactive while
 * its tree is wired and is activated last.
 */
#include "economy/club_menu_layout.h"

#include <string>

#include "economy/ball_skin_view.h"
#include "economy/ball_top_skin_view.h"
#include "economy/club_characteristic.h"
#include "economy/club_menu_view.h"
#include "economy/club_progress.h"
#include "economy/club_skin_panel_view.h"
#include "economy/club_skin_view.h"
#include "economy/club_top_bar.h"
#include "economy/club_top_bar_button.h"
#include "economy/club_top_skin_view.h"
#include "economy/club_upgrade_button.h"
#include "economy/screen_parts.h"
#include "engine/core/prefab.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_view.h"

namespace golf {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;
using namespace screen_parts;

// Sizes that have to agree: a club panel of 262 less its 40 for the title and 8 at the bottom
// leaves 214, the exact height of a club card. A ball panel leaves 200 - 40 - 8 = 152 for cards of
// 150.
constexpr Vector2 ClubCardSize{156, 214};
constexpr Vector2 TopClubCardSize{300, 124};
constexpr Vector2 BallCardSize{128, 150};
constexpr Vector2 TopBallCardSize{220, 124};
constexpr float ClubPanelHeight = 262;
constexpr float BallPanelHeight = 200;
constexpr float PanelTitleHeight = 40;
constexpr float TabBarHeight = 64;
constexpr float TopRowHeight = 136;

// Objects are wired while inactive, so their components wake up complete.
GameObject* StartObject(const std::string& name, Transform* parent, Vector2 size) {
  // The caller has to activate the object again once its fields are set.
  GameObject* go = Box(name, parent, {0.5f, 0.5f}, size);
  go->SetActive(false);
  return go;
}

// The card's face: background (the tap target), name, icon. Returns the view's parts.
void BuildCardFace(GameObject& card, ClubSkinBasicView& view, float nameFromTop, float iconSize, float iconFromTop) {
  view.backgroundImage = Picture(card, "RoundedPanel", palette::Panel, true);
  view.uiButton = card.AddComponent<engine::UIButton>();
  GameObject* name = Rect("Name", &card.transform(), {0, 1}, {1, 1}, {6, -nameFromTop - 26}, {-6, -nameFromTop});
  view.nameText = Label(*name, 20, TextAnchor::MiddleCenter, palette::Text);
  // Placed by its centre, so half the size is added: on a club card 34 + 74 / 2 = 71 below the
  // top, which puts the icon between 34 and 108.
  GameObject* icon = Box("Icon", &card.transform(), {0.5f, 1}, {iconSize, iconSize}, {0, -iconFromTop - iconSize / 2});
  view.productIconImage = Picture(*icon, "Circle", engine::Color::White());
  view.productIconImage->preserveAspect = true;
}

GameObject* Outline(GameObject& card) {
  // Reaches 4 beyond the card on each side; the outlines of two neighbours still keep clear of
  // each other in a panel row, where the gap is 14.
  GameObject* outline = Rect("Checked", &card.transform(), {0, 0}, {1, 1}, {-4, -4}, {4, 4});
  Picture(*outline, "RoundedOutline", palette::Gold);
  outline->SetActive(false);
  return outline;
}

GameObject* LockOverlay(GameObject& card, float lockSize) {
  // The lock is a child of the shade, so switching the shade on or off is enough to change the
  // locked look. The shade is not a tap target; a locked card stops its taps through its button.
  GameObject* shade = Rect("Locked", &card.transform(), {0, 0}, {1, 1});
  Picture(*shade, "RoundedPanel", palette::Shade);
  GameObject* lock = Box("Lock", &shade->transform(), {0.5f, 0.5f}, {lockSize, lockSize});
  Picture(*lock, "Lock", palette::TextDim);
  shade->SetActive(false);
  return shade;
}

// Level badge and card bar on a strip of the card.
ClubProgress* BuildProgress(GameObject& strip) {
  auto* progress = strip.AddComponent<ClubProgress>();
  progress->progressBar = AtlasSprite("RoundedPanel");
  progress->progressBarFull = AtlasSprite("RoundedPanel");

  // The badge of 30 is centred at 15 and so ends at 30; the bar starts at 36, which leaves a gap
  // of 6. On a club card's strip of 136 the bar is 100 wide.
  GameObject* badge = Box("Level", &strip.transform(), {0, 0.5f}, {30, 30}, {15, 0});
  Picture(*badge, "Circle", palette::Accent);
  GameObject* levelText = Rect("LevelText", &badge->transform(), {0, 0}, {1, 1});
  progress->levelText = Label(*levelText, 17, TextAnchor::MiddleCenter, palette::Text, "1");

  GameObject* bar = Rect("Bar", &strip.transform(), {0, 0}, {1, 1}, {36, 2}, {0, -2});
  Picture(*bar, "RoundedPanel", palette::PanelDark);
  auto* slider = bar->AddComponent<engine::Slider>();
  // The slider serves as a gauge: it cannot be dragged, and the fill follows the value set in
  // code.
  slider->interactable = false;
  GameObject* fill = Rect("Fill", &bar->transform(), {0, 0}, {1, 1});
  progress->progressFill = Picture(*fill, "RoundedPanel", palette::Green);
  slider->fillRect = fill->GetComponent<engine::RectTransform>();
  progress->progressSlider = slider;
  GameObject* cards = Rect("Cards", &bar->transform(), {0, 0}, {1, 1});
  progress->cardsText = Label(*cards, 16, TextAnchor::MiddleCenter, palette::Text, "0/3");
  return progress;
}

ClubCharacteristic* BuildRating(Transform* panel, const std::string& name, const std::string& iconSprite, float y,
                                engine::Color color) {
  GameObject* row = Rect(name, panel, {0, 1}, {1, 1}, {0, y - 16}, {0, y});
  auto* bar = row->AddComponent<ClubCharacteristic>();
  GameObject* icon = Box("Icon", &row->transform(), {0, 0.5f}, {14, 14}, {8, 0});
  Picture(*icon, iconSprite, palette::TextDim);
  bar->scaleEmpty = AtlasSprite("Ring");
  bar->scaleFull = AtlasSprite("Circle");
  bar->scaleActive = AtlasSprite("Glow");
  // The addresses of the five fields in bar order: ClubCharacteristic::Init collects them in this
  // order and fills from the front, so a swapped pair would light up the wrong pip.
  engine::Image** pips[] = {&bar->progress1, &bar->progress2, &bar->progress3, &bar->progress4, &bar->progress5};
  for (int i = 0; i < ClubCharacteristic::progressCount; ++i) {
    // Centres lie 20 apart from 34 on, so the pips stand at 34, 54, 74, 94 and 114; the last ends
    // at 121, within the 144 of a club card's ratings panel. They start with the sprite of an
    // empty pip.
    GameObject* pip = Box("Pip" + std::to_string(i + 1), &row->transform(), {0, 0.5f}, {14, 14},
                          {34 + 20 * static_cast<float>(i), 0});
    *pips[i] = Picture(*pip, "Ring", color);
  }
  return bar;
}

ClubUpgradeButton* BuildUpgradeButton(GameObject& card) {
  // Spans 60 to 92 above the card's bottom and thus lies over the progress strip at 64 to 90.
  GameObject* holder = Rect("Upgrade", &card.transform(), {0, 0}, {1, 0}, {12, 60}, {-12, 92});
  auto* upgrade = holder->AddComponent<ClubUpgradeButton>();
  GameObject* button = Rect("UpgradeButton", &holder->transform(), {0, 0}, {1, 1});
  Picture(*button, "RoundedPanel", palette::Green, true);
  upgrade->upgradeUIButton = button->AddComponent<engine::UIButton>();
  upgrade->upgradeCanvasGroup = button->AddComponent<engine::CanvasGroup>();
  GameObject* gold = Box("Gold", &button->transform(), {0, 0.5f}, {22, 22}, {20, 0});
  upgrade->goldImage = Picture(*gold, "Coin", engine::Color::White());
  GameObject* price = Rect("Price", &button->transform(), {0, 0}, {1, 1}, {30, 0}, {0, 0});
  upgrade->upgradePriceText = Label(*price, 19, TextAnchor::MiddleCenter, palette::Text);
  upgrade->upgradeButton = button;
  // Just the inner button is hidden; the holder with its ClubUpgradeButton component is left
  // switched on.
  button->SetActive(false);
  return upgrade;
}

GameObject* BuildClubCard(Transform* parent) {
  GameObject* card = StartObject("ClubCard", parent, ClubCardSize);
  auto* view = card->AddComponent<ClubSkinView>();
  BuildCardFace(*card, *view, 6, 74, 34);
  GameObject* strip = Rect("Progress", &card->transform(), {0, 0}, {1, 0}, {10, 64}, {-10, 90});
  view->SetClubProgress(BuildProgress(*strip));
  GameObject* ratings = Rect("Ratings", &card->transform(), {0, 0}, {1, 0}, {6, 6}, {-6, 58});
  view->characteristicPanel = ratings;
  // Three rows of 16 at a step of 18 end at 52, which is the panel's height of 58 - 6.
  view->powerCharacteristic = BuildRating(&ratings->transform(), "Power", "Star", 0, palette::Gold);
  view->accuracyCharacteristic = BuildRating(&ratings->transform(), "Accuracy", "Flag", -18, palette::Accent);
  view->guidelineCharacteristic = BuildRating(&ratings->transform(), "Guideline", "ArrowRight", -36, palette::Green);
  view->upgradeButton = BuildUpgradeButton(*card);
  view->checkedImage = Outline(*card);
  view->lockedImage = LockOverlay(*card, 54);
  card->SetActive(true);
  return card;
}

GameObject* BuildTopClubCard(Transform* parent) {
  GameObject* card = StartObject("TopClubCard", parent, TopClubCardSize);
  auto* view = card->AddComponent<ClubTopSkinView>();
  view->backgroundImage = Picture(*card, "RoundedPanel", palette::Panel, true);
  view->uiButton = card->AddComponent<engine::UIButton>();
  // The icon takes 16 to 108 from the left edge; the texts and the progress strip begin at 118 and
  // so stay clear of it.
  GameObject* icon = Box("Icon", &card->transform(), {0, 0.5f}, {92, 92}, {62, 0});
  view->productIconImage = Picture(*icon, "Circle", engine::Color::White());
  GameObject* group = Rect("Group", &card->transform(), {0, 1}, {1, 1}, {118, -34}, {-10, -8});
  view->groupName = LocalizedLabel(*group, 18, TextAnchor::MiddleLeft, palette::TextDim);
  GameObject* name = Rect("Name", &card->transform(), {0, 1}, {1, 1}, {118, -66}, {-10, -36});
  view->nameText = Label(*name, 24, TextAnchor::MiddleLeft, palette::Text);
  GameObject* strip = Rect("Progress", &card->transform(), {0, 0}, {1, 0}, {118, 18}, {-14, 44});
  view->SetClubProgress(BuildProgress(*strip));
  GameObject* upgrade = Box("UpgradeMark", &card->transform(), {1, 1}, {30, 30}, {-18, -18});
  Picture(*upgrade, "Star", palette::Gold);
  upgrade->SetActive(false);
  view->upgradeImage = upgrade;
  card->SetActive(true);
  return card;
}

GameObject* BuildBallCard(Transform* parent) {
  GameObject* card = StartObject("BallCard", parent, BallCardSize);
  auto* view = card->AddComponent<BallSkinView>();
  BuildCardFace(*card, *view, 6, 80, 40);
  view->checkedImage = Outline(*card);
  view->lockedImage = LockOverlay(*card, 50);
  card->SetActive(true);
  return card;
}

GameObject* BuildTopBallCard(Transform* parent) {
  GameObject* card = StartObject("TopBallCard", parent, TopBallCardSize);
  auto* view = card->AddComponent<BallTopSkinView>();
  view->backgroundImage = Picture(*card, "RoundedPanel", palette::Panel, true);
  view->uiButton = card->AddComponent<engine::UIButton>();
  GameObject* group = Rect("Group", &card->transform(), {0, 1}, {1, 1}, {8, -30}, {-8, -6});
  view->groupName = LocalizedLabel(*group, 18, TextAnchor::MiddleCenter, palette::TextDim);
  // Centred 2 above the middle, the icon takes 32 to 88 from the top, between the group label
  // ending at 30 and the name starting at 94.
  GameObject* icon = Box("Icon", &card->transform(), {0.5f, 0.5f}, {56, 56}, {0, 2});
  view->productIconImage = Picture(*icon, "Circle", engine::Color::White());
  GameObject* name = Rect("Name", &card->transform(), {0, 0}, {1, 0}, {8, 6}, {-8, 30});
  view->nameText = Label(*name, 20, TextAnchor::MiddleCenter, palette::Text);
  view->lockedImage = LockOverlay(*card, 46);
  card->SetActive(true);
  return card;
}

const engine::PrefabRef& ClubCardPrefab() {
  // The static local makes the prefab on the first call and keeps it for the rest of the run, so
  // the reference returned here stays valid. The other prefab functions below work the same way.
  static const engine::PrefabRef prefab = engine::MakePrefab("ClubCard", BuildClubCard);
  return prefab;
}
const engine::PrefabRef& TopClubCardPrefab() {
  static const engine::PrefabRef prefab = engine::MakePrefab("TopClubCard", BuildTopClubCard);
  return prefab;
}
const engine::PrefabRef& BallCardPrefab() {
  static const engine::PrefabRef prefab = engine::MakePrefab("BallCard", BuildBallCard);
  return prefab;
}
const engine::PrefabRef& TopBallCardPrefab() {
  static const engine::PrefabRef prefab = engine::MakePrefab("TopBallCard", BuildTopBallCard);
  return prefab;
}

// A panel: title and a row of cards holding one template card.
GameObject* BuildPanel(Transform* parent, const std::string& name, float height, const engine::PrefabRef& card) {
  GameObject* go = engine::CreateUIObject(name, parent);
  go->SetActive(false);
  auto* panel = go->AddComponent<ClubSkinPanelView>();
  Picture(*go, "RoundedPanel", palette::PanelDark);
  panel->layoutElement = go->AddComponent<engine::LayoutElement>();
  // The list's layout takes the panel's height from this value; its cards do not stretch it.
  panel->layoutElement->preferredHeight = height;
  GameObject* title = Rect("Title", &go->transform(), {0, 1}, {1, 1}, {20, -PanelTitleHeight}, {-20, -6});
  panel->title = LocalizedLabel(*title, 24, TextAnchor::MiddleLeft, palette::Text);
  GameObject* cards = Rect("Cards", &go->transform(), {0, 0}, {1, 1}, {16, 8}, {-16, -PanelTitleHeight});
  auto* row = cards->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 14;
  row->childAlignment = TextAnchor::MiddleLeft;
  // The row places the cards but does not size them: they keep the width and height their builder
  // gave them.
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  panel->skinClubContainer = &cards->transform();
  engine::Instantiate(card, &cards->transform());
  go->SetActive(true);
  return go;
}

const engine::PrefabRef& ClubPanelPrefab() {
  static const engine::PrefabRef prefab = engine::MakePrefab(
      "ClubPanel", [](Transform* parent) { return BuildPanel(parent, "ClubPanel", ClubPanelHeight, ClubCardPrefab()); });
  return prefab;
}
const engine::PrefabRef& BallPanelPrefab() {
  static const engine::PrefabRef prefab = engine::MakePrefab(
      "BallPanel", [](Transform* parent) { return BuildPanel(parent, "BallPanel", BallPanelHeight, BallCardPrefab()); });
  return prefab;
}

ClubTopBarButton* BuildTabButton(Transform* parent, const std::string& name, const std::string& term, float x) {
  // Built without switching it off, unlike the cards: the root above is still inactive, so nothing
  // wakes yet. Two tabs of 230 centred at -122 and 122 leave a gap of 14 between them.
  GameObject* go = Box(name, parent, {0.5f, 0.5f}, {230, 50}, {x, 0});
  auto* tab = go->AddComponent<ClubTopBarButton>();
  // Invisible, but a tap target, which the two backgrounds below are not; it gives the button its
  // area.
  Picture(*go, "RoundedPanel", engine::Color::Clear(), true);
  go->AddComponent<engine::UIButton>()->punchOnClick = false;
  GameObject* active = Rect("Active", &go->transform(), {0, 0}, {1, 1});
  tab->backgroundActive = Picture(*active, "RoundedPanel", palette::Accent);
  GameObject* inactive = Rect("Inactive", &go->transform(), {0, 0}, {1, 1});
  tab->backgroundInactive = Picture(*inactive, "RoundedPanel", palette::PanelDark);
  GameObject* label = Rect("Label", &go->transform(), {0, 0}, {1, 1});
  LocalizedLabel(*label, 24, TextAnchor::MiddleCenter, palette::Text, term);
  tab->label = label->GetComponent<engine::Text>();
  return tab;
}

// A row of top cards centred in the top area, holding one template card.
Transform* BuildTopRow(Transform* parent, const std::string& name, const engine::PrefabRef& card) {
  // The row runs from 64 + 6 = 70 to 64 + 136 = 200 below the root's top, 130 high, so cards of
  // 124 fit with 3 to spare above and below. Both top rows get this same place; SwitchToClub shows
  // one at a time.
  GameObject* row = Rect(name, parent, {0, 1}, {1, 1}, {20, -TabBarHeight - TopRowHeight}, {-20, -TabBarHeight - 6});
  auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = 24;
  layout->childAlignment = TextAnchor::MiddleCenter;
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  engine::Instantiate(card, &row->transform());
  return &row->transform();
}

// The list of panels below the top row; what does not fit is clipped until a top card brings
// its panel up.
Transform* BuildPanelList(Transform* viewport, const std::string& name, const engine::PrefabRef& panel) {
  // The list's own height stays 2000, since its layout group sizes the children and not the list.
  // That holds seven club panels at full height: 7 * 262 + 6 * 12 = 1906.
  GameObject* list = Rect(name, viewport, {0, 1}, {1, 1}, {0, -2000}, {0, 0});
  auto& rt = *list->GetComponent<engine::RectTransform>();
  // The pivot moves to the top edge and the position back to 0, so the list hangs from the top of
  // the viewport and its overflow goes downwards.
  rt.pivot = {0.5f, 1};
  rt.anchoredPosition = {0, 0};
  auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = 12;
  // Panels are stretched to the list's width but keep their preferredHeight, so spare room stays
  // below the last one instead of being shared out.
  layout->childControlWidth = layout->childControlHeight = true;
  layout->childForceExpandWidth = true;
  layout->childForceExpandHeight = false;
  engine::Instantiate(panel, &list->transform());
  return &list->transform();
}

}  // namespace

ClubMenuView* BuildClubMenu(engine::Transform* parent, ClubMenuContent content) {
  GameObject* root = Rect("ClubMenu", parent, {0, 0}, {1, 1});
  // Keeps ClubMenuView and the other components asleep until the whole tree below is wired.
  root->SetActive(false);
  auto* view = root->AddComponent<engine::UIView>();
  view->ViewCategory = "MainMenu";
  view->ViewName = "ClubMenu";
  view->startHidden = true;
  Picture(*root, "White", palette::Backdrop, true);
  auto* bag = root->AddComponent<ClubMenuView>();
  bag->clubGroupList = std::move(content.clubGroupList);
  bag->ballGroupList = std::move(content.ballGroupList);
  bag->clubList = std::move(content.clubList);
  bag->ballList = std::move(content.ballList);
  bag->ballTrailList = std::move(content.ballTrailList);
  bag->ballHoleEffectList = std::move(content.ballHoleEffectList);
  bag->backendCallbacks = std::move(content.backendCallbacks);
  // A plain pointer: the service has to outlive the bag, which still reports to it from OnDisable.
  bag->analytics = content.analytics;

  GameObject* tabs = Rect("Tabs", &root->transform(), {0, 1}, {1, 1}, {0, -TabBarHeight}, {0, 0});
  auto* bar = tabs->AddComponent<ClubTopBar>();
  bar->buttonClubs = BuildTabButton(&tabs->transform(), "ClubsTab", "MainMenu/Clubs", -122);
  bar->buttonBalls = BuildTabButton(&tabs->transform(), "BallsTab", "MainMenu/Balls", 122);
  bar->buttonClubs->SetActiveButton(true);
  bar->buttonBalls->SetActiveButton(false);
  bag->clubTopBar = bar;

  bag->topClubCategoryContainer = BuildTopRow(&root->transform(), "TopClubs", TopClubCardPrefab());
  bag->topBallCategoryContainer = BuildTopRow(&root->transform(), "TopBalls", TopBallCardPrefab());

  GameObject* viewport =
      Rect("Panels", &root->transform(), {0, 0}, {1, 1}, {20, 10}, {-20, -TabBarHeight - TopRowHeight - 14});
  viewport->AddComponent<engine::RectMask2D>();
  bag->categoryClubContainer = BuildPanelList(&viewport->transform(), "ClubPanels", ClubPanelPrefab());
  bag->categoryBallContainer = BuildPanelList(&viewport->transform(), "BallPanels", BallPanelPrefab());

  // Even if this enables the bag at once, its OnEnable returns early because Init has not run yet.
  root->SetActive(true);
  return bag;
}

}  // namespace golf

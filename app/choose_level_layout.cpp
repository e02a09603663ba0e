/*
 * Assembles the course choice from the screen_parts helpers and wires the pieces into the public
 * pointers of the view and its carousel. The screen itself is built once, but its cards are not:
 * the carousel receives BuildCard as a template and calls it for each level when its data arrives.
 * The level list and the two views a tap can open come in through content and are only handed on.
 */
#include "app/choose_level_layout.h"

#include <string>

#include "app/choose_level_scroll_view.h"
#include "app/choose_level_scroll_view_cell.h"
#include "app/choose_level_view.h"
#include "economy/screen_parts.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/snap_carousel.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_view.h"

namespace golf {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;
using namespace screen_parts;

constexpr Vector2 CardSize{380, 470};
constexpr float CardSpacing = 420;
// Midway between the centred card's edge at 380 / 2 = 190 and its neighbour's edge. The neighbour
// sits 420 away at a scale of 0.78, so its edge is at 420 - 148.2 = 271.8, and (190 + 271.8) / 2
// is about 231. A change to the card size, the spacing or the cell's SideScale moves this point.
constexpr float ArrowOffset = 231;

// A plate with an icon and a value, on the card's lower half.
engine::Text* BuildPlate(Transform* card, const std::string& name, const std::string& term, const std::string& icon,
                         float y, engine::Image*& plate) {
  // Hands back two things: the plate's image through the reference, so the cell can swap its
  // sprite, and the value's text as the result, for the cell to fill in.
  GameObject* go = Box(name, card, {0.5f, 0}, {320, 48}, {0, y});
  plate = Picture(*go, "RoundedPanel", palette::PanelDark);
  GameObject* caption = Rect("Caption", &go->transform(), {0, 0}, {1, 1}, {16, 0}, {-150, 0});
  LocalizedLabel(*caption, 24, TextAnchor::MiddleLeft, palette::TextDim, term);
  GameObject* picture = Box("Icon", &go->transform(), {1, 0.5f}, {34, 34}, {-30, 0});
  Picture(*picture, icon, Color::White());
  // The right inset of 56 leaves room for the icon at the plate's right end.
  GameObject* value = Rect("Value", &go->transform(), {0, 0}, {1, 1}, {150, 0}, {-56, 0});
  return Label(*value, 28, TextAnchor::MiddleRight, palette::Text);
}

ChooseLevelScrollViewCell* BuildCard(Transform* strip) {
  GameObject* go = Box("Card", strip, {0.5f, 0.5f}, CardSize);
  auto* cell = go->AddComponent<ChooseLevelScrollViewCell>();
  cell->bgImage = Picture(*go, "RoundedPanel", palette::Panel, true);
  cell->levelButton = go->AddComponent<engine::UIButton>();
  cell->levelButton->punchOnClick = false;
  GameObject* frame = Rect("Frame", &go->transform(), {0, 0}, {1, 1});
  cell->frameImage = Picture(*frame, "RoundedOutline", palette::Accent);
  GameObject* header = Rect("Header", &go->transform(), {0, 1}, {1, 1}, {12, -74}, {-12, -12});
  cell->headerImage = Picture(*header, "RoundedPanel", palette::PanelDark);
  GameObject* name = Rect("Name", &header->transform(), {0, 0}, {1, 1});
  // No term is given here; the cell sets it for its level in UpdateContent.
  cell->levelName = LocalizedLabel(*name, 36, TextAnchor::MiddleCenter, palette::Text);
  GameObject* picture = Box("Picture", &go->transform(), {0.5f, 1}, {180, 150}, {0, -170});
  cell->levelImage = Picture(*picture, "Flag", Color::White());
  cell->levelImage->preserveAspect = true;
  // The three plates sit 58 apart and are 48 high, which leaves a gap of 10 between them.
  cell->prizeText = BuildPlate(&go->transform(), "Prize", "MainMenu/Prize", "Coin", 170, cell->prizeBgImage);
  cell->payText = BuildPlate(&go->transform(), "Pay", "MainMenu/Entry", "Coin", 112, cell->payImage);
  cell->playersValueText = BuildPlate(&go->transform(), "Players", "MainMenu/Online", "Circle", 54, cell->playersImage);
  // Made last, so that as the last sibling it lies over the card's other parts. The cell switches
  // it on for locked levels and also reads its active state to pause the players number.
  GameObject* lock = Rect("Locked", &go->transform(), {0, 0}, {1, 1});
  cell->lockBgImage = Picture(*lock, "RoundedPanel", palette::Shade);
  GameObject* lockIcon = Box("Lock", &lock->transform(), {0.5f, 0.5f}, {110, 110}, {0, 40});
  Picture(*lockIcon, "Lock", palette::Text);
  lock->SetActive(false);
  cell->lockedTransform = lock;
  return cell;
}

engine::UIButton* BuildArrow(Transform* parent, const std::string& name, float anchorX, float x) {
  GameObject* go = Box(name, parent, {anchorX, 0.5f}, {64, 64}, {x, 0});
  // Any name other than "ArrowLeft" gets the right arrow's picture.
  auto* image = Picture(*go, name == "ArrowLeft" ? "ArrowLeft" : "ArrowRight", palette::Text, true);
  // Starts transparent because the carousel fades its arrows in when it is enabled.
  image->color.a = 0;
  return go->AddComponent<engine::UIButton>();
}

}  // namespace

ChooseLevelView* BuildChooseLevelView(Transform* parent, GameMode mode, const ChooseLevelContent& content) {
  const std::string name = mode == GameMode::Race ? "ChooseLevelRace" : "ChooseLevelClassic";
  GameObject* root = Rect(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, -84});
  // Kept inactive during the wiring. The carousel's OnEnable subscribes to drags only if its
  // scroller is set, so running it too early would leave the arrows without their fade on
  // dragging.
  root->SetActive(false);
  // The backdrop's colour with its alpha forced to 1, so the screen behind does not show through.
  Picture(*root, "White", Color(palette::Backdrop.r, palette::Backdrop.g, palette::Backdrop.b, 1), true);
  auto* uiView = root->AddComponent<engine::UIView>();
  uiView->ViewName = name;
  uiView->startHidden = true;
  auto* view = root->AddComponent<ChooseLevelView>();
  view->gameMode = mode;
  view->levelList = content.levelList;

  GameObject* carousel = Rect("Carousel", &root->transform(), {0, 0}, {1, 1});
  Picture(*carousel, "White", Color(0, 0, 0, 0), true);
  carousel->AddComponent<engine::CanvasGroup>()->alpha = 0;
  auto* scroller = carousel->AddComponent<engine::SnapCarousel>();
  scroller->cellSpacing = CardSpacing;
  // Both anchors are the centre point, so the offsets alone give the size: 20 wide and 500 high, a
  // little taller than a card.
  GameObject* strip = Rect("Strip", &carousel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-10, -250}, {10, 250});
  scroller->content = strip->GetComponent<engine::RectTransform>();
  auto* scrollView = carousel->AddComponent<ChooseLevelScrollView>();
  scrollView->scroller = scroller;
  scrollView->cellTemplate = [](Transform* stripParent) { return BuildCard(stripParent); };
  scrollView->matchmakingView = content.matchmakingView;
  scrollView->noCoinsView = content.noCoinsView;
  // Between the centred card and its neighbours.
  scrollView->arrowLeftButton = BuildArrow(&root->transform(), "ArrowLeft", 0.5f, -ArrowOffset);
  scrollView->arrowRightButton = BuildArrow(&root->transform(), "ArrowRight", 0.5f, ArrowOffset);
  view->scrollView = scrollView;
  root->SetActive(true);
  return view;
}

}  // namespace golf

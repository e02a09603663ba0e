/*
 * Builds the object tree of a matchmaking screen and stores pointers to its pieces in the view and
 * its rows, which later fill and animate them. BuildMatchmakingView creates the root for a mode
 * and calls BuildMatchmakingParts, which in turn calls BuildRow for each place in the grid. The
 * root stays inactive until this is finished, because the view's enabling code already uses the
 * controller and the back button.
 */
#include "app/matchmaking_layout.h"

#include <string>

#include "app/matchmaking_player_row.h"
#include "app/matchmaking_view.h"
#include "economy/screen_parts.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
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

constexpr Vector2 RowSize{520, 76};
constexpr Color PlayerPlateColor{0.2f, 0.42f, 0.85f};

MatchmakingPlayerRow* BuildRow(Transform* parent, int index) {
  // Two columns of three, the player's row top left.
  const float x = index % 2 == 0 ? -280.0f : 280.0f;
  const float y = 90.0f - 100.0f * static_cast<float>(index / 2);
  GameObject* slot = Box("Slot" + std::to_string(index + 1), parent, {0.5f, 0.5f}, RowSize, {x, y});
  // The slot holds the grid position and the row fills it, so the row's own x rests at 0.
  // MatchmakingPlayerRow relies on this when it pushes the row aside and slides it back to 0.
  GameObject* go = Rect("Row", &slot->transform(), {0, 0}, {1, 1});
  auto* row = go->AddComponent<MatchmakingPlayerRow>();
  row->canvasGroup = go->AddComponent<engine::CanvasGroup>();
  row->playerPlate = AtlasSprite("RoundedPanel");
  row->enemyPlate = AtlasSprite("RoundedPanel");
  // Colour sets the player's row apart: both plate sprites are taken from the same atlas name, and
  // SetIsPlayer changes the sprite but not this colour.
  row->playerPlateImage = Picture(*go, "RoundedPanel", index == 0 ? PlayerPlateColor : palette::Panel);
  GameObject* avatarBack = Box("AvatarBack", &go->transform(), {0, 0.5f}, {64, 64}, {44, 0});
  Picture(*avatarBack, "Circle", palette::PanelDark);
  GameObject* avatar = Box("Avatar", &avatarBack->transform(), {0.5f, 0.5f}, {46, 46});
  row->AvatarImage = Picture(*avatar, "Ring", palette::Text);
  row->avatarUnknownSprite = AtlasSprite("Ring");
  GameObject* search = Rect("Search", &go->transform(), {0, 0}, {1, 1}, {84, 8}, {-8, -8});
  row->searchBackground = Picture(*search, "RoundedPanel", palette::PanelDark);
  search->SetActive(false);
  GameObject* circle = Box("Loading", &go->transform(), {1, 0.5f}, {40, 40}, {-40, 0});
  row->loadingCircle = Picture(*circle, "Segment", palette::Gold);
  circle->SetActive(false);
  GameObject* searching = Rect("Searching", &go->transform(), {0, 0}, {1, 1}, {100, 0}, {-80, 0});
  auto* searchingLabel = LocalizedLabel(*searching, 26, TextAnchor::MiddleLeft, palette::TextDim, "Matchmaking/Searching");
  row->searchingText = searchingLabel->GetComponent<engine::Text>();
  searching->SetActive(false);
  GameObject* name = Rect("Name", &go->transform(), {0, 0}, {1, 1}, {90, 0}, {-140, 0});
  row->playerName = Label(*name, 30, TextAnchor::MiddleLeft, palette::Text);
  GameObject* turns = Rect("Turns", &go->transform(), {1, 0}, {1, 1}, {-130, 0}, {-20, 0});
  row->turnCount = Label(*turns, 30, TextAnchor::MiddleRight, palette::Gold);
  turns->SetActive(false);
  // Takes the same rectangle as Turns, so the two would overlap if both were active.
  GameObject* time = Rect("Time", &go->transform(), {1, 0}, {1, 1}, {-130, 0}, {-20, 0});
  row->timeValue = Label(*time, 30, TextAnchor::MiddleRight, palette::Gold);
  time->SetActive(false);
  GameObject* still = Rect("StillPlaying", &go->transform(), {1, 0}, {1, 1}, {-200, 0}, {-20, 0});
  auto* stillLabel = LocalizedLabel(*still, 22, TextAnchor::MiddleRight, palette::TextDim, "Game/StillPlaying");
  row->stillPlayingText = stillLabel->GetComponent<engine::Text>();
  still->SetActive(false);
  return row;
}

}  // namespace

void BuildMatchmakingParts(MatchmakingView& view, GameObject& root, const MatchmakingContent& content) {
  view.gameController = content.gameController;
  view.levelList = content.levelList;
  view.playerAvatarList = content.playerAvatarList;
  Transform* parent = &root.transform();

  GameObject* header = Box("Header", parent, {0.5f, 1}, {560, 120}, {0, -150});
  Picture(*header, "RoundedPanel", palette::Panel);
  view.header = &header->transform();
  GameObject* picture = Box("Setting", &header->transform(), {0, 0.5f}, {96, 96}, {64, 0});
  view.headerSettingImage = Picture(*picture, "Flag", engine::Color::White());
  view.headerSettingImage->preserveAspect = true;
  GameObject* name = Rect("Name", &header->transform(), {0, 0}, {1, 1}, {120, 0}, {-20, 0});
  // Gets no term here because the name depends on the setting; MatchmakingView::Init supplies it,
  // along with the picture when the level list has one.
  view.headerSettingName = LocalizedLabel(*name, 44, TextAnchor::MiddleCenter, palette::Text);

  GameObject* strip = Rect("Description", parent, {0, 0}, {1, 0}, {0, 60}, {0, 130});
  view.descriptionBackground = Picture(*strip, "White", palette::PanelDark);
  GameObject* text = Rect("Text", &strip->transform(), {0, 0}, {1, 1});
  auto* description = LocalizedLabel(*text, 28, TextAnchor::MiddleCenter, palette::TextDim, "Matchmaking/Description");
  view.descriptionText = description->GetComponent<engine::Text>();

  GameObject* grid = Rect("Players", parent, {0, 0}, {1, 1}, {0, 0}, {0, -120});
  for (int i = 0; i < MatchmakingView::RowCount; ++i) view.rows[static_cast<size_t>(i)] = BuildRow(&grid->transform(), i);

  GameObject* back = Box("Back", parent, {0, 1}, {64, 64}, {56, -130});
  Picture(*back, "Circle", palette::PanelDark, true);
  GameObject* arrow = Box("Arrow", &back->transform(), {0.5f, 0.5f}, {34, 34});
  Picture(*arrow, "ArrowLeft", palette::Text);
  // No click handler is attached here: MatchmakingView::OnEnable binds it when the screen is
  // enabled.
  view.backButton = back->AddComponent<engine::UIButton>();
}

MatchmakingView* BuildMatchmakingView(Transform* parent, GameMode mode, const MatchmakingContent& content) {
  // Also the names of the navigation nodes MatchmakingView::Show goes to, so a change here has to
  // be matched there. A mode other than Race gets the classic name and view.
  const std::string name = mode == GameMode::Race ? "MatchmakingRace" : "MatchmakingClassic";
  GameObject* root = Rect(name, parent, {0, 0}, {1, 1});
  // Inactive while being built, so Awake and OnEnable run with the references in place; the mode
  // views' OnEnable throws if gameController is null. Under an inactive parent, waking waits for
  // the parent too.
  root->SetActive(false);
  Picture(*root, "White", Color(palette::Backdrop.r, palette::Backdrop.g, palette::Backdrop.b, 1), true);
  auto* uiView = root->AddComponent<engine::UIView>();
  uiView->ViewName = name;
  uiView->startHidden = true;
  // The cast gives both branches of the conditional a common type, which pointers to two sibling
  // classes lack.
  MatchmakingView* view = mode == GameMode::Race ? static_cast<MatchmakingView*>(root->AddComponent<MatchmakingRaceView>())
                                                 : root->AddComponent<MatchmakingClassicView>();
  BuildMatchmakingParts(*view, *root, content);
  root->SetActive(true);
  return view;
}

}  // namespace golf

/*
 * Builds the match HUD in code: a canvas, an invisible full-screen surface that takes the aiming
 * touches, the standings table and a pause button. Small helpers create the anchored elements,
 * labels, pictures, drawn sprites and guide lines, and the builders wire them into the components
 * that use them. Build creates the canvas and the window holder first, because the later steps
 * attach to them. The aiming surface and the table are wired while inactive and switched on last,
 * so their components find their fields filled in when they are enabled.
 */
#include "match/view/match_hud_layout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/procedural_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"
#include "match/player.h"
#include "match/view/game_window_holder.h"
#include "match/view/pre_player_row.h"
#include "match/view/pre_result_table.h"
#include "match/view/touch_surface.h"
#include "match/view/uigb_controller.h"

namespace golf {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Line widths and the knob's line share, per unit of ball radius.
constexpr float TensionBackgroundWidth = 0.3f, TensionWidth = 0.15f, AimWidth = 0.4f, KnobLineShare = 0.6f;
// A pitch of 50 with a height of 44 leaves a gap of 6 between rows.
constexpr float RowHeight = 44, RowPitch = 50;
const Color TimeIsUpColor{1, 0.3f, 0.2f};

// A rectangle anchored at a point of its parent (fractions), `size` pixels large.
GameObject* Element(const char* name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* go = engine::CreateUIObject(name, &parent.transform());
  auto& rt = *go->GetComponent<engine::RectTransform>();
  // Equal anchors collapse the anchor rectangle to a point, which is what makes sizeDelta the
  // element's real size rather than a margin added to its parent's size.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return go;
}

engine::Text* Label(const char* name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size, float fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  auto* t = Element(name, parent, anchor, position, size)->AddComponent<engine::Text>();
  t->fontSize = fontSize;
  t->alignment = alignment;
  // Text wider than its rectangle runs on instead of wrapping, so a long name or translation stays
  // on one line.
  t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  // Labels let touches through, so a drag that starts on a text still reaches the aiming surface.
  t->raycastTarget = false;
  return t;
}

// A label that shows a term in the current language and follows language changes.
engine::Text* TermLabel(const char* name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
                        float fontSize, const char* term,
                        engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  engine::Text* text = Label(name, parent, anchor, position, size, fontSize, alignment);
  text->gameObject().AddComponent<engine::Localize>()->SetTerm(term);
  return text;
}

// Centres the picture in its parent and lets touches through; a caller that wants it elsewhere
// moves it afterwards, as Row does with the flag.
engine::Image* Picture(const char* name, GameObject& parent, Vector2 size, std::shared_ptr<engine::Sprite> sprite,
                       Color color) {
  auto* image = Element(name, parent, {0.5f, 0.5f}, {0, 0}, size)->AddComponent<engine::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = false;
  return image;
}

std::shared_ptr<engine::Sprite> RingSprite() {
  constexpr int Size = 64;
  auto texture = engine::Texture2D::Create(Size, Size, Color::Clear());
  const float half = Size / 2.0f;
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      // Measured from pixel centres, hence the 0.5, and scaled so that 1 is the middle of a
      // texture edge. The ring between 0.78 and 0.95 therefore runs from about 25 to 30 pixels
      // out; the rest keeps the clear colour.
      const float d = engine::Magnitude(Vector2(x + 0.5f - half, y + 0.5f - half)) / half;
      // Dashed like marching ants: alternate bright and faint arcs.
      const float angle = std::atan2(y + 0.5f - half, x + 0.5f - half);
      // Shifting the angle to start at zero and dividing by an eighth of pi gives 16 arcs of 22.5
      // degrees, with the even ones bright.
      const bool bright = static_cast<int>((angle + engine::Mathf::PI) / (engine::Mathf::PI / 8)) % 2 == 0;
      if (d > 0.78f && d < 0.95f) texture->SetPixel(x, y, Color(1, 1, 1, bright ? 1.0f : 0.35f));
    }
  }
  texture->Apply();
  return engine::Sprite::Create(texture, {0, 0, Size, Size});
}

// Two upright bars in a round dark badge.
// A pennant on a pole: the table's holed-out mark.
std::shared_ptr<engine::Sprite> FlagSprite() {
  constexpr int Size = 32;
  auto texture = engine::Texture2D::Create(Size, Size, Color::Clear());
  for (int y = 2; y < 30; ++y) {
    for (int x = 6; x < 9; ++x) texture->SetPixel(x, y, Color::White());
  }
  // The pennant narrows from the pole to its tip, in the upper half.
  for (int y = 16; y < 30; ++y) {
    // The multiplication must come before the integer division by 7, or the width would always be
    // 0. Row 16 gives 9, so nothing is drawn; rows 22 and 23 give 9 + 26 * 6 / 7 = 31, the widest;
    // row 29 is back at 9.
    const int reach = 9 + (Size - 6) * (y < 23 ? y - 16 : 29 - y) / 7;
    for (int x = 9; x < std::min(reach, Size); ++x) texture->SetPixel(x, y, Color::White());
  }
  texture->Apply();
  return engine::Sprite::Create(texture, {0, 0, Size, Size});
}

std::shared_ptr<engine::Sprite> PauseSprite() {
  constexpr int Size = 64;
  auto texture = engine::Texture2D::Create(Size, Size, Color::Clear());
  const float half = Size / 2.0f;
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      const float d = engine::Magnitude(Vector2(x + 0.5f - half, y + 0.5f - half)) / half;
      // Pixels outside the badge keep the clear colour, which leaves the square's corners
      // transparent.
      if (d > 0.97f) continue;
      // Both bars are 8 wide and 28 tall, with a gap of 8 between them, placed evenly around the
      // centre at 32.
      const bool bar = y >= 18 && y < 46 && ((x >= 20 && x < 28) || (x >= 36 && x < 44));
      texture->SetPixel(x, y, bar ? Color::White() : Color(0, 0, 0, 0.45f));
    }
  }
  texture->Apply();
  return engine::Sprite::Create(texture, {0, 0, Size, Size});
}

engine::LineRenderer* Line(const char* name, Color start, Color end, float width, int sortingOrder) {
  // The line has no parent, so it lies outside the canvas and its width is in world units.
  // Deactivating the aiming surface does not by itself deactivate the line.
  auto* line = GameObject::Create(name)->AddComponent<engine::LineRenderer>();
  // Aiming guides stay visible where they run into the ground.
  auto material = engine::Material::Instantiate(*engine::DefaultEffectMaterial());
  // Set on the instantiated copy, so other users of the default effect material keep their depth
  // test.
  material->SetInt("_ZTest", static_cast<int>(engine::CompareFunction::Always));
  line->SetSharedMaterial(material);
  // As these lines ignore depth, the sorting order settles which is on top: the tension line at 1
  // covers its background at 0.
  line->sortingOrder = sortingOrder;
  line->SetColors(start, end);
  line->SetWidth(width, width);
  line->castShadows = false;
  return line;
}

void BuildAimingSurface(MatchHudLayout& layout, const MatchHudStyle& style, Player* you) {
  // The surface covers the screen; it is invisible but catches the touches.
  GameObject* surface = engine::CreateUIObject("AimSurface", &layout.canvas->transform());
  surface->GetComponent<engine::RectTransform>()->Stretch();
  surface->AddComponent<TouchSurface>();
  // Switched off before the controller is added and on again at the end, so the controller is not
  // enabled with half of its fields empty.
  surface->SetActive(false);
  UIGBController* hud = surface->AddComponent<UIGBController>();
  layout.hud = hud;
  hud->you = you;
  hud->maxTension = style.maxTension;
  // Keeps the knob's size in step with the ball: a ball radius of 0.5 gives 0.3.
  hud->imageToLineCoeff = KnobLineShare * style.ballRadius;
  // The colour runs from green through yellow at the middle to red at full, while the two alpha
  // keys keep it opaque throughout.
  hud->grad.SetKeys({{Color(0.3f, 1, 0.3f), 0}, {Color(1, 0.9f, 0.2f), 0.5f}, {Color(1, 0.2f, 0.1f), 1}},
                    {{1, 0}, {1, 1}});

  auto knob = engine::Sprite::Create(engine::ProceduralTexture::SoftCircle(64), {0, 0, 64, 64});
  hud->antsImage = Picture("AntsHint", *surface, {32, 32}, RingSprite(), Color::White());
  hud->antsImage->gameObject().SetActive(false);
  hud->endImage = Picture("EndKnob", *surface, {32, 32}, knob, Color::White());
  hud->timerText = Label("Timer", *surface, {0.5f, 1}, {0, -50}, {200, 80}, 64);
  hud->timerText->color = style.text;
  // The elements start hidden in different ways, and whatever shows them must undo the same one:
  // the timer's component is disabled, the waiting text has zero alpha, the two big messages have
  // zero scale and the ants' object is inactive.
  hud->timerText->SetEnabled(false);
  hud->waitingOpponentsText =
      TermLabel("Waiting", *surface, {0.5f, 0}, {0, 60}, {600, 50}, 32, "Game/WaitingOpponents");
  hud->waitingOpponentsText->color = Color(style.text.r, style.text.g, style.text.b, 0);
  hud->messageText = Label("Message", *surface, {0.5f, 0.5f}, {0, 140}, {700, 120}, 72);
  hud->messageText->color = style.text;
  hud->messageText->transform().SetLocalScale(Vector3(0));
  // Shares its place and size with the message text, so showing both at once would overlap them.
  hud->timeIsUpText = TermLabel("TimeIsUp", *surface, {0.5f, 0.5f}, {0, 140}, {700, 120}, 72, "Game/TimeIsUp");
  hud->timeIsUpText->color = TimeIsUpColor;
  hud->timeIsUpText->transform().SetLocalScale(Vector3(0));
  hud->tensionText = Label("Tension", *surface, {0, 1}, {240, -20}, {240, 30}, 20, engine::TextAnchor::MiddleLeft);
  hud->tensionText->color = style.text;

  // A bare scene object outside the canvas, of which the controller gets only the transform.
  hud->end = &GameObject::Create("TensionEnd")->transform();
  const float r = style.ballRadius;
  // The background is twice as wide as the tension line, so it shows on both sides of it: with a
  // ball radius of 0.5 the widths are 0.15 and 0.075.
  hud->tensionBackgroundLineRenderer =
      Line("TensionBackground", Color(1, 1, 1, 0), Color::White(), TensionBackgroundWidth * r, 0);
  hud->tensionLineRenderer = Line("Tension", Color::White(), Color::White(), TensionWidth * r, 1);
  hud->aimLineRenderer = Line("Aim", Color(1, 1, 1, 0.95f), Color(1, 1, 1, 0.3f), AimWidth * r, 0);
  surface->SetActive(true);
}

PrePlayerRow* Row(GameObject& grid, int index, const std::shared_ptr<engine::Sprite>& flag) {
  // Spreads the rows evenly around the grid's centre with index 0 on top. With six rows the
  // heights are 125, 75, 25, -25, -75 and -125.
  const float y = RowPitch * (PreResultTable::RowCount - 1) / 2.0f - RowPitch * static_cast<float>(index);
  GameObject* rowObject =
      Element(("Row " + std::to_string(index + 1)).c_str(), grid, {0.5f, 0.5f}, {0, y}, {560, RowHeight});
  auto* background = rowObject->AddComponent<engine::Image>();
  // Even rows are darker than odd ones, so neighbours can be told apart.
  background->color = Color(0, 0, 0, index % 2 == 0 ? 0.35f : 0.2f);
  background->raycastTarget = false;
  auto* row = rowObject->AddComponent<PrePlayerRow>();
  row->playerName = Label("Name", *rowObject, {0, 0.5f}, {150, 0}, {260, 40}, 28, engine::TextAnchor::MiddleLeft);
  row->turnCount = Label("Turns", *rowObject, {0.5f, 0.5f}, {60, 0}, {80, 40}, 28);
  row->flagImage = Picture("Flag", *rowObject, {28, 28}, flag, Color::White());
  // Picture has centred the flag, so it is moved right here, past the turn count at 60.
  row->flagImage->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {120, 0};
  row->timeValue = Label("Time", *rowObject, {1, 0.5f}, {-70, 0}, {120, 40}, 28, engine::TextAnchor::MiddleRight);
  return row;
}

void BuildStandings(MatchHudLayout& layout, const MatchHudStyle& style) {
  GameObject& canvas = *layout.canvas;
  GameObject* tableObject = Element("PreResultTable", canvas, {0.5f, 0.5f}, {0, 0}, {600, 420});
  // Wired while inactive: the table takes its rows when it is first enabled.
  tableObject->SetActive(false);
  PreResultTable* table = tableObject->AddComponent<PreResultTable>();
  layout.table = table;
  GameObject* grid = Element("PlayerGrid", *tableObject, {0.5f, 0.5f}, {0, -20}, {600, 320});
  auto* gridBackground = grid->AddComponent<engine::Image>();
  gridBackground->color = style.tableBackground;
  gridBackground->raycastTarget = false;
  table->playerGrid = grid;
  // The place stays in the corner in both modes; the grid comes and goes.
  TermLabel("PlaceLabel", canvas, {1, 1}, {-150, -40}, {160, 60}, 36, "Game/Place", engine::TextAnchor::MiddleRight)->color =
      style.text;
  // The place and its label are children of the canvas, not of the table, so deactivating the
  // table object alone leaves them on screen.
  table->placeValueText = Label("Place", canvas, {1, 1}, {-40, -40}, {60, 60}, 48);
  table->placeValueText->color = style.text;
  // Stands in until the first place is written.
  table->placeValueText->text = "-";
  auto flag = FlagSprite();
  // The table has a named field for each row rather than an array, so RowCount must be at least 6
  // for the assignments below, and a further row needs a field of its own.
  PrePlayerRow* rows[PreResultTable::RowCount];
  for (int i = 0; i < PreResultTable::RowCount; ++i) rows[i] = Row(*grid, i, flag);
  table->player1Row = rows[0];
  table->player2Row = rows[1];
  table->player3Row = rows[2];
  table->player4Row = rows[3];
  table->player5Row = rows[4];
  table->player6Row = rows[5];
  table->playerColor = style.playerRowColor;
  // Only the grid starts hidden; the table object itself is switched on below.
  grid->SetActive(false);
  // The holder looks at this pointer each time standings arrive, so setting it after the holder
  // was added is fine.
  layout.windows->preResultTable = table;
  tableObject->SetActive(true);
}

void BuildPauseButton(MatchHudLayout& layout) {
  // Built after the aiming surface, so it sits above it and takes its own taps.
  GameObject* go = Element("PauseButton", *layout.canvas, {0, 1}, {60, -60}, {80, 80});
  // Unlike the HUD's other images, this one does not turn raycastTarget off, because the button
  // needs the taps that land on it.
  auto* image = go->AddComponent<engine::Image>();
  image->sprite = PauseSprite();
  auto* button = go->AddComponent<engine::UIButton>();
  button->ButtonName = "Pause";
  // A missing popup is logged by the lookup and nothing is shown.
  button->OnClick.Subscribe([] { engine::UIPopup::ShowPopup(MatchHudLayout::PausePopupName); });
  layout.pauseButton = button;
}

}  // namespace

// The player is only passed on to the aiming controller. The pause button must stay after the
// aiming surface, and the holder must exist before the standings are built, since they store the
// table in it.
MatchHudLayout MatchHudLayout::Build(const MatchHudStyle& style, Player* you) {
  MatchHudLayout layout;
  layout.canvas = GameObject::Create("HUD");
  layout.canvas->AddComponent<engine::Canvas>();
  layout.canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {ReferenceWidth, ReferenceHeight};
  // Lets the event system find the canvas elements under a touch; without it neither the aiming
  // surface nor the pause button would react.
  layout.canvas->AddComponent<engine::GraphicRaycaster>();
  layout.windows = layout.canvas->AddComponent<GameWindowHolder>();
  BuildAimingSurface(layout, style, you);
  BuildStandings(layout, style);
  BuildPauseButton(layout);
  return layout;
}

}  // namespace golf

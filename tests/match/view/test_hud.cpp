/*
 * Assembles a match HUD in code and gives it a camera that stands behind the ball. Small helpers
 * each create one element or line and return its component, and the TestHud constructor stores
 * those pointers in the controller, the standings table and the window holder. The aiming surface
 * and the table are filled while inactive and activated once their pointers are set. BuildWith
 * wraps all this in a scene callback, so a load creates a new camera, HUD and input driver, which
 * share one controller and one cup function.
 */
#include "test_hud.h"

#include <string>

#include "engine/core/scene_manager.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "match/ball_physics.h"
#include "match/player.h"
#include "match/view/pre_player_row.h"

namespace golf::testing {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// A rectangle anchored at a point of its parent (fractions), `size` pixels large.
GameObject* Element(const char* name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* go = engine::CreateUIObject(name, &parent.transform());
  auto& rt = *go->GetComponent<engine::RectTransform>();
  // Both anchors sit at one point, so the element does not stretch with its parent and sizeDelta
  // is its whole size.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return go;
}

engine::Text* Label(const char* name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size, float fontSize,
                    const std::string& text, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  auto* t = Element(name, parent, anchor, position, size)->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = alignment;
  t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  // Labels lie over the aiming surface, so they must not catch the pointer meant for it.
  t->raycastTarget = false;
  return t;
}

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
      const float d = engine::Magnitude(Vector2(x + 0.5f - half, y + 0.5f - half)) / half;
      // Dashed like marching ants: alternate bright and faint arcs.
      const float angle = std::atan2(y + 0.5f - half, x + 0.5f - half);
      // Adding PI moves the angle to 0..2 PI, which splits into 16 arcs; even ones are bright. An
      // angle of 0.1 falls in arc 8 (bright), 0.5 in arc 9 (faint). Without the shift, the cast
      // would round towards zero from both sides and merge the two arcs around angle 0.
      const bool bright = static_cast<int>((angle + engine::Mathf::PI) / (engine::Mathf::PI / 8)) % 2 == 0;
      if (d > 0.78f && d < 0.95f) texture->SetPixel(x, y, Color(1, 1, 1, bright ? 1.0f : 0.35f));
    }
  }
  texture->Apply();
  return engine::Sprite::Create(texture, {0, 0, Size, Size});
}

engine::LineRenderer* Line(const char* name, Color start, Color end, float width, int sortingOrder) {
  auto* line = GameObject::Create(name)->AddComponent<engine::LineRenderer>();
  // Aiming guides stay visible where they run into the ground.
  auto material = engine::Material::Instantiate(*engine::DefaultEffectMaterial());
  // The material is an instance of the default one, so changing its depth test leaves other users
  // of the default untouched.
  material->SetInt("_ZTest", static_cast<int>(engine::CompareFunction::Always));
  line->SetSharedMaterial(material);
  line->sortingOrder = sortingOrder;
  line->SetColors(start, end);
  line->SetWidth(width, width);
  line->castShadows = false;
  return line;
}

// Builds one table row. Centres step down by 50 from y 125, so six rows end at -125, and the 44
// pixel height leaves a gap of 6 between neighbours. The texts start empty.
PrePlayerRow* Row(GameObject& grid, int index, const std::shared_ptr<engine::Sprite>& flag) {
  const float y = 125 - 50.0f * static_cast<float>(index);
  GameObject* rowObject = Element(("Row " + std::to_string(index + 1)).c_str(), grid, {0.5f, 0.5f}, {0, y}, {560, 44});
  auto* background = rowObject->AddComponent<engine::Image>();
  background->color = Color(0, 0, 0, index % 2 == 0 ? 0.35f : 0.2f);
  background->raycastTarget = false;
  auto* row = rowObject->AddComponent<PrePlayerRow>();
  row->playerName = Label("Name", *rowObject, {0, 0.5f}, {150, 0}, {260, 40}, 28, "", engine::TextAnchor::MiddleLeft);
  row->turnCount = Label("Turns", *rowObject, {0.5f, 0.5f}, {60, 0}, {80, 40}, 28, "");
  row->flagImage = Picture("Flag", *rowObject, {28, 28}, flag, Color::White());
  // Picture centres its image in the parent, so the flag is moved afterwards to x 120, right of
  // the turn count at x 60.
  row->flagImage->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {120, 0};
  row->timeValue = Label("Time", *rowObject, {1, 0.5f}, {-70, 0}, {120, 40}, 28, "", engine::TextAnchor::MiddleRight);
  return row;
}

}  // namespace

// The player may be null, as it is when a scene is built before the match has one.
// FollowBallCamera does nothing until hud->you is set.
TestHud::TestHud(Player* you) {
  engine::Screen::SetResolution(1280, 720);
  canvas = GameObject::Create("HUD");
  canvas->AddComponent<engine::Canvas>();
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  // Equal to the screen resolution set above, so sizes and positions on the canvas are screen
  // pixels.
  scaler->referenceResolution = {1280, 720};
  canvas->AddComponent<engine::GraphicRaycaster>();
  windows = canvas->AddComponent<GameWindowHolder>();

  // The aiming surface covers the screen; it is invisible but catches the touches.
  GameObject* surface = engine::CreateUIObject("AimSurface", &canvas->transform());
  surface->GetComponent<engine::RectTransform>()->Stretch();
  surface->AddComponent<engine::Image>()->color = Color::Clear();
  // Inactive while the controller's fields are filled in; the last statement of the constructor
  // activates it.
  surface->SetActive(false);
  hud = surface->AddComponent<UIGBController>();
  hud->you = you;
  hud->maxTension = 0.35f;
  // The lines are a ball's width at most: this course's ball is 0.1 units in radius.
  hud->imageToLineCoeff = 0.06f;
  // Green at 0, yellow halfway and red at 1, with full opacity throughout.
  hud->grad.SetKeys({{Color(0.3f, 1, 0.3f), 0}, {Color(1, 0.9f, 0.2f), 0.5f}, {Color(1, 0.2f, 0.1f), 1}},
                    {{1, 0}, {1, 1}});

  auto ring = RingSprite();
  auto knob = engine::Sprite::Create(engine::ProceduralTexture::SoftCircle(64), {0, 0, 64, 64});
  hud->antsImage = Picture("AntsHint", *surface, {32, 32}, ring, Color::White());
  hud->antsImage->gameObject().SetActive(false);
  hud->endImage = Picture("EndKnob", *surface, {32, 32}, knob, Color::White());
  hud->timerText = Label("Timer", *surface, {0.5f, 1}, {0, -50}, {200, 80}, 64, "");
  hud->timerText->SetEnabled(false);
  hud->waitingOpponentsText = Label("Waiting", *surface, {0.5f, 0}, {0, 60}, {600, 50}, 32, "Waiting for opponents...");
  // The text is already in place and only its alpha hides it, so a fade has nothing but the alpha
  // to change.
  hud->waitingOpponentsText->color = Color(1, 1, 1, 0);
  hud->messageText = Label("Message", *surface, {0.5f, 0.5f}, {0, 140}, {700, 120}, 72, "");
  // Scale 0 hides the message; it becomes visible when its scale grows.
  hud->messageText->transform().SetLocalScale(Vector3(0));
  hud->timeIsUpText = Label("TimeIsUp", *surface, {0.5f, 0.5f}, {0, 140}, {700, 120}, 72, "Time is up!");
  hud->timeIsUpText->color = Color(1, 0.3f, 0.2f);
  hud->timeIsUpText->transform().SetLocalScale(Vector3(0));
  hud->tensionText = Label("Tension", *surface, {0, 1}, {120, -20}, {240, 30}, 20, "", engine::TextAnchor::MiddleLeft);

  // A bare marker outside the canvas, because the tension line is drawn in world space and ends at
  // this position.
  hud->end = &GameObject::Create("TensionEnd")->transform();
  hud->tensionBackgroundLineRenderer = Line("TensionBackground", Color(1, 1, 1, 0), Color::White(), 0.03f, 0);
  // Sorting order 1 puts it over the background line, which is twice as wide and so shows on both
  // sides.
  hud->tensionLineRenderer = Line("Tension", Color::White(), Color::White(), 0.015f, 1);
  hud->aimLineRenderer = Line("Aim", Color(1, 1, 1, 0.95f), Color(1, 1, 1, 0.3f), 0.04f, 0);

  // The standings table, hidden until the first hole ends.
  GameObject* tableObject = Element("PreResultTable", *canvas, {0.5f, 0.5f}, {0, 0}, {600, 420});
  // Wired while inactive: the table takes its rows when it is first enabled.
  tableObject->SetActive(false);
  table = tableObject->AddComponent<PreResultTable>();
  GameObject* grid = Element("PlayerGrid", *tableObject, {0.5f, 0.5f}, {0, -20}, {600, 320});
  auto* gridBackground = grid->AddComponent<engine::Image>();
  gridBackground->color = Color(0.05f, 0.15f, 0.1f, 0.75f);
  gridBackground->raycastTarget = false;
  table->playerGrid = grid;
  // The place stays in the corner in both modes; the grid comes and goes.
  Label("PlaceLabel", *canvas, {1, 1}, {-150, -40}, {160, 60}, 36, "Place", engine::TextAnchor::MiddleRight);
  table->placeValueText = Label("Place", *canvas, {1, 1}, {-40, -40}, {60, 60}, 48, "-");
  auto flag = engine::Sprite::Create(engine::Texture2D::WhiteTexture(), {0, 0, 1, 1});
  PrePlayerRow* rows[PreResultTable::RowCount];
  for (int i = 0; i < PreResultTable::RowCount; ++i) rows[i] = Row(*grid, i, flag);
  // The table has separate fields instead of an array, so each row is assigned by hand. A change
  // of RowCount needs a matching change here.
  table->player1Row = rows[0];
  table->player2Row = rows[1];
  table->player3Row = rows[2];
  table->player4Row = rows[3];
  table->player5Row = rows[4];
  table->player6Row = rows[5];
  table->playerColor = Color(1, 0.85f, 0.2f);
  // Only the grid is hidden. The table object itself becomes active below, and the place labels
  // are children of the canvas, so neither depends on the grid.
  grid->SetActive(false);
  windows->preResultTable = table;
  tableObject->SetActive(true);

  surface->SetActive(true);
}

namespace {
// Behind, above and ahead of the ball, along the direction of play.
constexpr float CameraBack = 3.2f, CameraUp = 1.6f, LookAhead = 2.5f;

// `forward` must be level and of length 1, because the distances scale with it. For a ball at the
// origin and forward +z, the camera stands at (0, 1.6, -3.2) and looks at (0, 0, 2.5).
void StandBehind(engine::Transform& camera, const Vector3& ball, const Vector3& forward) {
  camera.SetPosition(ball + Vector3(0, CameraUp, 0) - forward * CameraBack);
  camera.LookAt(ball + forward * LookAhead);
}
}  // namespace

engine::Camera* MakeBallCamera(const Vector3& ball) {
  auto* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  StandBehind(go->transform(), ball, engine::Vectors::forward);
  auto* camera = go->AddComponent<engine::Camera>();
  camera->fieldOfView = 55;
  return camera;
}

void FollowBallCamera::LateUpdate() {
  // The view holds still during a drag, since moving the camera would change the ground point
  // under a resting pointer. The check of `target` also matters: calling an empty std::function
  // throws.
  if (!hud || !hud->you || !target || hud->NowDragging()) return;
  const BallPhysics* ball = hud->you->BallPhysics.get();
  if (!ball || ball->IsMoving() || ball->IsPhysicsActive()) return;
  const Vector3 at = ball->transform().position();
  Vector3 forward = target() - at;
  // Dropping the height keeps the camera's offset independent of slopes. An offset of (3, -2, 4)
  // becomes (3, 0, 4), which normalizes to (0.6, 0, 0.8).
  forward.y = 0;
  // A ball exactly above or below the target gives no direction, so the previous view stays.
  if (engine::Magnitude(forward) <= 0) return;
  StandBehind(transform(), at, engine::Normalized(forward));
}

void TestMatchView::BuildWith(const std::string& sceneName, std::function<Vector3()> cup) {
  // The callback keeps `this`, so this object must stay alive and in place as long as the scene
  // can load. `cup` is copied.
  engine::SceneManager::RegisterScene(sceneName, [this, cup] {
    camera = MakeBallCamera(Vector3(0));
    auto* follow = camera->gameObject().AddComponent<FollowBallCamera>();
    // On a reload this replaces the holder of the previous HUD's pointers. TestHud owns no scene
    // objects, so destroying it destroys none of them.
    hud = std::make_unique<TestHud>(nullptr);
    follow->hud = hud->hud;
    follow->target = cup;
    driver = GameObject::Create("Input driver")->AddComponent<ShotInputDriver>();
    driver->hud = hud->hud;
    // cup() is called for each plan, not once at load, so the aim follows a cup position that
    // changes between shots.
    driver->planner = [cup](const BallPhysics& ball) { return ShotInputDriver::AimAt(cup())(ball); };
  });
}

}  // namespace golf::testing

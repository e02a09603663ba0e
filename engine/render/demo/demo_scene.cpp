/*
 * Assembles a mini-golf scene from procedural meshes, lights, effects and a HUD, all as game
 * objects in the current engine. Lit and Solid make the course pieces, Place and Label the
 * interface pieces, and BuildDemoScene calls BuildHud last to return its texts. After that two
 * behaviours do the moving: Roller sets the ball's position in Update, and Follow reads it in
 * LateUpdate, so the label uses the position of the same frame. Follow finds its camera through
 * the MainCamera tag set here.
 */
#include "engine/render/demo/demo_scene.h"

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"

namespace engine::demo {
namespace {

// Each call makes a new material, so recolouring one affects just the objects it was handed to.
std::shared_ptr<Material> Lit(Color c) {
  auto m = Material::Create(Shaders::Lit);
  m->SetColor(c);
  return m;
}

GameObject* Solid(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vector3 pos,
                  Vector3 euler = Vector3(0)) {
  auto* go = GameObject::Create(name);
  go->transform().SetPosition(pos);
  go->transform().SetEulerAngles(euler);
  go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
  return go;
}

// Rolls the ball around a loop on the green so trails, shadows and labels move.
class Roller : public Behaviour {
 public:
  void Update() override {
    float t = Time::time() * 0.6f;
    // The path is a figure of eight crossing at z = -2: x swings between -2.5 and 2.5, z between
    // -4.5 and 0.5 at half the rate. One full round takes 4 pi / 0.6, about 21 seconds. The fixed
    // height 0.25 is the ball's radius, which keeps it resting on the green at y = 0.
    transform().SetPosition({std::sin(t) * 2.5f, 0.25f, -2.0f + std::cos(t * 0.5f) * 2.5f});
  }
};

// Keeps a world label above the ball and facing the camera.
class Follow : public Behaviour {
 public:
  Transform* target = nullptr;
  Vector3 offset{0, 0.8f, 0};
  void LateUpdate() override {
    if (!target) return;
    transform().SetPosition(target->position() + offset);
    // Copying the camera's rotation keeps the text parallel to the view plane; turning it towards
    // the camera's position would tilt it near the edges.
    if (Camera* cam = Camera::main()) transform().SetRotation(cam->transform().rotation());
  }
};

// The object must already have a RectTransform, as those from CreateUIObject do. Both anchors meet
// in one point, so sizeDelta is the size itself and does not follow the parent's.
RectTransform& Place(GameObject* go, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
  auto& rt = *go->GetComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = pivot;
  rt.anchoredPosition = pos;
  rt.sizeDelta = size;
  return rt;
}

Text* Label(Transform* parent, const std::string& s, float size, TextAnchor align) {
  auto* go = CreateUIObject("Label", parent);
  // The label fills its parent, so the alignment alone decides where the text sits in it.
  go->GetComponent<RectTransform>()->Stretch();
  auto* t = go->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->alignment = align;
  t->font = Font::Get("DejaVuSans-Bold");
  return t;
}

// The returned pointers refer to components that belong to the scene's objects; they are valid
// only as long as those objects live.
DemoHud BuildHud() {
  DemoHud hud;
  auto& atlas = SpriteAtlas::Default();
  auto* canvasGo = GameObject::Create("HUD");
  canvasGo->AddComponent<Canvas>();
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1.0f;

  // Top bar with coins and gems.
  auto* bar = CreateUIObject("TopBar", &canvasGo->transform());
  Place(bar, {0.5f, 1}, {0.5f, 1}, {0, -20}, {760, 90});
  auto* barImage = bar->AddComponent<Image>();
  barImage->sprite = atlas.Get("RoundedPanel");
  barImage->type = ImageType::Sliced;
  barImage->color = Color(0, 0, 0, 0.45f);
  auto* group = bar->AddComponent<HorizontalLayoutGroup>();
  group->padding = {20, 20, 10, 10};
  group->spacing = 14;
  group->childAlignment = TextAnchor::MiddleLeft;
  // Without forced expansion the children are not spread over the bar's 760 units but sit together
  // from the left, 14 apart.
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  auto icon = [&](const char* sprite) {
    auto* go = CreateUIObject(sprite, &bar->transform());
    auto* le = go->AddComponent<LayoutElement>();
    le->preferredWidth = 64;
    le->preferredHeight = 64;
    go->AddComponent<Image>()->sprite = atlas.Get(sprite);
  };
  // Only the height is fixed here, since the width of an amount changes with its digits.
  auto amount = [&](const char* text) {
    auto* go = CreateUIObject("Amount", &bar->transform());
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = 44;
    t->alignment = TextAnchor::MiddleLeft;
    t->font = Font::Get("DejaVuSans-Bold");
    go->AddComponent<LayoutElement>()->preferredHeight = 64;
    return t;
  };
  // The group lays its children out in order of creation, so each icon must be made just before
  // its amount.
  icon("Coin");
  hud.coins = amount("1 250");
  icon("Gem");
  hud.gems = amount("35");
  icon("Cup");
  hud.cups = amount("120");

  auto* title = CreateUIObject("Title", &canvasGo->transform());
  // The bar ends 20 + 90 = 110 below the top edge, so starting at 130 leaves a gap of 20; the
  // timer uses the same offset on the right.
  Place(title, {0, 1}, {0, 1}, {40, -130}, {900, 120});
  Text* t = Label(&title->transform(), "Green Park <size=60%>Hole 1 of 3</size>", 72, TextAnchor::UpperLeft);
  t->color = Color(1, 1, 1);
  hud.title = t;

  auto* button = CreateUIObject("PlayButton", &canvasGo->transform());
  Place(button, {0.5f, 0}, {0.5f, 0}, {0, 60}, {420, 130});
  auto* img = button->AddComponent<Image>();
  img->sprite = atlas.Get("RoundedPanel");
  img->type = ImageType::Sliced;
  img->color = Color(0.98f, 0.62f, 0.1f);
  button->AddComponent<Button>();
  Label(&button->transform(), "PLAY", 64, TextAnchor::MiddleCenter);

  auto* timer = CreateUIObject("Timer", &canvasGo->transform());
  Place(timer, {1, 1}, {1, 1}, {-40, -130}, {300, 100});
  auto* timerText = Label(&timer->transform(), "0:42", 80, TextAnchor::UpperRight);
  timerText->color = Color(1, 0.95f, 0.6f);
  return hud;
}

}  // namespace

DemoHud BuildDemoScene() {
  // These settings are static: they hold for the whole engine, not just for the objects made here,
  // and stay until changed.
  RenderSettings::ambientLight = Color(0.42f, 0.46f, 0.55f);
  RenderSettings::fog = true;
  RenderSettings::fogColor = Color(0.62f, 0.78f, 0.92f);
  RenderSettings::fogStartDistance = 18.0f;
  RenderSettings::fogEndDistance = 60.0f;

  auto* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform().SetPosition({0, 7.5f, -13});
  camGo->transform().LookAt(Vector3(0, 0, 1.0f));
  auto* cam = camGo->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  // With the fog's colour as background, distant ground fades into the backdrop without a visible
  // edge. The camera stands about 15 units from the origin, so the middle of the course lies
  // before the fog's start at 18.
  cam->backgroundColor = RenderSettings::fogColor;
  cam->fieldOfView = 50;

  auto* sunGo = GameObject::Create("Sun");
  sunGo->transform().SetEulerAngles({50, -35, 0});
  auto* sun = sunGo->AddComponent<Light>();
  sun->color = Color(1.0f, 0.96f, 0.88f);
  sun->intensity = 0.9f;
  sun->shadowStrength = 0.65f;

  // The walls share wood, the bumpers and flag share red, and the ball and pole share white, so a
  // change to one of these materials shows on all its users.
  auto grass = Lit(Color(0.28f, 0.55f, 0.22f));
  auto green = Lit(Color(0.36f, 0.78f, 0.32f));
  auto wood = Lit(Color(0.62f, 0.42f, 0.24f));
  auto stone = Lit(Color(0.75f, 0.74f, 0.70f));
  auto red = Lit(Color(0.9f, 0.2f, 0.18f));
  auto white = Lit(Color(0.96f, 0.96f, 0.96f));

  // Floors only receive shadows; nothing lies below them to shade.
  Solid("Ground", ProceduralMesh::Plane(120, 120, 8), grass, {0, -0.02f, 0})->GetComponent<MeshRenderer>()->castShadows = false;
  // The box is 0.2 high and centred at -0.1, which puts the playing surface at y = 0. The ground
  // lies at -0.02, just low enough not to flicker through it.
  Solid("Green", ProceduralMesh::RoundedBox({8, 0.2f, 18}, 1.5f, 6), green, {0, -0.1f, 1})
      ->GetComponent<MeshRenderer>()
      ->castShadows = false;
  // A wall 0.4 thick centred at 4.2 has its inner face at 4.0, exactly the edge of the 8-wide
  // green.
  for (float side : {-1.0f, 1.0f}) Solid("Wall", ProceduralMesh::Box({0.4f, 0.6f, 18}), wood, {side * 4.2f, 0.2f, 1});
  // The green spans z from -8 to 10, so the end walls touch it at both ends; their width of 8.8
  // also covers the side walls' thickness.
  Solid("BackWall", ProceduralMesh::Box({8.8f, 0.6f, 0.4f}), wood, {0, 0.2f, 10.2f});
  Solid("FrontWall", ProceduralMesh::Box({8.8f, 0.6f, 0.4f}), wood, {0, 0.2f, -8.2f});
  Solid("Ramp", ProceduralMesh::Ramp({3, 0.6f, 2.5f}), stone, {-1.8f, 0.0f, 4.5f});
  for (int i = 0; i < 3; ++i) {
    Solid("Bumper", ProceduralMesh::Cylinder(0.45f, 0.8f, 28), red, {-2.2f + 2.2f * static_cast<float>(i), 0.4f, 1.5f});
  }
  // The cup is no hole but a dark disc whose top rises 0.015 above the green, enough to be seen.
  Solid("Cup", ProceduralMesh::Cylinder(0.32f, 0.02f, 32), Lit(Color(0.05f, 0.08f, 0.05f)), {1.8f, 0.005f, 7.5f});
  Solid("Pole", ProceduralMesh::Cylinder(0.04f, 2.4f, 12), white, {1.8f, 1.2f, 7.5f});
  // The flag's left edge is at 2.27 - 0.45 = 1.82, inside the pole, which reaches to 1.84, so no
  // gap shows.
  Solid("Flag", ProceduralMesh::Box({0.9f, 0.55f, 0.03f}), red, {2.27f, 2.1f, 7.5f});
  for (int i = 0; i < 6; ++i) {
    // 1.05 radians is about 60 degrees, which spreads the six trees almost evenly around an
    // ellipse centred at z = 6.
    float a = static_cast<float>(i) * 1.05f;
    Solid("Tree", ProceduralMesh::Sphere(1.3f, 20, 14), Lit(Color(0.18f, 0.42f, 0.2f)),
          {std::cos(a) * 11.0f, 1.3f, 6.0f + std::sin(a) * 6.0f});
  }

  // This start position holds only until Roller's first Update replaces it.
  auto* ball = Solid("Ball", ProceduralMesh::Sphere(0.25f, 24, 16), white, {0, 0.25f, -3});
  ball->AddComponent<Roller>();
  auto* trail = ball->AddComponent<TrailRenderer>();
  trail->time = 1.2f;
  trail->widthMultiplier = 0.35f;
  // Width and alpha both run down to zero, so the trail tapers off instead of ending in a hard
  // edge.
  trail->widthCurve = AnimationCurve::Linear(1.0f, 0.0f);
  trail->colorGradient = Gradient(Color(1, 0.9f, 0.3f, 0.9f), Color(1, 0.4f, 0.1f, 0.0f));

  auto* aim = GameObject::Create("AimLine")->AddComponent<LineRenderer>();
  aim->SetPositions({{0, 0.05f, -6}, {0.6f, 0.05f, -4.5f}, {1.0f, 0.05f, -3.0f}});
  aim->SetWidth(0.18f, 0.04f);
  aim->SetColors(Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0.1f));

  auto* sparkles = GameObject::Create("Sparkles");
  sparkles->transform().SetPosition({1.8f, 0.1f, 7.5f});
  // Turning -90 degrees about x points the object's forward axis straight up, so the sparkles rise
  // from the cup.
  sparkles->transform().SetEulerAngles({-90, 0, 0});
  auto* ps = sparkles->AddComponent<ParticleSystem>();
  ps->main.startLifetime = 1.4f;
  ps->main.startSpeed = 1.6f;
  ps->main.startSize = 0.16f;
  ps->main.startColor = Color(1.0f, 0.9f, 0.35f, 1.0f);
  ps->main.gravityModifier = 0.1f;
  // At 30 a second and 1.4 seconds of life, about 42 particles are alive at once.
  ps->emission.rateOverTime = 30;
  ps->shape.angle = 20;
  ps->shape.radius = 0.2f;
  ps->colorOverLifetime = Gradient(Color(1, 1, 1, 1), Color(1, 1, 1, 0));

  auto* labelGo = GameObject::Create("NameLabel");
  auto* label = labelGo->AddComponent<TextMesh>();
  label->text = "You";
  label->characterSize = 0.05f;
  label->fontSize = 60;
  label->color = Color(1, 1, 1);
  label->font = Font::Get("DejaVuSans-Bold");
  // Follow keeps a plain pointer, so the ball must outlive the label or the target be set to null
  // first.
  labelGo->AddComponent<Follow>()->target = &ball->transform();

  return BuildHud();
}

}  // namespace engine::demo

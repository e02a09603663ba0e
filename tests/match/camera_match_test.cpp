// The cameras in a match run by the real match controller: an environment scene with the camera
// set-up and one hole with its camera rig, played headless.
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/camera/composer.h"
#include "engine/camera/orbital_transposer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/renderer.h"
#include "match/game_controller.h"
#include "match/level.h"
#include "match/player.h"
#include "match/view/camera_controller.h"
#include "match/view/level_vcam_settings.h"
#include "match/view/look_pivot.h"
#include "match/view/player_view_prefab.h"
#include "match/view/transparency_controller.h"
#include "match/view/transparency_object.h"
#include "match/view/transparency_render_feature.h"

namespace golf {
namespace {

using engine::GameObject;
using engine::Vector3;

// Starts a match through GameController and watches what the cameras and the renderer do as it
// opens. SetUp registers BuildEnvironment as the GreenPark scene and hands the controller one hole
// from HolePrefab, so StartCourse finds both. A test then runs frames until a match state is
// reached and inspects the brain, the virtual cameras or the frame's draws. State changes are
// stamped with engine time as they arrive, so a test can measure from a state to a camera event.
constexpr Vector3 CupPosition{0, 0, 12};

// Damping is zero on both the orbit and the aim, so the camera does not lag behind the point it
// follows.
engine::VirtualCamera* MakeVcam(const char* name, engine::Transform& parent) {
  auto* go = GameObject::Create(name, &parent);
  auto* vcam = go->AddComponent<engine::VirtualCamera>();
  auto* orbit = go->AddComponent<engine::OrbitalTransposer>();
  orbit->FollowOffset = {0, 2, -6};
  orbit->Damping = Vector3(0);
  auto* aim = go->AddComponent<engine::Composer>();
  aim->HorizontalDamping = aim->VerticalDamping = 0;
  return vcam;
}

// The environment: main camera with its brain, the two cameras the controller drives and the
// see-through scenery's controller.
void BuildEnvironment() {
  auto* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->AddComponent<engine::CameraBrain>();
  auto* rig = GameObject::Create("Cameras");
  // Inactive while it is being filled, so the controller first becomes active with both cameras
  // assigned.
  rig->SetActive(false);
  auto* controller = rig->AddComponent<CameraController>();
  controller->ballVcam = MakeVcam("Ball camera", rig->transform());
  controller->finishVcam = MakeVcam("Finish camera", rig->transform());
  rig->SetActive(true);
  auto* seeThrough = GameObject::Create("Transparency");
  seeThrough->SetActive(false);
  seeThrough->AddComponent<TransparencyController>()->renderFeature = std::make_shared<TransparencyRenderFeature>();
  seeThrough->SetActive(true);
}

LookPivot* MakePivot(const char* name, engine::Transform& parent, const Vector3& at) {
  auto* go = GameObject::Create(name, &parent);
  go->transform().SetPosition(at);
  auto* pivot = go->AddComponent<LookPivot>();
  pivot->Origin = &go->transform();
  return pivot;
}

// A flat hole with six start positions along x, the cup ahead, a see-through wall behind the
// start positions (between them and the ball camera) and the camera rig.
engine::PrefabRef HolePrefab() {
  // The lambda builds a new hole on each call. Its root stays inactive until GatherParts has run,
  // so the level and its pivots become active with their references in place.
  return engine::MakePrefab("Camera hole", [](engine::Transform* parent) {
    auto* root = GameObject::Create("Camera hole", parent);
    root->SetActive(false);
    auto* level = root->AddComponent<Level>();
    level->levelName = "CameraHole";
    auto* ground = GameObject::Create("Ground", &root->transform());
    // One unit thick and centred at -0.5, so the surface lies at y = 0. Along z it reaches from -5
    // to 15, which holds the wall at -3, the start positions at 0 and the cup at 12.
    ground->transform().SetPosition({0, -0.5f, 5});
    ground->AddComponent<engine::BoxCollider>(Vector3(20, 1, 20));
    for (int i = 0; i < 6; ++i) {
      auto* start = GameObject::Create("Start", &root->transform());
      start->transform().SetPosition({-2.5f + static_cast<float>(i), 0.5f, 0});
      level->startPositionPoints.emplace_back(&start->transform());
    }
    auto* wall = GameObject::Create("Back wall", &root->transform());
    // The ball camera's unturned offset is {0, 2, -6}, so its line to a ball at z = 0 crosses z =
    // -3 one unit above the ball. That is below the wall's top at 1.5 while the ball is less than
    // half a unit up.
    wall->transform().SetPosition({0, 0.75f, -3});
    wall->AddComponent<engine::BoxCollider>(Vector3(10, 1.5f, 0.2f));
    wall->AddComponent<engine::MeshFilter>()->sharedMesh = engine::ProceduralMesh::Box({10, 1.5f, 0.2f});
    wall->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create());
    wall->AddComponent<TransparencyObject>();
    auto* rigObject = GameObject::Create("Camera rig", &root->transform());
    auto* rig = rigObject->AddComponent<LevelVCamSettings>();
    rig->ballPivot = MakePivot("Ball pivot", rigObject->transform(), {0, 0, 0});
    // keepPosition makes the pivot follow the ball, and without setLookRotation it does not turn
    // to face it. The cup's pivot leaves both at their defaults and does the reverse: it stays put
    // and turns.
    rig->ballPivot->keepPosition = true;
    rig->ballPivot->setLookRotation = false;
    rig->poiAutoGrabber = MakePivot("Grabber pivot", rigObject->transform(), {0, 0, 0});
    rig->poiAutoGrabber->keepPosition = true;
    rig->poiAutoGrabber->setLookRotation = false;
    rig->finishPoi = MakePivot("Cup point", rigObject->transform(), CupPosition);
    // Without damping the pivot completes its turn in one frame, so the quarter turn can be
    // checked closely.
    rig->finishPoi->useLookDamping = false;
    level->levelVCamSettings = rigObject;
    level->GatherParts();
    root->SetActive(true);
    return root;
  });
}

class CameraMatchTest : public ::testing::Test {
 protected:
  // The match object stays inactive until the player template and the level list are set. The
  // subscription is made before a test calls StartCourse, so the first state of the course is
  // recorded too.
  void SetUp() override {
    engine::SceneManager::RegisterScene("GreenPark", BuildEnvironment);
    auto* go = GameObject::Create("Game");
    go->SetActive(false);
    match = go->AddComponent<GameController>();
    match->playerTemplate = MakePlayerViewPrefab({}, {});
    match->settingLevelsList = {{SettingType::GreenPark, {HolePrefab()}}};
    go->SetActive(true);
    states = match->StateChanged.Subscribe([this](GameState s, GameState) {
      stateTimes.push_back({s, engine::Time::time()});
    });
  }
  // The callback captures this, so the subscription has to end before the fixture's members are
  // destroyed.
  void TearDown() override { states.Dispose(); }

  float TimeOf(GameState s) const {
    for (const auto& [state, time] : stateTimes) {
      if (state == s) return time;
    }
    return -1;
  }

  engine::HeadlessRunner runner;
  GameController* match = nullptr;
  engine::Subscription states;
  std::vector<std::pair<GameState, float>> stateTimes;
};

TEST_F(CameraMatchTest, AHoleOpensOnTheCupHoldsASecondAndBlendsToTheBallInTwo) {
  match->StartCourse(SettingType::GreenPark, GameMode::Race);
  ASSERT_TRUE(runner.RunUntil([&] { return match->State() == GameState::WaitingForStart; }, 600));
  runner.Frame();
  auto* controller = CameraController::Instance();
  ASSERT_TRUE(controller);
  auto* brain = engine::Camera::main()->GetComponent<engine::CameraBrain>();
  engine::VirtualCamera* finishCam = controller->finishVcam.get();
  engine::VirtualCamera* ballCam = controller->ballVcam.get();

  // A cut to the cup's camera, which orbits the cup's point.
  EXPECT_EQ(brain->ActiveVirtualCamera(), finishCam);
  EXPECT_FALSE(brain->IsBlending());
  ASSERT_TRUE(finishCam->Follow);
  EXPECT_LT(engine::Distance(finishCam->Follow->position(), CupPosition), 1e-4f);

  // One second on the cup, then a two-second blend to the ball camera.
  ASSERT_TRUE(runner.RunUntil([&] { return brain->IsBlending(); }, 600));
  // A blend is noticed only at a frame boundary, so measured times get a tolerance of one and a
  // half frames, 0.025 s. Duration is a setting and is compared as an exact value.
  const float held = engine::Time::time() - TimeOf(GameState::WaitingForStart);
  EXPECT_NEAR(held, 1.0f, 1.5f / 60);
  EXPECT_EQ(brain->ActiveBlend()->From(), finishCam);
  EXPECT_EQ(brain->ActiveBlend()->To(), ballCam);
  EXPECT_FLOAT_EQ(brain->ActiveBlend()->Duration(), 2.0f);
  const float blendStart = engine::Time::time();
  ASSERT_TRUE(runner.RunUntil([&] { return !brain->IsBlending(); }, 600));
  EXPECT_NEAR(engine::Time::time() - blendStart, 2.0f, 1.5f / 60);
  EXPECT_EQ(match->State(), GameState::InProgress) << "play starts as the blend completes";
  EXPECT_NEAR(TimeOf(GameState::InProgress) - blendStart, 2.0f, 1.5f / 60);

  // The ball camera orbits the pivot that sits on the player's ball.
  Player* you = match->You();
  ASSERT_TRUE(ballCam->Follow);
  EXPECT_LT(engine::Distance(ballCam->Follow->position(), you->ballGraphics->transform().position()), 1e-3f);
  // The cup's point has turned so the ball lies a quarter turn to its side.
  Vector3 toBall = you->ballGraphics->transform().position() - CupPosition;
  toBall.y = 0;
  // Both directions are level, so a dot product of 0 means 90 degrees, and 1e-3 allows about 0.06
  // degrees. The check does not tell on which side the ball lies.
  EXPECT_NEAR(engine::Dot(finishCam->Follow->forward(), engine::Normalized(toBall)), 0.0f, 1e-3f);
}

TEST_F(CameraMatchTest, TheWallBetweenTheBallCameraAndThePlayersBallIsSeeThrough) {
  match->StartCourse(SettingType::GreenPark, GameMode::Race);
  ASSERT_TRUE(runner.RunUntil([&] { return match->State() == GameState::InProgress; }, 600));
  runner.Frame();
  GameObject* wall = nullptr;
  for (auto* obj : engine::FindObjectsOfType<TransparencyObject>()) wall = &obj->gameObject();
  ASSERT_TRUE(wall);
  auto* renderer = wall->GetComponent<engine::MeshRenderer>();
  std::vector<int> passes;
  bool ordinary = false;
  for (const auto& draw : engine::RenderPipeline::Current().frameDraws()) {
    if (draw.renderer != renderer) continue;
    if (draw.commandBuffer.empty()) ordinary = true;
    else passes.push_back(draw.pass);
  }
  // Order and count both matter: pass 2 comes before pass 0, each once. An ordinary draw on top of
  // these would still show the wall in the usual way, so there must be none.
  EXPECT_EQ(passes, (std::vector<int>{2, 0})) << "swept from the match's player's ball";
  EXPECT_FALSE(ordinary);
}

}  // namespace
}  // namespace golf

#include "content/scenes/environment_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "common/common_utils.h"
#include "content/holes/match_content.h"
#include "content/scenes/setting_look.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/composer.h"
#include "engine/camera/orbital_transposer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "match/view/camera_controller.h"
#include "match/view/transparency_controller.h"
#include "match/view/transparency_render_feature.h"

namespace golf {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Keeps the sky centred on the camera, so it is never reached.
class SkyDome : public engine::Behaviour {
 public:
  void LateUpdate() override {
    if (engine::Camera* camera = engine::Camera::main()) transform().SetPosition(camera->transform().position());
  }
};

// Vertices of the sky's horizon ring may sit a rounding error above it.
constexpr float HorizonMargin = 0.01f;

// The surroundings draw after the hole and the land last of the opaques: most of their pixels lie
// behind the course, and a hidden pixel is skipped only when something nearer was drawn first.
constexpr int SurroundingsQueue = engine::RenderQueue::Geometry + 1;
constexpr int LandQueue = engine::RenderQueue::Geometry + 2;

std::shared_ptr<engine::Material> Lit(const Color& color, int renderQueue) {
  auto material = engine::Material::Create(engine::Shaders::Lit);
  material->SetColor(color);
  material->renderQueue = renderQueue;
  return material;
}

engine::MeshRenderer* Solid(const char* name, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                            const Vector3& at, engine::Transform* parent) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetPosition(at);
  go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::move(material));
  return renderer;
}

void BuildSky(const SettingLook& look) {
  auto mesh = engine::ProceduralMesh::Sphere(EnvironmentScene::SkyRadius, 24, 16);
  mesh->colors.clear();
  for (const Vector3& v : mesh->vertices) {
    const float up = engine::Mathf::Clamp01(v.y / EnvironmentScene::SkyRadius);
    mesh->colors.push_back(Color::Lerp(look.skyHorizon, look.skyTop, std::sqrt(up)));
  }
  // Below the horizon the dome would only repeat the camera's clear colour, the horizon's: it keeps
  // the triangles that reach above it.
  std::vector<uint32_t> upper;
  for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
    const uint32_t* t = &mesh->triangles[i];
    const float top = std::max({mesh->vertices[t[0]].y, mesh->vertices[t[1]].y, mesh->vertices[t[2]].y});
    if (top > HorizonMargin) upper.insert(upper.end(), t, t + 3);
  }
  mesh->triangles = std::move(upper);
  mesh->MarkModified();
  auto material = engine::Material::Create(engine::Shaders::Unlit);
  material->SetColor(Color::White());
  material->SetFloat("_Cull", 1);  // seen from inside
  material->SetFloat("_ZWrite", 0);
  // Behind everything, drawn after the scenery: only the pixels nothing else covers are shaded.
  material->SetFloat("_AtFarPlane", 1);
  material->renderQueue = engine::RenderQueue::Sky;
  auto* sky = Solid("Sky", std::move(mesh), std::move(material), Vector3(0), nullptr);
  sky->castShadows = false;
  sky->receiveShadows = false;
  sky->gameObject().AddComponent<SkyDome>();
}

void BuildLight(const SettingLook& look) {
  engine::RenderSettings::ambientLight = look.ambient;
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogColor = look.skyHorizon;
  engine::RenderSettings::fogStartDistance = look.fogStart;
  engine::RenderSettings::fogEndDistance = look.fogEnd;
  // Shadows as far ahead as the hole in play and the trees round it (fog covers the rest), in a map
  // of a quarter of the engine's texels: filling and sampling it is much of a software-drawn frame.
  engine::RenderSettings::shadowDistance = EnvironmentScene::ShadowDistance;
  engine::RenderSettings::shadowResolution = EnvironmentScene::ShadowResolution;
  auto* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles(look.sunAngles);
  auto* light = sun->AddComponent<engine::Light>();
  light->color = look.sun;
  light->intensity = 0.95f;
  light->shadowStrength = 0.6f;
}

// Adds a copy of `part` moved by `offset` to `into`: the surroundings draw as a few large meshes
// instead of a hundred small ones.
void AppendMoved(engine::Mesh& into, const engine::Mesh& part, const Vector3& offset) {
  const auto base = static_cast<uint32_t>(into.vertices.size());
  for (const Vector3& v : part.vertices) into.vertices.push_back(v + offset);
  into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
  for (uint32_t i : part.triangles) into.triangles.push_back(base + i);
}

// Trees, rock spires or pines on a ring round the holes, the same every time. Each sector of the
// ring is a mesh of its own, so the sectors behind the camera are left out and the far ones are
// drawn without the shadow look-up.
void BuildDecoration(const SettingLook& look, engine::Transform& parent) {
  constexpr int Count = 48;
  constexpr int PerSector = Count / EnvironmentScene::DecorationSectors;
  auto crownMaterial = Lit(look.decoration, SurroundingsQueue), trunkMaterial = Lit(look.decorationTrunk, SurroundingsQueue);
  std::shared_ptr<engine::Mesh> crowns, trunks;
  auto addSector = [&] {
    for (auto& [name, mesh, material] : {std::tuple{"Crowns", crowns, crownMaterial}, {"Trunks", trunks, trunkMaterial}}) {
      if (mesh->vertices.empty()) continue;
      mesh->name = name;
      mesh->RecalculateBounds();
      Solid(name, mesh, material, Vector3(0), &parent);
    }
  };
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < Count; ++i) {
    if (i % PerSector == 0) {
      if (crowns) addSector();
      crowns = std::make_shared<engine::Mesh>();
      trunks = std::make_shared<engine::Mesh>();
    }
    const float angle = 2 * engine::Mathf::PI * (static_cast<float>(i) + next() * 0.6f) / Count;
    const float distance = 14 + next() * 22;
    const float size = 0.7f + next() * 0.9f;
    const Vector3 at(std::sin(angle) * distance, EnvironmentScene::LandHeight, std::cos(angle) * distance + 1);
    if (look.pointedDecoration) {
      // Three shrinking tiers make a pine, or a spire of rock.
      for (int tier = 0; tier < 3; ++tier) {
        const float t = static_cast<float>(tier);
        AppendMoved(*crowns, *engine::ProceduralMesh::Cylinder(size * (1.0f - 0.28f * t), size * 0.9f, 10),
                    at + Vector3(0, size * (0.45f + 0.75f * t), 0));
      }
    } else {
      AppendMoved(*trunks, *engine::ProceduralMesh::Cylinder(0.15f * size, size * 1.2f, 8), at + Vector3(0, size * 0.6f, 0));
      AppendMoved(*crowns, *engine::ProceduralMesh::Sphere(size, 12, 8), at + Vector3(0, size * 1.7f, 0));
    }
  }
  addSector();
}

void BuildSurroundings(const SettingLook& look) {
  auto* root = GameObject::Create("Surroundings");
  auto* land = Solid("Land", engine::ProceduralMesh::Plane(240, 240, 8), Lit(look.land, LandQueue),
                     {0, EnvironmentScene::LandHeight, 0}, &root->transform());
  land->castShadows = false;
  BuildDecoration(look, root->transform());
}

engine::VirtualCamera* MakeVirtualCamera(const char* name, engine::Transform& parent, const Vector3& offset) {
  auto* go = GameObject::Create(name, &parent);
  auto* camera = go->AddComponent<engine::VirtualCamera>();
  go->AddComponent<engine::OrbitalTransposer>()->FollowOffset = offset;
  go->AddComponent<engine::Composer>();
  return camera;
}

void BuildCameras(const SettingLook& look) {
  auto* main = GameObject::Create("Main Camera");
  main->tag = "MainCamera";
  auto* camera = main->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = look.skyHorizon;
  camera->fieldOfView = 50;
  main->AddComponent<engine::CameraBrain>();
  auto* rig = GameObject::Create("Cameras");
  rig->SetActive(false);
  auto* controller = rig->AddComponent<CameraController>();
  controller->ballVcam = MakeVirtualCamera("Ball camera", rig->transform(), {0, 2.2f, -4.5f});
  controller->finishVcam = MakeVirtualCamera("Finish camera", rig->transform(), {0, 4, -5});
  rig->SetActive(true);
  auto* seeThrough = GameObject::Create("Transparency");
  seeThrough->SetActive(false);
  seeThrough->AddComponent<TransparencyController>()->renderFeature = std::make_shared<TransparencyRenderFeature>();
  seeThrough->SetActive(true);
}

}  // namespace

MatchHudLayout EnvironmentScene::Build(SettingType setting) {
  const SettingLook& look = SettingLook::For(setting);
  BuildSky(look);
  BuildLight(look);
  BuildSurroundings(look);
  BuildCameras(look);
  MatchHudStyle hud;
  hud.ballRadius = MatchContent::PlayerSettings().ballRadius;
  hud.tableBackground = look.hudPanel;
  hud.text = look.hudText;
  return MatchHudLayout::Build(hud);
}

void EnvironmentScene::RegisterAll(AddMatchView addMatchView) {
  for (SettingType setting : MatchContent::PlayableSettings) {
    engine::SceneManager::RegisterScene(CommonUtils::GetName(setting), [setting, addMatchView] {
      const MatchHudLayout hud = Build(setting);
      if (addMatchView) addMatchView(setting, hud);
    });
  }
}

}  // namespace golf

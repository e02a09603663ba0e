/*
 * Turns a hole's definition into drawn objects. Dress walks the pieces once: see-through ones get
 * an object of their own, the rest are gathered by colour and drawn as merged meshes under the
 * hole's root. The cup, pole and flag follow, and then the camera rig is given its pivots and
 * points of interest. All drawing goes through Draw, which also lists the renderer in the level,
 * and takes its materials from one Palette per hole.
 */
#include "content/scenes/hole_dressing.h"

#include <map>
#include <tuple>
#include <unordered_map>

#include "content/holes/piece_geometry.h"
#include "engine/camera/target_group.h"
#include "engine/physics/collider.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "match/level.h"
#include "match/view/camera_poi.h"
#include "match/view/camera_poi_auto_grabber.h"
#include "match/view/level_vcam_settings.h"
#include "match/view/look_pivot.h"
#include "match/view/transparency_object.h"

namespace golf {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Normals are computed from the triangles, so they rely on the winding set when the geometry was
// built.
std::shared_ptr<engine::Mesh> ToMesh(const TriangleMesh& triangles, const std::string& name) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = name;
  mesh->vertices = triangles.vertices;
  mesh->triangles.assign(triangles.triangles.begin(), triangles.triangles.end());
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

// One material per colour, shared by every piece of that colour, so a hole draws in few batches.
class Palette {
 public:
  std::shared_ptr<engine::Material> Get(const Color& color) {
    const uint32_t key = Key(color);
    auto& material = materials[key];
    if (!material) {
      material = engine::Material::Create(engine::Shaders::Lit);
      material->SetColor(color);
    }
    return material;
  }

 private:
  // Packs the colour into 8 bits per channel: (0.2, 0.45, 0.8) gives 51, 115, 204, or 0x3373CC.
  // Alpha is left out, and colours that round to the same bytes share the material of whichever
  // came first.
  static uint32_t Key(const Color& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(engine::Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
  }
  std::unordered_map<uint32_t, std::shared_ptr<engine::Material>> materials;
};

// Every visible part of the hole must be made here to be listed in level.renderers. The renderer
// is returned so that the caller can set its shadows.
engine::MeshRenderer* Draw(GameObject* go, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                           Level& level) {
  go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::move(material));
  level.renderers.emplace_back(renderer);
  return renderer;
}

bool IsFloor(HoleSurface surface) { return surface == HoleSurface::Ground || surface == HoleSurface::Ice; }

LookPivot* Pivot(GameObject* go) {
  auto* pivot = go->AddComponent<LookPivot>();
  pivot->Origin = &go->transform();
  return pivot;
}

// Finds the rig's children by name, so renaming "BallPivot" or "PoiGrabber" where the rig is built
// would leave the matching setting unassigned.
void DressCameraRig(const HoleParts& parts) {
  GameObject* rig = parts.cameraRig;
  auto* settings = rig->AddComponent<LevelVCamSettings>();
  for (engine::Transform* child : rig->transform().children()) {
    GameObject& go = child->gameObject();
    if (go.name == "BallPivot" || go.name == "PoiGrabber") {
      LookPivot* pivot = Pivot(&go);
      pivot->keepPosition = true;
      pivot->setLookRotation = false;
      (go.name == "BallPivot" ? settings->ballPivot : settings->poiAutoGrabber) = pivot;
      if (go.name == "PoiGrabber") {
        auto* grabber = go.AddComponent<CameraPOIAutoGrabber>();
        grabber->targetGroup = go.AddComponent<engine::TargetGroup>();
      }
    }
  }
  settings->finishPoi = Pivot(parts.finishPoint);
  const auto& pois = parts.definition->camera.pointsOfInterest;
  for (size_t i = 0; i < parts.pointsOfInterest.size(); ++i) {
    auto* poi = parts.pointsOfInterest[i]->AddComponent<CameraPOI>();
    // The first point is the finish and is sized from the green. The authored points follow, so
    // object i takes its values from definition i - 1, and there must be one more object than
    // definitions.
    if (i == 0) {
      poi->finishPoi = true;
      poi->radius = parts.definition->cup.green / 2;
    } else {
      poi->radius = pois[i - 1].radius;
      poi->weight = pois[i - 1].weight;
    }
  }
}

}  // namespace

void HoleDressing::Dress(const HoleParts& parts, const SettingLook& look) {
  Palette palette;
  Level& level = *parts.level;
  const HoleDefinition& hole = *parts.definition;
  // Pieces of one colour draw as one mesh, except the see-through ones, which fade on their own.
  struct Batch {
    TriangleMesh triangles;
    bool castShadows = false;
  };
  // Keyed by the exact float colour, not by the palette's rounded one: two nearly equal colours
  // make two meshes but may share a material.
  std::map<std::tuple<float, float, float>, Batch> batches;
  for (size_t i = 0; i < hole.pieces.size(); ++i) {
    // A copy, because the sand and snow step below changes its place and size while the definition
    // must stay intact.
    HolePiece piece = hole.pieces[i];
    const Color color = piece.color.value_or(look.Surface(piece.surface));
    const bool volume = piece.surface == HoleSurface::Sand || piece.surface == HoleSurface::Snow;
    if (volume) {
      // Sand and snow show as a thin layer on the floor, not as the whole volume.
      piece.position.y += -piece.size.y / 2 + 0.01f;
      piece.size.y = 0.02f;
    }
    const bool castShadows = !IsFloor(piece.surface) && !volume;
    if (piece.seeThrough) {
      GameObject* go = parts.pieces[i];
      // Drawn in the hole's frame: undo the place a solid box's own object stands at in the hole.
      auto* drawing = GameObject::Create("Drawing", &go->transform());
      // The triangles already include the piece's rotation R and position P. The child's inverse
      // transform cancels those of its parent: R * (R⁻¹v - R⁻¹P) + P = v.
      const engine::Quaternion undo = glm::inverse(go->transform().localRotation());
      drawing->transform().SetLocalRotation(undo);
      drawing->transform().SetLocalPosition(-(undo * go->transform().localPosition()));
      Draw(drawing, ToMesh(PieceTriangles(piece, PieceFaces::All), piece.name), palette.Get(color), level)->castShadows =
          castShadows;
      go->AddComponent<TransparencyObject>();
      continue;
    }
    Batch& batch = batches[{color.r, color.g, color.b}];
    batch.triangles.Append(PieceTriangles(piece, PieceFaces::All));
    // Shadows are set per mesh, so one casting piece makes all pieces of its colour cast.
    batch.castShadows = batch.castShadows || castShadows;
  }
  for (auto& [key, batch] : batches) {
    const Color color(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    auto* go = GameObject::Create("Pieces", &parts.root->transform());
    Draw(go, ToMesh(batch.triangles, "Pieces"), palette.Get(color), level)->castShadows = batch.castShadows;
  }

  // The cup: the green with its hole and pit, the flag on its pole.
  HoleCup cupAtOrigin = hole.cup;
  // CupTriangles adds the cup's position to each vertex. Zero leaves the placing to the cup object
  // the mesh hangs under.
  cupAtOrigin.position = Vector3(0);
  auto* green = Draw(GameObject::Create("Green", &parts.cup->transform()), ToMesh(CupTriangles(cupAtOrigin), "Green"),
                     palette.Get(look.green), level);
  green->castShadows = false;
  auto* pole = GameObject::Create("Pole", &parts.cup->transform());
  // The pole reaches from the pit's floor to FlagHeight above the green. With a dip of 0.05 and a
  // depth of 0.15 it is 1.8 long and centred at 0.7, so it spans -0.2 to 1.6.
  const float poleLength = FlagHeight + hole.cup.dip + hole.cup.depth;
  pole->transform().SetLocalPosition({0, poleLength / 2 - hole.cup.dip - hole.cup.depth, 0});
  Draw(pole, engine::ProceduralMesh::Cylinder(0.025f, poleLength, 10),
       palette.Get(Color(0.95f, 0.95f, 0.95f)), level);
  auto* flag = GameObject::Create("Flag", &parts.cup->transform());
  // Half the flag's width is 0.275, so its near edge lies at x = 0.025, exactly the pole's radius.
  flag->transform().SetLocalPosition({0.3f, FlagHeight - 0.2f, 0});
  Draw(flag, engine::ProceduralMesh::Box({0.55f, 0.35f, 0.02f}), palette.Get(Color(0.92f, 0.2f, 0.15f)), level);

  DressCameraRig(parts);
}

HoleDresser HoleDressing::For(SettingType setting) {
  const SettingLook* look = &SettingLook::For(setting);
  // The dresser outlives this call but keeps only a pointer, which stays valid because the looks
  // are static.
  return [look](const HoleParts& parts) { Dress(parts, *look); };
}

}  // namespace golf

#pragma once
// Meshes built in code, since the game ships no third-party art. All are centred on the origin
// unless noted, with outward normals and clockwise front faces.
#include <memory>

#include "engine/render/mesh.h"

namespace engine::ProceduralMesh {

std::shared_ptr<Mesh> Box(const Vector3& size = Vectors::one);
// A wedge: full height at +z, zero height at -z, base on y = 0.
std::shared_ptr<Mesh> Ramp(const Vector3& size = Vectors::one);
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A flat grid on y = 0, facing up.
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int cells = 1);
// A box whose vertical edges are rounded with the given radius.
std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int cornerSegments = 4);

}  // namespace engine::ProceduralMesh

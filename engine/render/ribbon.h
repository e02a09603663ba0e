#pragma once
// Camera-facing strips through a list of points, shared by lines and trails.
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/mesh.h"

namespace engine {

// Rebuilds `mesh` as a strip facing `cameraPosition`. u runs 0..1 along the strip.
void BuildRibbon(const std::vector<Vector3>& points, const Vector3& cameraPosition, const AnimationCurve& width,
                 float widthMultiplier, const Gradient& colors, bool loop, Mesh& mesh);

}  // namespace engine

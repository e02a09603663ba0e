/*
 * Builds simple solids and grids as vertex, normal, UV and index arrays. Each public builder fills
 * a new mesh and passes it through Finish before returning it. Box and Ramp are assembled from
 * Quad and Triangle, which give each face its own vertices and so hard edges; Cylinder and
 * RoundedBox trace an outline that Prism extrudes; Sphere and Plane lay out a vertex grid whose
 * neighbouring cells share vertices.
 */
#include "engine/render/procedural_mesh.h"

#include <algorithm>

namespace engine::ProceduralMesh {
namespace {

// Adds a quad a-b-c-d given clockwise as seen from its front.
void Quad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n) {
  // Read before the insert, so the indices are relative to this quad's first vertex: 0 for the
  // first quad in a mesh, 4 for the second.
  auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {n, n, n, n});
  m.uv.insert(m.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Derives the flat normal from the winding: a, b, c must run clockwise seen from the front, or
// both the normal and the visible side flip.
void Triangle(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  Vector3 n = Normalized(glm::cross(b - a, c - a));
  m.vertices.insert(m.vertices.end(), {a, b, c});
  m.normals.insert(m.normals.end(), {n, n, n});
  m.uv.insert(m.uv.end(), {{0, 0}, {0, 1}, {1, 1}});
  m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
}

// Must run after the last vertex is added, since the bounds come from the finished mesh and the
// draw list culls by them.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
  m->name = name;
  m->RecalculateBounds();
  m->MarkModified();
  return m;
}

// Extrudes a closed outline (in x/z, counter-clockwise seen from above with +z at the top) into a prism from y0 to y1.
void Prism(Mesh& m, const std::vector<Vector2>& outline, float y0, float y1, bool smoothSides) {
  size_t n = outline.size();
  Vector3 centerTop{0, y1, 0}, centerBottom{0, y0, 0};
  // Each outline edge adds one side and two cap triangles, all with their own vertices; the modulo
  // joins the last point back to the first.
  for (size_t i = 0; i < n; ++i) {
    Vector2 p = outline[i], q = outline[(i + 1) % n];
    Vector3 a0{p.x, y0, p.y}, a1{p.x, y1, p.y}, b0{q.x, y0, q.y}, b1{q.x, y1, q.y};
    Vector3 faceN = Normalized(glm::cross(a1 - a0, b1 - a0));
    if (smoothSides) {
      auto base = static_cast<uint32_t>(m.vertices.size());
      // Smooth normals point away from the y axis, so neighbouring sides agree at their shared
      // edge. This suits outlines centred on the origin.
      Vector3 na = Normalized(Vector3(p.x, 0, p.y)), nb = Normalized(Vector3(q.x, 0, q.y));
      // A radial normal more than 60 degrees off the face (cosine below 0.5) gives way to the flat
      // one. On a long side from (1.9, 0.5) to (-1.9, 0.5) the dot product is about 0.25, so the
      // side shades flat.
      if (glm::dot(na, faceN) < 0.5f) na = faceN;
      if (glm::dot(nb, faceN) < 0.5f) nb = faceN;
      m.vertices.insert(m.vertices.end(), {a0, a1, b1, b0});
      m.normals.insert(m.normals.end(), {na, na, nb, nb});
      // Since sides share no vertices, the last one can end at u = 1 instead of jumping back to 0.
      float u0 = static_cast<float>(i) / static_cast<float>(n), u1 = static_cast<float>(i + 1) / static_cast<float>(n);
      m.uv.insert(m.uv.end(), {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}});
      m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
      Quad(m, a0, a1, b1, b0, faceN);
    }
    // Caps are fans around the y axis, so the outline must enclose the origin and each of its
    // points be visible from there.
    Triangle(m, centerTop, b1, a1);
    Triangle(m, centerBottom, a0, b0);
  }
}

}  // namespace

std::shared_ptr<Mesh> Box(const Vector3& size) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = size * 0.5f;
  // Corners 0 to 3 circle the -z face and 4 to 7 repeat them at +z. The quads below list them
  // clockwise seen from outside.
  Vector3 c[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                  {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  Quad(*m, c[0], c[3], c[2], c[1], Vectors::back);     // -z
  Quad(*m, c[5], c[6], c[7], c[4], Vectors::forward);  // +z
  Quad(*m, c[4], c[7], c[3], c[0], Vectors::left);     // -x
  Quad(*m, c[1], c[2], c[6], c[5], Vectors::right);    // +x
  Quad(*m, c[3], c[7], c[6], c[2], Vectors::up);       // +y
  Quad(*m, c[4], c[0], c[1], c[5], Vectors::down);     // -y
  return Finish(m, "Box");
}

// Five faces are enough: the slope comes down to the base at -z, so no wall is needed there.
std::shared_ptr<Mesh> Ramp(const Vector3& size) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = size * 0.5f;
  Vector3 b0{-h.x, 0, -h.z}, b1{h.x, 0, -h.z}, b2{h.x, 0, h.z}, b3{-h.x, 0, h.z};
  Vector3 t2{h.x, size.y, h.z}, t3{-h.x, size.y, h.z};
  // Perpendicular to the slope direction (0, size.y, size.z). A unit ramp gives about (0, 0.71,
  // -0.71).
  Vector3 slopeN = Normalized(Vector3(0, size.z, -size.y));
  Quad(*m, b0, t3, t2, b1, slopeN);
  Quad(*m, b2, t2, t3, b3, Vectors::forward);
  Quad(*m, b3, b0, b1, b2, Vectors::down);
  Triangle(*m, b0, b3, t3);
  Triangle(*m, b1, t2, b2);
  return Finish(m, "Ramp");
}

// Angles grow from +x towards +z, the counter-clockwise order Prism needs for outward sides. Fewer
// than 3 segments are raised to 3.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  std::vector<Vector2> outline;
  for (int i = 0; i < segments; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    outline.push_back({std::cos(a) * radius, std::sin(a) * radius});
  }
  Prism(*m, outline, -height * 0.5f, height * 0.5f, true);
  return Finish(m, "Cylinder");
}

// Rows run from the bottom pole (v = 0) to the top. The defaults give 17 rows of 25 vertices, 425
// in all.
std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float phi = v * Mathf::PI;
    // One column more than segments: the last repeats the first position with u = 1, so the
    // texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float theta = u * 2.0f * Mathf::PI;
      Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
      m->vertices.push_back(n * radius);
      m->normals.push_back(n);
      m->uv.push_back({u, v});
    }
  }
  auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = r * row + s, b = a + row;
      // a and a + 1 lie on the lower row, b and b + 1 on the upper. At the poles one triangle of
      // each pair has no area.
      m->triangles.insert(m->triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  return Finish(m, "Sphere");
}

// The UVs span 0 to 1 over the whole plane whatever the cell count, so more cells add vertices
// without repeating the texture.
std::shared_ptr<Mesh> Plane(float width, float depth, int cells) {
  auto m = std::make_shared<Mesh>();
  cells = std::max(1, cells);
  auto row = static_cast<uint32_t>(cells + 1);
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(cells), v = static_cast<float>(z) / static_cast<float>(cells);
      m->vertices.push_back({(u - 0.5f) * width, 0, (v - 0.5f) * depth});
      m->normals.push_back(Vectors::up);
      m->uv.push_back({u, v});
    }
  }
  for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z) {
    for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x) {
      uint32_t a = z * row + x, b = a + row;
      m->triangles.insert(m->triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  }
  return Finish(m, "Plane");
}

std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int cornerSegments) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = size * 0.5f;
  // A larger radius would push the corner centres past each other and make the outline cross
  // itself.
  radius = Mathf::Clamp(radius, 0.0f, std::min(h.x, h.z));
  cornerSegments = std::max(1, cornerSegments);
  std::vector<Vector2> outline;
  // Corners counter-clockwise seen from above: +x+z, -x+z, -x-z, +x-z.
  const Vector2 centers[4] = {{h.x - radius, h.z - radius}, {-h.x + radius, h.z - radius},
                              {-h.x + radius, -h.z + radius}, {h.x - radius, -h.z + radius}};
  // Each corner adds a quarter arc with both ends included; the edge from one arc's end to the
  // next arc's start forms the flat side. Four segments give 4 * 5 = 20 points.
  for (int c = 0; c < 4; ++c) {
    float start = static_cast<float>(c) * Mathf::PI * 0.5f;
    for (int i = 0; i <= cornerSegments; ++i) {
      float a = start + (Mathf::PI * 0.5f) * static_cast<float>(i) / static_cast<float>(cornerSegments);
      outline.push_back(centers[c] + Vector2(std::cos(a), std::sin(a)) * radius);
    }
  }
  Prism(*m, outline, -h.y, h.y, true);
  return Finish(m, "RoundedBox");
}

}  // namespace engine::ProceduralMesh

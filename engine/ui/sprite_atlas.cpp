/*
 * Draws a set of named pictures from distance formulas and hands them out as sprites of one
 * texture. Each picture is a function from a point to a colour: distance helpers describe the
 * outline, Fill() turns a distance into coverage, and Over() stacks the layers. The constructor
 * cuts the sprite rectangles while PaintShapes() fills the pixels later; both number the cells by
 * walking Shapes() in list order, so that order must be the same on every call.
 */
#include "engine/ui/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int AtlasSize = 512;
constexpr int Cell = 64;

// Signed distances (negative inside) in cell units, centre at (0, 0), cell from -1 to 1.
float Circle(Vector2 p, float r) { return Magnitude(p) - r; }
// Folds the point into one quadrant and measures to a box shrunk by the radius, then grows the
// result by the radius to round the corners. For p = (1, 0), half 0.95 and radius 0.5, q is (0.55,
// -0.45) and the distance is 0.55 - 0.5 = 0.05, just outside.
float Box(Vector2 p, Vector2 half, float radius) {
  Vector2 q = glm::abs(p) - half + Vector2(radius);
  return Magnitude(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// The nearest point is clamped to the ends, which rounds them; width is half the stroke's
// thickness. a and b must differ, or the division is by zero.
float Segment(Vector2 p, Vector2 a, Vector2 b, float width) {
  Vector2 pa = p - a, ba = b - a;
  float h = Mathf::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return Magnitude(pa - ba * h) - width;
}
// Keeps the smallest squared distance to an edge and flips the sign at each edge that a ray
// towards +x crosses, so either winding works. Needs at least one vertex, and neighbouring
// vertices must differ.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vector2 e = v[j] - v[i], w = p - v[i];
    Vector2 b = w - e * Mathf::Clamp01(glm::dot(w, e) / glm::dot(e, e));
    d = std::min(d, glm::dot(b, b));
    // One end is tested with >= and the other with <, so a ray through a shared vertex is not
    // counted twice where the outline passes on.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

struct Shape {
  const char* name;
  // Colour of a point (cell units) or transparent; distances antialias the edge.
  std::function<Color(Vector2)> paint;
  Vector4 border{0};
};

// px is one pixel in cell units (2 units over 64 pixels). Alpha is halved on the edge itself, full
// from half a pixel inside and zero from half a pixel outside.
Color Fill(float d, Color c, float px = 1.0f / 32.0f) {
  c.a *= Mathf::Clamp01(0.5f - d / px);
  return c;
}
// Colours are not premultiplied, so the mix is divided by the joint alpha; the early return keeps
// a fully clear pair from dividing by zero.
Color Over(Color top, Color bottom) {
  float a = top.a + bottom.a * (1.0f - top.a);
  if (a <= 0.0f) return Color::Clear();
  auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1.0f - top.a)) / a; };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

std::vector<Shape> Shapes() {
  const Color white = Color::White();
  const Color gold{1.0f, 0.80f, 0.20f}, darkGold{0.80f, 0.55f, 0.05f};
  return {
      {"White", [=](Vector2) { return white; }},
      {"RoundedPanel", [=](Vector2 p) { return Fill(Box(p, {0.95f, 0.95f}, 0.5f), white); }, {24, 24, 24, 24}},
      {"RoundedOutline",
       [=](Vector2 p) { return Fill(std::fabs(Box(p, {0.9f, 0.9f}, 0.45f)) - 0.06f, white); },
       {24, 24, 24, 24}},
      {"Circle", [=](Vector2 p) { return Fill(Circle(p, 0.95f), white); }},
      {"Ring", [=](Vector2 p) { return Fill(std::fabs(Circle(p, 0.8f)) - 0.12f, white); }},
      {"Coin",
       [=](Vector2 p) {
         // Layers go from the bottom up: dark rim, lighter face, then the upright bar.
         Color c = Fill(Circle(p, 0.92f), darkGold);
         c = Over(Fill(Circle(p, 0.75f), gold), c);
         return Over(Fill(Box(p, {0.12f, 0.42f}, 0.08f), darkGold), c);
       }},
      {"Gem",
       [=](Vector2 p) {
         Color c = Fill(Polygon(p, {{-0.8f, 0.3f}, {-0.45f, 0.75f}, {0.45f, 0.75f}, {0.8f, 0.3f}, {0.0f, -0.85f}}),
                        Color(0.2f, 0.85f, 0.55f));
         return Over(Fill(Polygon(p, {{-0.4f, 0.3f}, {0.0f, 0.7f}, {0.4f, 0.3f}, {0.0f, -0.5f}}), Color(0.6f, 1.0f, 0.8f)), c);
       }},
      {"Cup",
       [=](Vector2 p) {
         float bowl = std::max(Box(p - Vector2(0, 0.3f), {0.6f, 0.5f}, 0.1f), -(p.y - 0.75f));
         float cup = std::min(bowl, Box(p - Vector2(0, -0.35f), {0.12f, 0.25f}, 0.02f));
         cup = std::min(cup, Box(p - Vector2(0, -0.72f), {0.45f, 0.1f}, 0.05f));
         // The absolute value turns the disc's distance into that of a ring, 0.07 to either side
         // of the radius; min() joins it to the rest.
         cup = std::min(cup, std::fabs(Circle(p - Vector2(-0.62f, 0.4f), 0.25f)) - 0.07f);
         cup = std::min(cup, std::fabs(Circle(p - Vector2(0.62f, 0.4f), 0.25f)) - 0.07f);
         return Fill(cup, gold);
       }},
      {"Lock",
       [=](Vector2 p) {
         float body = Box(p - Vector2(0, -0.3f), {0.65f, 0.5f}, 0.12f);
         // max() intersects: only the ring above y = 0.2 remains, and that is the top edge of the
         // body (-0.3 + 0.5).
         float shackle = std::max(std::fabs(Circle(p - Vector2(0, 0.25f), 0.4f)) - 0.1f, -(p.y - 0.2f));
         return Over(Fill(Circle(p - Vector2(0, -0.3f), 0.12f), Color(0.3f, 0.3f, 0.3f)),
                     Fill(std::min(body, shackle), white));
       }},
      {"Flag",
       [=](Vector2 p) {
         Color pole = Fill(Box(p - Vector2(-0.6f, 0.0f), {0.06f, 0.9f}, 0.03f), white);
         return Over(Fill(Polygon(p, {{-0.55f, 0.85f}, {0.8f, 0.5f}, {-0.55f, 0.15f}}), Color(0.95f, 0.2f, 0.2f)), pole);
       }},
      {"ArrowLeft", [=](Vector2 p) { return Fill(Polygon(p, {{0.5f, 0.8f}, {-0.6f, 0.0f}, {0.5f, -0.8f}}), white); }},
      {"ArrowRight", [=](Vector2 p) { return Fill(Polygon(p, {{-0.5f, 0.8f}, {0.6f, 0.0f}, {-0.5f, -0.8f}}), white); }},
      {"Star",
       [=](Vector2 p) {
         std::vector<Vector2> pts;
         for (int i = 0; i < 10; ++i) {
           // Ten points 36 degrees apart, starting straight up, alternate between the outer radius
           // 0.95 and the inner 0.4 to give five tips.
           float a = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / 5.0f;
           float r = i % 2 == 0 ? 0.95f : 0.4f;
           pts.push_back({std::cos(a) * r, std::sin(a) * r});
         }
         return Fill(Polygon(p, pts), white);
       }},
      {"Glow",
       [=](Vector2 p) {
         Color c = white;
         // The square softens the fade: alpha is 0.25 halfway out and reaches zero at radius 1,
         // before the cell's corners.
         c.a = std::pow(Mathf::Clamp01(1.0f - Magnitude(p)), 2.0f);
         return c;
       }},
      {"Segment", [=](Vector2 p) { return Fill(Segment(p, {-0.8f, 0}, {0.8f, 0}, 0.15f), white); }},
  };
}

// The cell of the index-th shape: its lower-left pixel.
Vector2 CellCorner(int index) {
  // Eight cells fit in a row, so index 9 lands in column 1, row 1, at pixel (64, 64). The grid has
  // room for 64 shapes.
  constexpr int perRow = AtlasSize / Cell;
  return {static_cast<float>((index % perRow) * Cell), static_cast<float>((index / perRow) * Cell)};
}

void PaintShapes(Texture2D& texture) {
  int index = 0;
  for (const auto& shape : Shapes()) {
    const Vector2 corner = CellCorner(index++);
    const int cx = static_cast<int>(corner.x), cy = static_cast<int>(corner.y);
    // One pixel of padding keeps bilinear sampling inside the cell.
    for (int y = 1; y < Cell - 1; ++y) {
      for (int x = 1; x < Cell - 1; ++x) {
        // Samples at the pixel's centre: x = 1 maps to 1.5 / 32 - 1, about -0.95.
        Vector2 p{(static_cast<float>(x) + 0.5f) / (Cell / 2.0f) - 1.0f, (static_cast<float>(y) + 0.5f) / (Cell / 2.0f) - 1.0f};
        texture.SetPixel(cx + x, cy + y, shape.paint(p));
      }
    }
  }
}

}  // namespace

SpriteAtlas& SpriteAtlas::Default() {
  static SpriteAtlas atlas;
  return atlas;
}

// The sprites' places are known at once; their pixels are painted when the atlas is first drawn.
SpriteAtlas::SpriteAtlas() : texture_(Texture2D::CreatePainted(AtlasSize, AtlasSize, Color::Clear(), PaintShapes)) {
  texture_->name = "UI atlas";
  int index = 0;
  for (const auto& shape : Shapes()) {
    const Vector2 corner = CellCorner(index++);
    Rect r{corner.x + 1, corner.y + 1, Cell - 2.0f, Cell - 2.0f};
    // A small patch well inside the cell, so that filtering at its edges reads only white
    // neighbours and not the clear padding.
    if (std::string(shape.name) == "White") r = {corner.x + 8, corner.y + 8, 8, 8};
    sprites_[shape.name] = Sprite::Create(texture_, r, shape.border, shape.name);
  }
}

std::shared_ptr<Sprite> SpriteAtlas::Get(const std::string& name) const {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) {
    Debug::LogWarning("No sprite named " + name);
    return nullptr;
  }
  return it->second;
}

// The map sorts by name, so this is alphabetical order, not the order of the cells.
std::vector<std::string> SpriteAtlas::names() const {
  std::vector<std::string> out;
  for (const auto& [n, s] : sprites_) out.push_back(n);
  return out;
}

}  // namespace engine

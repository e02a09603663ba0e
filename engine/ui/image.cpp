/*
 * Builds the triangles for a sprite or a plain colour. PopulateMesh takes the rectangle, narrows
 * it if the aspect is to be kept, and passes it to the simple, sliced or filled path. These write
 * local positions paired with texture coordinates derived from the sprite's pixel rectangle.
 * Without a sprite the coordinates span 0 to 1 over the white texture, so only the colour shows.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector4 border, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->border = border;
  s->name = std::move(name);
  return s;
}
// Converts pixels to texture fractions: a sprite starting at x 32 in a texture 128 wide begins at
// 0.25.
Vector2 Sprite::uvMin() const {
  if (!texture) return {0, 0};
  return {rect.x / static_cast<float>(texture->width()), rect.y / static_cast<float>(texture->height())};
}
Vector2 Sprite::uvMax() const {
  if (!texture) return {1, 1};
  return {rect.xMax() / static_cast<float>(texture->width()), rect.yMax() / static_cast<float>(texture->height())};
}

std::shared_ptr<Texture2D> Image::mainTexture() const {
  return sprite && sprite->texture ? sprite->texture : Texture2D::WhiteTexture();
}

float Image::preferredWidth() { return sprite ? sprite->rect.width : 0.0f; }
float Image::preferredHeight() { return sprite ? sprite->rect.height : 0.0f; }

void Image::SetNativeSize() {
  if (!sprite) return;
  auto& rt = rectTransform();
  // With both anchors at one point the rectangle no longer stretches with its parent, so sizeDelta
  // is the size itself.
  rt.anchorMax = rt.anchorMin;
  rt.sizeDelta = {sprite->rect.width, sprite->rect.height};
}

void Image::PopulateMesh(std::vector<ScreenVertex>& out) {
  Rect r = rectTransform().rect();
  Color c = color;
  if (preserveAspect && sprite && sprite->rect.height > 0 && r.height > 0) {
    float aspect = sprite->rect.width / sprite->rect.height;
    // The rectangle is too wide for the sprite. A square sprite in 200 by 100 gets width 100, and
    // the pivot splits the spare 100: a pivot of 0.5 moves the left edge by 50.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * rectTransform().pivot.x;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * rectTransform().pivot.y;
      r.height = h;
    }
  }
  Vector2 uv0 = sprite ? sprite->uvMin() : Vector2(0), uv1 = sprite ? sprite->uvMax() : Vector2(1);
  switch (type) {
    case ImageType::Simple: AddQuad(out, {r.x, r.y}, {r.xMax(), r.yMax()}, uv0, uv1, c); break;
    case ImageType::Sliced: Sliced(out, r, c); break;
    case ImageType::Filled: Filled(out, r, c); break;
  }
}

// Cuts the rectangle into a 3 by 3 grid whose corners keep their size while the edges and middle
// stretch.
void Image::Sliced(std::vector<ScreenVertex>& out, const Rect& r, const Color& c) {
  if (!sprite || sprite->border == Vector4(0)) {
    AddQuad(out, {r.x, r.y}, {r.xMax(), r.yMax()}, sprite ? sprite->uvMin() : Vector2(0),
            sprite ? sprite->uvMax() : Vector2(1), c);
    return;
  }
  // The multiplier changes only how large the borders are drawn; the texture coordinates below use
  // the sprite's own border.
  Vector4 b = sprite->border / pixelsPerUnitMultiplier;
  // Borders shrink evenly when the rectangle is smaller than both together.
  float sx = std::min(1.0f, r.width / std::max(1e-3f, b.x + b.z));
  // Borders of 20 and 20 in a height of 30 scale by 0.75 to 15 each. The small floor avoids
  // dividing by zero when there are no borders.
  float sy = std::min(1.0f, r.height / std::max(1e-3f, b.y + b.w));
  float xs[4] = {r.x, r.x + b.x * sx, r.xMax() - b.z * sx, r.xMax()};
  float ys[4] = {r.y, r.y + b.y * sy, r.yMax() - b.w * sy, r.yMax()};
  Vector2 uv0 = sprite->uvMin(), uv1 = sprite->uvMax();
  float tw = static_cast<float>(sprite->texture->width()), th = static_cast<float>(sprite->texture->height());
  float us[4] = {uv0.x, uv0.x + sprite->border.x / tw, uv1.x - sprite->border.z / tw, uv1.x};
  float vs[4] = {uv0.y, uv0.y + sprite->border.y / th, uv1.y - sprite->border.w / th, uv1.y};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      // A missing border, or a middle squeezed out by shrunken borders, leaves a cell without
      // area.
      if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
      AddQuad(out, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
    }
  }
}

void Image::Filled(std::vector<ScreenVertex>& out, const Rect& r, const Color& c) {
  float f = Mathf::Clamp01(fillAmount);
  if (f <= 0.0f) return;
  Vector2 uv0 = sprite ? sprite->uvMin() : Vector2(0), uv1 = sprite ? sprite->uvMax() : Vector2(1);
  // Coordinates follow the position in the full rectangle, so a partial fill crops the sprite
  // instead of squashing it.
  auto uvAt = [&](Vector2 p) {
    return Vector2(Mathf::Lerp(uv0.x, uv1.x, (p.x - r.x) / r.width), Mathf::Lerp(uv0.y, uv1.y, (p.y - r.y) / r.height));
  };
  if (fillMethod != FillMethod::Radial360) {
    Vector2 lo{r.x, r.y}, hi{r.xMax(), r.yMax()};
    int a = fillMethod == FillMethod::Horizontal ? 0 : 1;
    float span = hi[a] - lo[a];
    // A fill of 0.25 over a width of 200 draws the first 50 and the first quarter of the sprite.
    if (fillOrigin == 0) hi[a] = lo[a] + span * f;
    else lo[a] = hi[a] - span * f;
    AddQuad(out, lo, hi, uvAt(lo), uvAt(hi), c);
    return;
  }
  // A fan from the centre, walking the rectangle's outline from the origin side.
  Vector2 center = r.center();
  float start = 270.0f - 90.0f * static_cast<float>(fillOrigin);  // degrees, 0 = +x, counter-clockwise
  float sweep = 360.0f * f * (fillClockwise ? -1.0f : 1.0f);
  // The segment count grows with the fill: half gives 32, and small fills still get 4.
  int steps = std::max(4, static_cast<int>(64 * f));
  // Follows a ray from the centre to the nearer of the side and the top or bottom edge. In a 200
  // by 100 rectangle, 0 degrees gives 100 sideways; the huge fallback stands for an edge the ray
  // runs parallel to.
  auto edgePoint = [&](float deg) {
    float rad = deg * Mathf::Deg2Rad;
    Vector2 d{std::cos(rad), std::sin(rad)};
    float tx = std::fabs(d.x) > 1e-6f ? (r.width * 0.5f) / std::fabs(d.x) : 1e9f;
    float ty = std::fabs(d.y) > 1e-6f ? (r.height * 0.5f) / std::fabs(d.y) : 1e9f;
    return center + d * std::min(tx, ty);
  };
  Vector2 prev = edgePoint(start);
  for (int i = 1; i <= steps; ++i) {
    Vector2 next = edgePoint(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
    out.push_back({center, uvAt(center), c});
    out.push_back({prev, uvAt(prev), c});
    out.push_back({next, uvAt(next), c});
    prev = next;
  }
}

}  // namespace engine

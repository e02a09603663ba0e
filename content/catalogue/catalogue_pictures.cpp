#include "content/catalogue/catalogue_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

namespace golf::CataloguePictures {

using engine::Color;

namespace {

// Paints every pixel from its position in [0, 1]² (y up); the picture's edge fades over a pixel.
// The catalogue is loaded at start-up but most pictures are seen later or never (headless), so
// each is painted on its first use.
std::shared_ptr<engine::Sprite> Paint(int width, int height, std::function<Color(float, float)> shade) {
  auto texture = engine::Texture2D::CreatePainted(width, height, Color::Clear(), [shade = std::move(shade)](engine::Texture2D& t) {
    const int w = t.width(), h = t.height();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        t.SetPixel(x, y, shade((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                               (static_cast<float>(y) + 0.5f) / static_cast<float>(h)));
      }
    }
  });
  return engine::Sprite::Create(texture, engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
}

// Coverage of a disc of radius r around (cx, cy), soft over about a pixel of an icon.
float Disc(float x, float y, float cx, float cy, float r) {
  const float d = std::hypot(x - cx, y - cy);
  return engine::Mathf::Clamp01((r - d) * IconSize);
}

// Darker or lighter, still opaque.
Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}

Color Over(const Color& top, const Color& bottom) {
  const float a = top.a + bottom.a * (1 - top.a);
  if (a <= 0) return Color::Clear();
  auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

}  // namespace

std::shared_ptr<engine::Sprite> Ball(const Color& color) {
  return Paint(IconSize, IconSize, [color](float x, float y) {
    // Lit from the top left, with a small highlight.
    const float light = engine::Mathf::Clamp01(1.1f - std::hypot(x - 0.38f, y - 0.62f) * 1.3f);
    Color c = Color::Lerp(Shade(color, 0.55f), color, light);
    c = Color::Lerp(c, Color::White(), Disc(x, y, 0.36f, 0.64f, 0.08f) * 0.8f);
    return WithAlpha(c, Disc(x, y, 0.5f, 0.5f, 0.42f));
  });
}

std::shared_ptr<engine::Sprite> Club(const Color& color) {
  return Paint(IconSize, IconSize, [color](float x, float y) {
    // The shaft from the top right down to the head at the bottom left.
    const float along = engine::Mathf::Clamp01((x - 0.3f + y - 0.25f) / 1.1f);
    const float sx = 0.3f + along * 0.45f, sy = 0.25f + along * 0.6f;
    const bool shaft = std::hypot(x - sx, y - sy) < 0.035f && along > 0.05f;
    const bool head = x > 0.16f && x < 0.46f && y > 0.16f && y < 0.28f;
    Color c = WithAlpha(color, Disc(x, y, 0.5f, 0.5f, 0.46f));
    if (shaft) c = Over(Color(0.85f, 0.85f, 0.88f), c);
    if (head) c = Over(Color(0.3f, 0.3f, 0.35f), c);
    return c;
  });
}

std::shared_ptr<engine::Sprite> Sparks(const Color& color) {
  return Paint(IconSize, IconSize, [color](float x, float y) {
    const float angle = std::atan2(y - 0.5f, x - 0.5f), d = std::hypot(x - 0.5f, y - 0.5f);
    const float ray = std::pow(std::abs(std::cos(angle * 4)), 8.0f) * engine::Mathf::Clamp01(1 - d * 2.2f);
    const float core = engine::Mathf::Clamp01(1 - d * 6);
    return WithAlpha(Color::Lerp(color, Color::White(), core), engine::Mathf::Clamp01(ray + core));
  });
}

std::shared_ptr<engine::Sprite> Avatar(const Color& color) {
  return Paint(IconSize, IconSize, [color](float x, float y) {
    Color c = WithAlpha(color, Disc(x, y, 0.5f, 0.5f, 0.46f));
    for (float ex : {0.36f, 0.64f}) {
      c = Over(WithAlpha(Color::White(), Disc(x, y, ex, 0.58f, 0.09f)), c);
      c = Over(WithAlpha(Color(0.08f, 0.08f, 0.1f), Disc(x, y, ex + 0.02f, 0.57f, 0.045f)), c);
    }
    // A smile: a thin arc below the eyes.
    const float d = std::hypot(x - 0.5f, y - 0.5f);
    if (y < 0.42f && std::abs(d - 0.2f) < 0.025f) c = Over(Color(0.1f, 0.08f, 0.08f), c);
    return c;
  });
}

std::shared_ptr<engine::Sprite> Header(const Color& sky, const Color& land) {
  return Paint(256, 96, [sky, land](float x, float y) {
    // Rolling land under a sky that lightens towards the horizon.
    const float horizon = 0.35f + 0.06f * std::sin(x * 9.0f) + 0.03f * std::sin(x * 23.0f + 1);
    if (y < horizon) return Color::Lerp(Shade(land, 0.8f), land, y / horizon);
    return Color::Lerp(Color::Lerp(sky, Color::White(), 0.5f), sky, (y - horizon) / (1 - horizon));
  });
}

std::shared_ptr<engine::Sprite> Card(const Color& color) {
  return Paint(128, 160, [color](float x, float y) {
    // Rounded corners of a tenth of the width.
    const float r = 0.1f;
    const float cx = std::clamp(x, r, 1 - r), cy = std::clamp(y, r * 0.8f, 1 - r * 0.8f);
    const float inside = engine::Mathf::Clamp01((r - std::hypot((x - cx), (y - cy) * 0.8f)) * 128);
    return WithAlpha(Color::Lerp(Shade(color, 0.8f), Color::Lerp(color, Color::White(), 0.25f), y), inside);
  });
}

}  // namespace golf::CataloguePictures

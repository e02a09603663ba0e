#pragma once
// Fonts baked into a glyph atlas with stb_truetype, and text layout with wrapping, alignment and
// the rich-text tags the game uses (<size=NN%>, <size=NN>, <color=#RRGGBB[AA]>, <b>).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// One laid-out glyph: a quad in layout units (y up, origin at the box's top-left corner).
struct GlyphQuad {
  Vector2 min;
  Vector2 max;
  Vector2 uvMin;
  Vector2 uvMax;
  Color color;
};

struct TextLayoutSettings {
  float fontSize = 32.0f;     // height of a line's em in layout units
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  float boxWidth = 0.0f;      // 0: no wrapping, no horizontal box
  float boxHeight = 0.0f;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1.0f;
  friend bool operator==(const TextLayoutSettings&, const TextLayoutSettings&) = default;
};

struct TextLayoutResult {
  std::vector<GlyphQuad> glyphs;
  Vector2 size{0};  // extent of the laid-out text
  int lineCount = 0;
};

class Font {
 public:
  // The named DejaVu face ("DejaVuSans", "DejaVuSans-Bold", ...); null when the file is missing.
  static std::shared_ptr<Font> Get(const std::string& name = "DejaVuSans");
  static std::shared_ptr<Font> Load(const std::string& path, float bakeSize = 48.0f);

  const std::string& name() const { return name_; }
  std::shared_ptr<Texture2D> atlas() const { return atlas_; }

  TextLayoutResult Layout(const std::string& text, const TextLayoutSettings& settings) const;
  // Removes rich-text tags, for measuring and for plain display.
  static std::string StripTags(const std::string& text);

  ~Font();

 private:
  struct Glyph {
    Vector2 uvMin, uvMax;
    Vector2 offsetMin, offsetMax;  // relative to the pen at the baseline, y down, in bake pixels
    float advance;
  };
  Font() = default;
  const Glyph* Find(char32_t c) const;

  std::string name_;
  float bakeSize_ = 48.0f;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // in bake pixels
  std::map<char32_t, Glyph> glyphs_;
  std::shared_ptr<Texture2D> atlas_;
};

}  // namespace engine

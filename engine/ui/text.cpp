/*
 * Lays out a string with a font and turns the glyphs into quads for the canvas. Drawing keeps the
 * last layout and reuses it while its inputs are equal; the preferred sizes run a layout of their
 * own on each call and leave that cache alone.
 */
#include "engine/ui/text.h"

namespace engine {

Text::Text() { raycastTarget = false; }

// Stores the default font in the text on first need. It dereferences the result, so callers first
// check that a font exists.
Font& Text::ResolveFont() {
  if (!font) font = Font::Get();
  return *font;
}

TextLayoutSettings Text::Settings(float boxWidth, float boxHeight) const {
  TextLayoutSettings s;
  s.fontSize = fontSize;
  s.color = color;
  s.alignment = alignment;
  s.boxWidth = boxWidth;
  s.boxHeight = boxHeight;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.richText = supportRichText;
  s.lineSpacing = lineSpacing;
  return s;
}

std::shared_ptr<Texture2D> Text::mainTexture() const {
  return font ? font->atlas() : Font::Get() ? Font::Get()->atlas() : Texture2D::WhiteTexture();
}

void Text::PopulateMesh(std::vector<ScreenVertex>& out) {
  if (text.empty() || !(font || Font::Get())) return;
  Rect r = rectTransform().rect();
  const TextLayoutSettings settings = Settings(r.width, r.height);
  Font& f = ResolveFont();
  // The box size and colour are part of the settings, so a change to either makes a new layout.
  // The box's position is not: it is added to the glyphs below.
  if (!drawn_ || drawn_->text != text || drawn_->font != &f || !(drawn_->settings == settings)) {
    drawn_ = DrawnLayout{text, &f, settings, f.Layout(text, settings)};
  }
  const TextLayoutResult& layout = drawn_->result;
  lineCount_ = layout.lineCount;
  // Layout space has its origin at the box's top-left corner.
  Vector2 origin{r.x, r.yMax()};
  for (const auto& g : layout.glyphs) AddQuad(out, origin + g.min, origin + g.max, g.uvMin, g.uvMax, g.color);
}

float Text::preferredWidth() {
  if (text.empty() || !(font || Font::Get())) return 0.0f;
  return ResolveFont().Layout(text, Settings(0, 0)).size.x;
}

float Text::preferredHeight() {
  if (text.empty() || !(font || Font::Get())) return 0.0f;
  // Wrapped height depends on the width, so the rectangle must have its final width before this is
  // asked.
  float width = horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform().rect().width : 0.0f;
  return ResolveFont().Layout(text, Settings(width, 0)).size.y;
}

}  // namespace engine

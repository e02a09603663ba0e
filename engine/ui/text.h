#pragma once
// Text in a UI rectangle: DejaVu glyphs, alignment, wrapping and the rich-text size tags.
#include <optional>
#include <string>

#include "engine/render/font.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
 public:
  Text();
  std::string text;
  std::shared_ptr<Font> font;
  float fontSize = 32.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  bool supportRichText = true;
  float lineSpacing = 1.0f;

  void PopulateMesh(std::vector<ScreenVertex>& out) override;
  std::shared_ptr<Texture2D> mainTexture() const override;
  float preferredWidth() override;
  float preferredHeight() override;
  // The last layout's line count.
  int lineCount() const { return lineCount_; }

 private:
  TextLayoutSettings Settings(float boxWidth, float boxHeight) const;
  Font& ResolveFont();
  int lineCount_ = 0;
  // The last layout drawn: canvases rebuild every frame, and most texts stay as they are.
  struct DrawnLayout {
    std::string text;
    const Font* font = nullptr;
    TextLayoutSettings settings;
    TextLayoutResult result;
  };
  std::optional<DrawnLayout> drawn_;
};

}  // namespace engine

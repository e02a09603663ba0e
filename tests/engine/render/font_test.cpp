/*
 * Checks text layout and the glyph atlas behind it. Layout turns a string and its settings into
 * glyph boxes, each with a position and a place in the atlas; the tests measure those boxes for
 * size tags, wrapping and alignment. Text meshes are checked for following a changed anchor. The
 * last test covers the order of work: layout only assigns atlas places, and the glyphs are painted
 * when the pixels are first needed, so both steps must agree on every place.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/text_mesh.h"

using namespace engine;

TEST(FontTest, SizeTagsScaleTheirRunAndAreNotDrawn) {
  auto font = Font::Get();
  ASSERT_TRUE(font);
  TextLayoutSettings s;
  s.fontSize = 20;
  auto plain = font->Layout("AB", s);
  auto tagged = font->Layout("A<size=200%>B</size>", s);
  ASSERT_EQ(plain.glyphs.size(), 2u);
  ASSERT_EQ(tagged.glyphs.size(), 2u);
  // Box heights are compared because the tag scales the glyph itself, not just the spacing.
  float plainB = plain.glyphs[1].max.y - plain.glyphs[1].min.y;
  float bigB = tagged.glyphs[1].max.y - tagged.glyphs[1].min.y;
  EXPECT_NEAR(bigB, plainB * 2, 0.5f);
  EXPECT_GT(tagged.size.y, plain.size.y);
  // Known tags are removed, while an unknown one stays as ordinary text.
  EXPECT_EQ(Font::StripTags("<size=80%>Go</size> <color=#FF0000>now</color> <unknown>"), "Go now <unknown>");
}

TEST(FontTest, WrapsAtWordsAndAligns) {
  auto font = Font::Get();
  ASSERT_TRUE(font);
  TextLayoutSettings s;
  s.fontSize = 20;
  float oneWord = font->Layout("golf", s).size.x;
  // A box of one and a half words holds one word but not two, so three words take three lines.
  s.boxWidth = oneWord * 1.5f;
  auto wrapped = font->Layout("golf golf golf", s);
  EXPECT_EQ(wrapped.lineCount, 3);
  EXPECT_LE(wrapped.size.x, s.boxWidth);
  s.boxWidth = 200;
  s.alignment = TextAnchor::UpperRight;
  auto right = font->Layout("golf", s);
  // The tolerance leaves room for the gap between a glyph's ink and the edge of its advance.
  EXPECT_NEAR(right.glyphs.back().max.x, 200, 3.0f);
  s.alignment = TextAnchor::UpperCenter;
  auto centre = font->Layout("golf", s);
  float mid = (centre.glyphs.front().min.x + centre.glyphs.back().max.x) * 0.5f;
  EXPECT_NEAR(mid, 100, 3.0f);
}

TEST(FontTest, TextMeshFollowsAnchorChangesAfterItWasDrawn) {
  HeadlessRunner runner;
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  auto* label = GameObject::Create("Label")->AddComponent<TextMesh>();
  label->text = "golf";
  RenderGeometry g;
  // This first call lays the text out, so the anchor change below meets a label that already has
  // geometry.
  ASSERT_TRUE(label->GetGeometry(*cam, g));
  // Glyph bearings keep the ink a little off the advance box the anchor centres.
  float width = g.mesh->bounds().size().x;
  EXPECT_NEAR(g.mesh->bounds().center.x, 0.0f, width * 0.1f) << "centred on the object";
  // Changing only the anchor, once the text was laid out, must move the glyphs.
  label->anchor = TextAnchor::MiddleLeft;
  ASSERT_TRUE(label->GetGeometry(*cam, g));
  EXPECT_NEAR(g.mesh->bounds().min().x, 0.0f, width * 0.1f) << "starts at the object";
}

TEST(FontTest, TextIsLaidOutBeforeTheAtlasIsDrawnAndDrawnWhereItWasLaidOut) {
  // Both faces are loaded from their system path, so the test fails where these fonts are not
  // installed.
  for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    SCOPED_TRACE(face);
    auto font = Font::Load(std::string("/usr/share/fonts/truetype/dejavu/") + face);
    ASSERT_TRUE(font);
    TextLayoutSettings s;
    s.fontSize = 48;
    // The string is seven bytes of UTF-8 but four characters, so the glyph count also shows that
    // layout decodes it.
    auto layout = font->Layout("Ag\xE2\x82\xAC\xD0\x96", s);  // A, g, the euro sign, Cyrillic Zhe
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_FALSE(font->atlas()->painted()) << "measuring text renders no glyph";

    // Capturing starts after layout, so errors counted below come from painting the atlas.
    ScopedLogCapture log;
    const Texture2D& atlas = *font->atlas();
    atlas.rawData();  // what drawing it does first
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << "the glyphs were drawn where the layout expects them";
    for (const GlyphQuad& g : layout.glyphs) {
      int inked = 0;
      // Atlas coordinates run from 0 to 1; multiplied by the atlas size they give the texels of
      // the glyph's box.
      for (int y = int(g.uvMin.y * atlas.height()); y < int(g.uvMax.y * atlas.height()); ++y) {
        for (int x = int(g.uvMin.x * atlas.width()); x < int(g.uvMax.x * atlas.width()); ++x) {
          // Texels more than half opaque count as ink. A glyph painted elsewhere would leave its
          // box nearly empty.
          if (atlas.GetPixel(x, y).a > 0.5f) ++inked;
        }
      }
      EXPECT_GT(inked, 20) << "a glyph's box holds its ink";
    }
  }
}

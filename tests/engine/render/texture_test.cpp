/*
 * Checks that a painted texture knows its size at once but runs its paint callback only when
 * pixels are first needed, once, on top of the fill colour.
 */
#include "engine/render/texture.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(TextureTest, APaintedTextureIsPaintedOnItsFirstUseOnly) {
  int paints = 0;
  auto texture = Texture2D::CreatePainted(4, 2, Color(0, 0, 1, 1), [&paints](Texture2D& t) {
    ++paints;
    t.SetPixel(1, 1, Color::White());
  });
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(paints, 0) << "its size is known without painting";
  EXPECT_FALSE(texture->painted());

  EXPECT_EQ(texture->GetPixel(1, 1), Color::White());
  EXPECT_EQ(texture->GetPixel(0, 0), Color(0, 0, 1, 1)) << "painting starts from the fill";
  // Four bytes per pixel, 32 in all.
  EXPECT_EQ(texture->rawData().size(), 4u * 2u * 4u);
  // Copied after painting, so the copy already has the pixels and the count stays at 1.
  Texture2D copy(*texture);
  EXPECT_EQ(copy.GetPixel(1, 1), Color::White());
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(texture->painted());

  // Changing a pixel first paints the rest.
  auto other = Texture2D::CreatePainted(2, 2, Color::Clear(), [](Texture2D& t) { t.SetPixel(0, 0, Color::White()); });
  other->SetPixel(1, 1, Color(1, 0, 0, 1));
  EXPECT_EQ(other->GetPixel(0, 0), Color::White());
  EXPECT_EQ(other->GetPixel(1, 1), Color(1, 0, 0, 1));
}

/*
 * Checks how a renderer trades a shared material for a copy of its own on first access, and how
 * blend properties or an explicit number decide a material's render queue.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

using namespace engine;

TEST(MaterialTest, InstanceCopiesPropertiesAndLeavesTheSharedOneAlone) {
  HeadlessRunner runner;
  auto shared = Material::Create(Shaders::Lit);
  shared->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
  auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  auto own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(), own) << "the copy is made once";
  EXPECT_EQ(a->sharedMaterial(), own);
  EXPECT_EQ(own->color(), shared->color());
  own->SetColor(Color::Red());
  EXPECT_EQ(shared->color(), Color(0.2f, 0.4f, 0.6f, 1));
  // The copy took the shared material's place in a alone; b still points at the original.
  EXPECT_EQ(b->sharedMaterial(), shared);

  // Assigning a shared material again drops the ownership: the next access copies anew.
  a->SetSharedMaterial(shared);
  EXPECT_NE(a->material(), shared);
}

TEST(MaterialTest, BlendStateDecidesTheQueue) {
  Material m;
  EXPECT_FALSE(m.isBlended());
  EXPECT_EQ(m.effectiveRenderQueue(), RenderQueue::Geometry);
  m.SetInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
  m.SetInt("_DstBlend", static_cast<int>(BlendMode::OneMinusSrcAlpha));
  EXPECT_TRUE(m.isBlended());
  EXPECT_EQ(m.effectiveRenderQueue(), RenderQueue::Transparent);
  // An explicit queue wins over the one derived from blending, although the material still counts
  // as blended.
  m.renderQueue = 2500;
  EXPECT_EQ(m.effectiveRenderQueue(), 2500);
  // Reading an unset colour gives white and, as the next check shows, does not create the
  // property.
  EXPECT_EQ(m.GetColor("_Missing"), Color::White());
  EXPECT_FALSE(m.HasProperty("_Missing"));
}

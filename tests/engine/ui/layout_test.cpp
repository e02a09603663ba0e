/*
 * Checks where layout puts rectangles, from plain anchors through canvas scaling to layout groups,
 * and that text meshes follow their inputs. Each test builds objects under the fixture's 1280 by
 * 720 canvas, sets fields, calls Canvas::ForceUpdateCanvases and only then reads sizes or world
 * rectangles. World rectangles are in screen pixels with y growing upwards, so offsets from the
 * top are subtracted from 720.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using engine::testing_ui::UITest;

namespace {

class LayoutTest : public UITest {};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(LayoutTest, ATextRedrawsWhenItsWordsColourOrBoxChange) {
  GameObject* go = CreateUIObject("T", &canvasObject->transform());
  go->GetComponent<RectTransform>()->sizeDelta = {400, 200};
  auto* t = go->AddComponent<Text>();
  t->text = "Go";
  // Brings layout up to date before meshing, then fills a new vector, so each result reflects the
  // current fields and holds no vertices of an earlier draw.
  auto draw = [&] {
    Canvas::ForceUpdateCanvases();
    std::vector<ScreenVertex> out;
    t->PopulateMesh(out);
    return out;
  };
  const auto two = draw();
  ASSERT_FALSE(two.empty());
  EXPECT_EQ(draw().size(), two.size());
  t->text = "Go!";
  EXPECT_GT(draw().size(), two.size());
  t->color = Color(1, 0, 0);
  EXPECT_EQ(draw().front().color, Color(1, 0, 0));
  // A narrower box wraps the words onto more lines.
  t->text = "Hole in one";
  draw();
  // Read after a draw, so the count belongs to the new words at the 400 wide box; the count it is
  // compared with follows another draw at width 60.
  const int lines = t->lineCount();
  go->GetComponent<RectTransform>()->sizeDelta = {60, 200};
  draw();
  EXPECT_GT(t->lineCount(), lines);
}

TEST_F(LayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // screen pixels
  };
  // sizeDelta is added to the span between the anchors, and the pivot is the point of the
  // rectangle that the position moves. Second row: the anchor is the corner (1280, 720), the
  // offset moves the pivot to (1270, 700), and a top right pivot puts the origin at (1170, 650).
  // Third row: the anchors span the whole screen, so the size is 1280 - 40 by 720 - 20, centred at
  // (20, 10).
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
      {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1170, 650, 100, 50}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}, {0, 5, 1280, 80}},
  };
  for (const auto& c : cases) {
    GameObject* go = CreateUIObject("R", &canvasObject->transform());
    auto& rt = *go->GetComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    Canvas::ForceUpdateCanvases();
    ExpectRect(rt.worldRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  }
}

TEST_F(LayoutTest, ScalerMatchesWidthOrHeightLogarithmically) {
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  struct Case {
    float match;
    Vector2 screen;
    float scale;
  };
  // At 2400 by 1080 the width ratio is 1.25 and the height ratio 1. Halfway between them in
  // logarithms is sqrt(1.25), about 1.118, where a plain average would give 1.125; the 1e-4
  // tolerance tells the two apart.
  const Case cases[] = {
      {0, {1280, 720}, 1280.0f / 1920.0f},
      {1, {1280, 720}, 720.0f / 1080.0f},
      {1, {2400, 1080}, 1.0f},
      {0, {2400, 1080}, 1.25f},
      {0.5f, {2400, 1080}, std::sqrt(1.25f)},
  };
  for (const auto& c : cases) {
    scaler->matchWidthOrHeight = c.match;
    Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    // Logical size times scale must give back the screen: 1920 units at scale 1.25 are 2400
    // pixels.
    EXPECT_NEAR(canvas->logicalSize().x * c.scale, c.screen.x, 0.01f);
  }
  // A full-screen child covers the screen whatever the scale.
  GameObject* full = CreateUIObject("Full", &canvasObject->transform());
  full->GetComponent<RectTransform>()->Stretch();
  Canvas::ForceUpdateCanvases();
  // Relies on the last case above having left the screen at 2400 by 1080; reordering the cases
  // changes this expectation.
  ExpectRect(full->GetComponent<RectTransform>()->worldRect(), 0, 0, 2400, 1080);
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndFitterWrapsThem) {
  GameObject* list = CreateUIObject("List", &canvasObject->transform());
  auto& rt = *list->GetComponent<RectTransform>();
  // Anchored and pivoted at the top left, the list keeps its top at y = 720 while the fitter
  // changes its height.
  rt.anchorMin = rt.anchorMax = {0, 1};
  rt.pivot = {0, 1};
  rt.anchoredPosition = {0, 0};
  // The height of 10 is only a starting value that the fitter replaces; the width of 300 stays and
  // sets the width of the rows.
  rt.sizeDelta = {300, 10};
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 10, 5, 5};
  group->spacing = 4;
  group->childForceExpandHeight = false;
  auto* fitter = list->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = FitMode::PreferredSize;
  std::vector<RectTransform*> rows;
  for (float h : {20.0f, 40.0f, 30.0f}) {
    GameObject* row = CreateUIObject("Row", &list->transform());
    row->AddComponent<LayoutElement>()->preferredHeight = h;
    rows.push_back(row->GetComponent<RectTransform>());
  }
  GameObject* skipped = CreateUIObject("Ignored", &list->transform());
  skipped->AddComponent<LayoutElement>()->ignoreLayout = true;
  // If this inactive row were counted, the list would grow by its 500 plus another spacing of 4.
  GameObject* hidden = CreateUIObject("Hidden", &list->transform());
  hidden->AddComponent<LayoutElement>()->preferredHeight = 500;
  hidden->SetActive(false);

  Canvas::ForceUpdateCanvases();
  // Padding, three rows and two gaps make 114; neither the ignored child nor the hidden one adds a
  // gap.
  EXPECT_FLOAT_EQ(rt.size().y, 5 + 20 + 4 + 40 + 4 + 30 + 5);
  // Rows fill the width inside the padding and stack down from the top.
  ExpectRect(rows[0]->worldRect(), 10, 720 - 5 - 20, 280, 20);
  // The second row starts 5 + 20 + 4 = 29 below the top and the third 29 + 40 + 4 = 73 below it.
  // Taking off the row's own height as well gives the bottom edge that the rectangle stores.
  ExpectRect(rows[1]->worldRect(), 10, 720 - 29 - 40, 280, 40);
  ExpectRect(rows[2]->worldRect(), 10, 720 - 73 - 30, 280, 30);
}

TEST_F(LayoutTest, HorizontalGroupSharesExtraSpaceByFlexibility) {
  GameObject* bar = Box("Bar", 0, 0, 400, 50);
  auto* group = bar->AddComponent<HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  GameObject* a = CreateUIObject("A", &bar->transform());
  a->AddComponent<LayoutElement>()->preferredWidth = 100;
  GameObject* b = CreateUIObject("B", &bar->transform());
  auto* eb = b->AddComponent<LayoutElement>();
  eb->preferredWidth = 50;
  eb->flexibleWidth = 1;
  GameObject* text = CreateUIObject("Label", &bar->transform());
  auto* t = text->AddComponent<Text>();
  t->text = "Golf";
  t->fontSize = 20;
  // The width depends on the font, so it is measured here and the expectations are built from it.
  // The assertion after it rules out a label with next to no width, which would make the later
  // checks say little.
  float textWidth = t->preferredWidth();
  ASSERT_GT(textWidth, 10.0f);
  Canvas::ForceUpdateCanvases();
  auto width = [](GameObject* g) { return g->GetComponent<RectTransform>()->size().x; };
  EXPECT_FLOAT_EQ(width(a), 100);
  // B gets its preferred 50 plus all the space left over, 400 - 100 - 50 - textWidth, which pushes
  // the label against the bar's right edge.
  EXPECT_NEAR(width(b), 400 - 100 - textWidth, 0.01f) << "only B is flexible";
  EXPECT_NEAR(width(text), textWidth, 0.01f);
  EXPECT_NEAR(text->GetComponent<RectTransform>()->worldRect().x, 400 - textWidth, 0.01f);
}

}  // namespace

// UI toolkit benchmark: one headless frame of a screen shaped like the game's menus (about 460
// rect transforms, nine levels deep, in nested horizontal and vertical layout groups) with the
// pointer over it, so the layout pass, the hit tests and the batch build all run.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// Together with the fixed parts these give the size of the screen: 3 + 8 * 3 + 48 * 3 + 144 * 2 =
// 459 rect transforms.
constexpr int Sections = 8;
constexpr int CardsPerSection = 6;
constexpr int PipsPerCard = 3;

// Every element gets an Image besides its LayoutElement, so the containers are drawn too, not only
// the leaves.
GameObject* Element(const char* name, Transform* parent, float preferredWidth, float preferredHeight) {
  GameObject* go = CreateUIObject(name, parent);
  auto* element = go->AddComponent<LayoutElement>();
  element->preferredWidth = preferredWidth;
  element->preferredHeight = preferredHeight;
  go->AddComponent<Image>();
  return go;
}

// Works for any component with spacing and padding members, which lets the horizontal and vertical
// groups share it.
template <class Group>
Group* AddGroup(GameObject* go, float spacing) {
  auto* group = go->AddComponent<Group>();
  group->spacing = spacing;
  group->padding = {4, 4, 4, 4};
  return group;
}

// Canvas > scroll view > content > section > card row > card > pip bar > pip > glow.
int BuildMenuScreen() {
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<CanvasScaler>()->referenceResolution = {1280, 720};
  canvasObject->AddComponent<GraphicRaycaster>();
  GameObject* scroll = CreateUIObject("Scroll", &canvasObject->transform());
  scroll->GetComponent<RectTransform>()->Stretch();
  scroll->AddComponent<Image>();
  GameObject* content = CreateUIObject("Content", &scroll->transform());
  content->GetComponent<RectTransform>()->Stretch();
  AddGroup<VerticalLayoutGroup>(content, 6);
  // Canvas, scroll view and content. The count is kept by hand, so a new element must be added to
  // it here or in its loop, or the reported counter is wrong.
  int count = 3;
  for (int s = 0; s < Sections; ++s) {
    GameObject* section = Element("Section", &content->transform(), -1, -1);
    AddGroup<VerticalLayoutGroup>(section, 2);
    Element("Header", &section->transform(), -1, 16);
    GameObject* row = Element("Row", &section->transform(), -1, -1);
    AddGroup<HorizontalLayoutGroup>(row, 8);
    // Section, header and row.
    count += 3;
    for (int c = 0; c < CardsPerSection; ++c) {
      GameObject* card = Element("Card", &row->transform(), 120, -1);
      AddGroup<VerticalLayoutGroup>(card, 2);
      Element("Icon", &card->transform(), 64, 40);
      GameObject* bar = Element("Bar", &card->transform(), -1, 12);
      AddGroup<HorizontalLayoutGroup>(bar, 2);
      // Card, icon and bar.
      count += 3;
      for (int p = 0; p < PipsPerCard; ++p) {
        GameObject* pip = Element("Pip", &bar->transform(), 10, 10);
        GameObject* glow = CreateUIObject("Glow", &pip->transform());
        // The pip has no layout group, so its glow is stretched over it instead of being sized by
        // a LayoutElement.
        glow->GetComponent<RectTransform>()->Stretch();
        glow->AddComponent<Image>();
        count += 2;
      }
    }
  }
  return count;
}

// The resolution equals the scaler's reference resolution, and the pointer sits at its centre. One
// frame runs before the timed loop, so the work of the first frame on a newly built screen is not
// measured.
void BM_MenuScreenFrame(benchmark::State& state) {
  HeadlessRunner runner;
  Screen::SetResolution(1280, 720);
  const int rects = BuildMenuScreen();
  Input::InjectPointerPosition({640, 360});
  runner.Frame();
  auto& ui = UISystem::Current();
  for (auto _ : state) {
    runner.Frame();
    // The batches are requested explicitly to put their cost inside the timing, and DoNotOptimize
    // keeps the unused result from being optimised away.
    benchmark::DoNotOptimize(ui.BuildBatches().data());
  }
  state.counters["rect_transforms"] = rects;
}

}  // namespace

BENCHMARK(BM_MenuScreenFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

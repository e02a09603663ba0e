// A club's rating bar: five pips, values outside 0..5 ignored, the next pip highlighted on ask.
#include <gtest/gtest.h>

#include <vector>

#include "economy/club_characteristic.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

namespace golf {
namespace {

// Runs the steps on one bar in turn, so a row also shows what the steps before it left behind.
TEST(ClubCharacteristicTest, ShowsItsValueInPipsAndIgnoresValuesOutOfRange) {
  engine::HeadlessRunner runner;
  engine::GameObject* row = engine::CreateUIObject("Rating", nullptr);
  auto* bar = row->AddComponent<ClubCharacteristic>();
  bar->scaleEmpty = std::make_shared<engine::Sprite>();
  bar->scaleFull = std::make_shared<engine::Sprite>();
  bar->scaleActive = std::make_shared<engine::Sprite>();
  std::vector<engine::Image*> pips;
  // Writes each new image into the bar's own field and keeps it in pips in the same order, all
  // before Init runs.
  for (engine::Image** pip : {&bar->progress1, &bar->progress2, &bar->progress3, &bar->progress4, &bar->progress5}) {
    *pip = engine::CreateUIObject("Pip", &row->transform())->AddComponent<engine::Image>();
    pips.push_back(*pip);
  }
  bar->Init();
  // The pips' pictures as E(mpty), F(ull), A(ctive).
  auto shown = [&] {
    std::string out;
    // Compares sprite pointers, so a pip with neither the full nor the active picture counts as E.
    for (engine::Image* pip : pips) out += pip->sprite == bar->scaleFull ? 'F' : pip->sprite == bar->scaleActive ? 'A' : 'E';
    return out;
  };
  struct Step {
    int value;
    bool active;
    const char* expected;
  };
  // After 3 with the highlight on, both 6 and -1 leave FFFAE standing. 0 is a valid value and
  // highlights the first pip, while 5 leaves no pip to highlight.
  const Step steps[] = {{3, false, "FFFEE"}, {3, true, "FFFAE"}, {6, true, "FFFAE"}, {-1, true, "FFFAE"},
                        {0, true, "AEEEE"}, {5, true, "FFFFF"}, {5, false, "FFFFF"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.value);
    bar->SetProgressValue(step.value);
    bar->SetActiveState(step.active);
    EXPECT_EQ(shown(), step.expected);
  }
  EXPECT_EQ(bar->currentValue(), 5);
}

}  // namespace
}  // namespace golf

/*
 * Checks that debug options read and write a program's variables through accessors, and that the
 * panel copes when callbacks change the lists being used or drawn. Options live in shared
 * pointers, and the panel keeps its registered ones in a static list common to these tests. A test
 * that registers something therefore has to take it off again before it ends. The drawing test
 * runs real ImGui frames without a window.
 */
#include "engine/debug/debug_options.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/engine.h"
#include "engine/debug/debug_panel.h"

using namespace engine;

TEST(DebugOptionsTest, PropertiesAreEditableThroughTheirAccessorsAndActionsRun) {
  bool slowmo = false;
  float speed = 1.0f;
  int coins = 10;
  std::string login = "moderator";
  int resets = 0;
  auto options = std::make_shared<DebugOptions>("Game");
  options->AddBool("Slow motion", [&] { return slowmo; }, [&](bool v) { slowmo = v; })
      .AddFloat("Speed", [&] { return speed; }, [&](float v) { speed = v; }, 0.1f, 4.0f)
      .AddInt("Coins", [&] { return coins; })
      .AddText("Login", [&] { return login; }, [&](std::string v) { login = std::move(v); })
      .AddAction("Reset profile", [&] { ++resets; });

  EXPECT_TRUE(options->Set("Slow motion", true));
  EXPECT_TRUE(slowmo);
  EXPECT_TRUE(options->Set("Speed", 2.5f));
  EXPECT_FLOAT_EQ(speed, 2.5f);
  // The literal 3 is an int and Speed holds a float. Set does not convert, so 3 is refused
  // although it lies within the range.
  EXPECT_FALSE(options->Set("Speed", 3)) << "a value of another type is refused";
  EXPECT_FALSE(options->Set("Coins", 99)) << "read-only";
  EXPECT_EQ(coins, 10);
  EXPECT_TRUE(options->Set("Login", std::string("staff")));
  EXPECT_EQ(login, "staff");
  EXPECT_FALSE(options->Set("Missing", true));
  EXPECT_TRUE(options->Invoke("Reset profile"));
  EXPECT_FALSE(options->Invoke("Nothing"));
  EXPECT_EQ(resets, 1);
  ASSERT_NE(options->Find("Speed"), nullptr);
  EXPECT_FLOAT_EQ(options->Find("Speed")->max, 4.0f);

  DebugPanel::Register(options);
  // Counts on an empty panel at the start, since the list outlives a single test.
  EXPECT_EQ(DebugPanel::registered().size(), 1u);
  DebugPanel::Unregister(options);
  EXPECT_TRUE(DebugPanel::registered().empty());
}

TEST(DebugOptionsTest, ActionsAndSettersMayAddEntriesWhileTheyRun) {
  auto options = std::make_shared<DebugOptions>("Game");
  std::vector<std::string> ran;
  // Each callback adds enough entries to move the list it lives in, then still uses what it holds.
  options->AddAction("Grow", [&, label = std::string("grown actions")] {
    for (int i = 0; i < 64; ++i) options->AddAction("Extra" + std::to_string(i), [] {});
    ran.push_back(label);
  });
  // The same demand on Set, with the setter's own label read after 64 properties were added to the
  // list that holds it.
  options->AddText("Name", [] { return std::string(); }, [&, label = std::string("grown properties")](std::string) {
    for (int i = 0; i < 64; ++i) options->AddBool("Flag" + std::to_string(i), [] { return false; });
    ran.push_back(label);
  });
  EXPECT_TRUE(options->Invoke("Grow"));
  EXPECT_TRUE(options->Set("Name", std::string("x")));
  EXPECT_EQ(ran, (std::vector<std::string>{"grown actions", "grown properties"}));
  // The last entry added can be found and run, so the growth was kept.
  EXPECT_TRUE(options->Invoke("Extra63"));
  EXPECT_NE(options->Find("Flag63"), nullptr);
}

TEST(DebugPanelTest, DrawsTheListsAsTheyWereWhenAFrameBeganWhileCallbacksChangeThem) {
  HeadlessRunner runner;
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Stops ImGui from reading and writing its settings file in the working directory.
  io.IniFilename = nullptr;
  // No platform backend supplies a display size here, and NewFrame needs a valid one.
  io.DisplaySize = ImVec2(800, 600);
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // Called for its side effect of building the font atlas, which must exist before the first
  // frame. The pixels are not used.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  auto frame = [&] {
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    DebugPanel::DrawWindows();
    ImGui::Render();
  };

  auto first = std::make_shared<DebugOptions>("First");
  auto second = std::make_shared<DebugOptions>("Second");
  int firstDrawn = 0, secondDrawn = 0;
  // Showing the first object's status takes that object off the panel, gives it another entry and
  // puts the second object and many others on the panel: every list in use moves.
  first->AddText("Status", [&] {
    ++firstDrawn;
    DebugPanel::Unregister(first);
    first->AddInt("Added", [] { return 1; });
    for (int i = 0; i < 32; ++i) DebugPanel::Register(std::make_shared<DebugOptions>("Extra" + std::to_string(i)));
    DebugPanel::Register(second);
    return std::string("ok");
  });
  // Comes after the status entry, so the first object still has something to draw once its lists
  // have changed.
  first->AddAction("Act", [] {});
  second->AddBool("Shown", [&] {
    ++secondDrawn;
    return true;
  });
  DebugPanel::Register(first);
  DebugPanel::SetOpen(true);
  // The panel works from the lists as they stood at the start of the frame: First is drawn once,
  // and Second, registered halfway through, has to wait.
  frame();
  EXPECT_EQ(firstDrawn, 1);
  EXPECT_EQ(secondDrawn, 0) << "registered while drawing: shown from the next frame";
  frame();
  EXPECT_EQ(firstDrawn, 1) << "unregistered while drawing: gone from the next frame";
  EXPECT_EQ(secondDrawn, 1);

  DebugPanel::SetOpen(false);
  while (!DebugPanel::registered().empty()) {
    // A copy of the shared pointer, so the object stays alive while its entry is removed. The loop
    // clears Second and the 32 extra objects, leaving the shared list empty.
    auto options = DebugPanel::registered().front();
    DebugPanel::Unregister(options);
  }
  ImGui::DestroyContext();
}

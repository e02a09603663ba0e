#include "engine/debug/debug_options.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(DebugPanel::registered().size(), 1u);
  DebugPanel::Unregister(options);
  EXPECT_TRUE(DebugPanel::registered().empty());
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/localization.h"

using engine::LocalizationManager;

namespace {
// Every term the game translates; each shipped language must have all of them.
const std::vector<std::string> kGameTerms = {
    "General/You",       "General/Green Park", "General/Death Valley", "General/Winterland",
    "Game/LabelGo",      "Game/LabelGreat",    "Game/LabelStage",      "Game/LabelHoleIn",
    "Game/Awesome",      "Game/Fantastic",     "Game/Nice",            "MainMenu/Classic",
    "MainMenu/Race",     "MainMenu/YourBag",   "MainMenu/Balls",       "MainMenu/Trails",
    "MainMenu/HoleEffects", "MainMenu/GetMoreIn", "MainMenu/ResetIn",  "Clubs/Rain",
    "Balls/Speed"};

class ShippedLanguagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LocalizationManager::Clear();
    ASSERT_GE(LocalizationManager::LoadFromResources("localization/"), 2);
  }
  void TearDown() override { LocalizationManager::Clear(); }
  engine::HeadlessRunner runner;
};
}  // namespace

TEST_F(ShippedLanguagesTest, EnglishAndGermanTranslateEveryGameTerm) {
  for (const char* language : {"English", "German"}) {
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(language) ||
                LocalizationManager::CurrentLanguage() == language);
    for (const auto& term : kGameTerms) {
      std::string text;
      EXPECT_TRUE(LocalizationManager::TryGetTranslation(term, text)) << language << ": " << term;
      EXPECT_FALSE(text.empty()) << language << ": " << term;
    }
  }
  LocalizationManager::SetCurrentLanguage("German");
  EXPECT_EQ(LocalizationManager::GetTranslation("General/You"), "Du");
}

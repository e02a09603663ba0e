/*
 * Checks loading translations, choosing a language and keeping labels in step with it. Languages
 * come either from JSON files or from AddLanguage, and lookups then go through the static
 * LocalizationManager. A Localize component writes its term's translation into the Text on the
 * same object.
 */
#include "engine/ui/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  // The manager's state is static and outlives a test, so it is cleared on both sides to keep
  // languages from leaking into or out of one.
  void SetUp() override { LocalizationManager::Clear(); }
  void TearDown() override { LocalizationManager::Clear(); }
};

TEST_F(LocalizationTest, ReadsLanguageFilesAndFallsBackToTheTerm) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  auto dir = std::filesystem::temp_directory_path() / ("golf_loc_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Both file shapes are covered: a named language with nested or slash-joined terms, and a bare
  // map whose language comes from the file name. Each temporary stream closes at the end of its
  // statement, so the files are complete before loading.
  std::ofstream(dir / "English.json") << R"({"language": "English", "terms": {"MainMenu": {"Classic": "Classic"}, "General/You": "You"}})";
  std::ofstream(dir / "Russian.json") << R"({"MainMenu/Classic": "Классика"})";
  std::ofstream(dir / "Broken.json") << "not json";
  EXPECT_EQ(LocalizationManager::LoadFromDirectory(dir.string()), 2);
  std::filesystem::remove_all(dir);

  // No language has been chosen yet, so this is the default after loading.
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
  EXPECT_EQ(LocalizationManager::GetTranslation("MainMenu/Classic"), "Classic");
  EXPECT_EQ(LocalizationManager::GetTranslation("General/You"), "You");
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("russian"));
  EXPECT_EQ(LocalizationManager::GetTranslation("MainMenu/Classic"), "Классика");
  EXPECT_EQ(LocalizationManager::GetTranslation("General/You"), "General/You") << "missing: the term itself";
  std::string out;
  EXPECT_FALSE(LocalizationManager::TryGetTranslation("General/You", out));
  EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("Klingon"));
  // The failed switch leaves the language alone, and the name is reported as loaded, not in the
  // lower case it was requested in.
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Russian");
}

TEST_F(LocalizationTest, RegionsAreIgnoredOnRequestAndLabelsFollowTheLanguage) {
  LocalizationManager::AddLanguage("English (United States)", {{"Game/LabelGo", "GO!"}});
  LocalizationManager::AddLanguage("German", {{"Game/LabelGo", "LOS!"}});
  EXPECT_TRUE(LocalizationManager::HasLanguage("English"));
  EXPECT_TRUE(LocalizationManager::HasLanguage("english-GB"));
  EXPECT_FALSE(LocalizationManager::HasLanguage("English", false));
  EXPECT_FALSE(LocalizationManager::HasLanguage("French"));

  HeadlessRunner runner;
  auto* go = GameObject::Create("Label");
  auto* text = go->AddComponent<Text>();
  auto* label = go->AddComponent<Localize>();
  label->SetTerm("Game/LabelGo");
  EXPECT_EQ(text->text, "GO!");
  int events = 0;
  auto sub = LocalizationManager::OnLocalizeEvent().Subscribe([&] { ++events; });
  LocalizationManager::SetCurrentLanguage("German");
  EXPECT_EQ(text->text, "LOS!");
  LocalizationManager::SetCurrentLanguage("German");
  // The subscription starts after the label is set up, so it sees the first switch to German and
  // not the repeated one.
  EXPECT_EQ(events, 1) << "only a real change raises the event";
  go->SetActive(false);
  LocalizationManager::SetCurrentLanguage("English");
  EXPECT_EQ(text->text, "LOS!") << "a disabled label does not listen";
  go->SetActive(true);
  // Enabling the label translates it afresh, catching up with the switch it missed; "English"
  // selected the entry that has a region in its name.
  EXPECT_EQ(text->text, "GO!");
}

}  // namespace

/*
 * Checks that every text the game can ask for exists in each shipped language. The terms come from
 * two sources, string literals found in the game's code and the fixed list of design terms, and
 * are looked up through LocalizationManager. A separate check compares the language files with
 * each other, and the last test covers the literal scan itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/ui/localization.h"
#include "tests/content/source_scan.h"

using engine::LocalizationManager;

namespace {

// Each entry is both a language name for LocalizationManager and the file name under
// localization/. A new language is tested for missing terms only once it is listed here.
const char* const ShippedLanguages[] = {"English", "German"};

// The terms the game's design names, whether or not the code that shows them exists yet.
const std::set<std::string> DesignTerms = {
    "General/You",       "General/Green Park", "General/Death Valley", "General/Winterland",
    "Game/LabelGo",      "Game/LabelGreat",    "Game/LabelStage",      "Game/LabelHoleIn",
    "Game/Awesome",      "Game/Fantastic",     "Game/Nice",            "MainMenu/Classic",
    "MainMenu/Race",     "MainMenu/YourBag",   "MainMenu/Balls",       "MainMenu/Trails",
    "MainMenu/HoleEffects", "MainMenu/GetMoreIn", "MainMenu/ResetIn",  "Clubs/Rain",
    "Balls/Speed"};

// Terms read "Category/Key": a capitalised category, one slash, a key (which may hold spaces).
bool LooksLikeTerm(const std::string& literal) {
  // The whole literal has to match. "version/build-number" fails on its small first letter and
  // "Game/LabelGo/x" on the second slash. Any other literal of this shape, such as a path, would
  // be taken for a term and need a translation. The regex is static so that it is compiled only
  // once.
  static const std::regex shape(R"([A-Z][A-Za-z]*/[A-Za-z0-9][^/]*)");
  return std::regex_match(literal, shape);
}

std::set<std::string> TermsNamedInCode() {
  std::set<std::string> terms;
  for (const auto& file : golf::testing::GameSources()) {
    // The reference is not const, so that a matching literal can be moved into the set.
    for (auto& literal : golf::testing::StringLiterals(file.text)) {
      if (LooksLikeTerm(literal)) terms.insert(std::move(literal));
    }
  }
  return terms;
}

// The terms of one shipped language file, nested objects joined with '/'.
std::set<std::string> TermsOfFile(const std::string& language) {
  auto text = engine::Resources::LoadText("localization/" + language + ".json");
  EXPECT_TRUE(text.has_value()) << language;
  std::set<std::string> terms;
  // The lambda gets itself as a parameter because it cannot call itself by name. An object extends
  // the prefix and any other value ends a term, so {"General": {"You": "Du"}} gives "General/You".
  auto walk = [&](auto& self, const nlohmann::json& node, const std::string& prefix) -> void {
    for (const auto& [key, value] : node.items()) {
      std::string term = prefix.empty() ? key : prefix + "/" + key;
      if (value.is_object()) {
        self(self, value, term);
      } else {
        terms.insert(term);
      }
    }
  };
  // A missing file has already been reported above, so it just yields an empty set here.
  if (text) walk(walk, nlohmann::json::parse(*text).at("terms"), "");
  return terms;
}

class ShippedLanguagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager's state is static, so it is cleared before loading and again in TearDown to keep
    // tests apart.
    LocalizationManager::Clear();
    ASSERT_GE(LocalizationManager::LoadFromResources("localization/"), 2);
  }
  void TearDown() override { LocalizationManager::Clear(); }
  engine::HeadlessRunner runner;
};

}  // namespace

TEST_F(ShippedLanguagesTest, EveryTermOfTheGameIsTranslatedInEveryLanguage) {
  auto terms = TermsNamedInCode();
  terms.insert(DesignTerms.begin(), DesignTerms.end());
  for (const char* language : ShippedLanguages) {
    // A false answer from SetCurrentLanguage is accepted when the language turns out to be the
    // current one already.
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(language) ||
                LocalizationManager::CurrentLanguage() == language);
    for (const auto& term : terms) {
      std::string text;
      EXPECT_TRUE(LocalizationManager::TryGetTranslation(term, text)) << language << ": " << term;
      EXPECT_FALSE(text.empty()) << language << ": " << term;
    }
  }
  LocalizationManager::SetCurrentLanguage("German");
  EXPECT_EQ(LocalizationManager::GetTranslation("General/You"), "Du");
}

TEST_F(ShippedLanguagesTest, TheLanguagesHoldTheSameTerms) {
  const auto english = TermsOfFile("English");
  // Without this, files that all lack terms would count as equal and pass.
  EXPECT_FALSE(english.empty());
  for (const char* language : ShippedLanguages) EXPECT_EQ(TermsOfFile(language), english) << language;
}

TEST(TermScanTest, FindsTermsAndNothingElse) {
  struct Case {
    const char* literal;
    bool term;
  };
  const Case cases[] = {{"MainMenu/Classic", true},      {"General/Green Park", true}, {"version/build-number", false},
                        {"application/json", false},     {"localization/", false},     {"Game/LabelGo/x", false},
                        {"Hit_Soft", false}};
  for (const auto& c : cases) EXPECT_EQ(LooksLikeTerm(c.literal), c.term) << c.literal;
  // One input with the three hard cases: a quoted term in a comment is skipped, the quote in a
  // character literal does not open a string, and a raw string keeps its inner quotes.
  auto literals = golf::testing::StringLiterals(
      "Show(\"MainMenu/Race\"); // \"Game/Nice\" in a comment\nchar q = '\"'; auto r = R\"(raw \"x\")\";");
  EXPECT_EQ(literals, (std::vector<std::string>{"MainMenu/Race", "raw \"x\""}));
}

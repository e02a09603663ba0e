// Version texts, the environment letter and the hardware summary of the sign-in.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/game_version.h"
#include "app/system_info_service.h"
#include "app/system_info_utils.h"
#include "engine/core/application.h"

namespace golf {
namespace {

// Off iOS a fourth part is an error, while on iOS everything after the third is dropped. A single
// part is an error on both.
TEST(GameVersionTest, ShortVersionKeepsTwoAndThreePartsAndCutsFourPartsOnlyOnIos) {
  struct Case {
    const char* version;
    bool onIos;
    const char* expected;  // null: an error
  };
  const Case cases[] = {{"1.2", false, "1.2"},       {"1.2.3", false, "1.2.3"}, {"1.2.3", true, "1.2.3"},
                        {"1.2.3.4", true, "1.2.3"},  {"1.2.3.4.5", true, "1.2.3"}, {"1.2.3.4", false, nullptr},
                        {"7", false, nullptr},       {"7", true, nullptr}};
  for (const Case& c : cases) {
    if (c.expected) {
      EXPECT_EQ(GameVersion::ShortVersionOf(c.version, c.onIos), c.expected) << c.version;
    } else {
      EXPECT_THROW(GameVersion::ShortVersionOf(c.version, c.onIos), std::runtime_error) << c.version;
    }
  }
  // The table already proves that this input throws, so only the message is checked here. It
  // counts dots, not parts: four parts give 3.
  try {
    GameVersion::ShortVersionOf("1.2.3.4", false);
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Application.version 1.2.3.4 contains 3 dots");
  }
}

TEST(GameVersionTest, LongVersionAddsTheEnvironmentLetterUnlessTheBuildNumberHasALetter) {
  using E = GameEnvironment;
  // The store build gets no suffix, while the other two get "d" and "pre" right after the build
  // number.
  EXPECT_EQ(GameVersion::LongVersionOf("1.2.3", "57", E::Store), "1.2.3.57");
  EXPECT_EQ(GameVersion::LongVersionOf("1.2.3", "57", E::Development), "1.2.3.57d");
  EXPECT_EQ(GameVersion::LongVersionOf("1.2.3", "57", E::PreStore), "1.2.3.57pre");
  // "57a" already ends in a letter, so no environment adds its own.
  for (E e : {E::Store, E::Development, E::PreStore}) EXPECT_EQ(GameVersion::LongVersionOf("1.2", "57a", e), "1.2.57a");
  // The cast makes a value outside the named environments, which must throw rather than give an
  // empty suffix.
  EXPECT_THROW(GameVersion::GetEnvironmentLetter(static_cast<E>(7)), std::out_of_range);
}

TEST(GameVersionTest, BuildNumberLinesAreReadByKeyAndBothMustBeThere) {
  // The later build.number wins, so 12 gives way to 57, and the carriage return at its end is
  // dropped. A line without "=" and one with an unknown key are skipped.
  const auto info = GameVersion::ParseBuildNumber(
      "build.number=12\nnot a line\nbuild.timestamp=2026-12-23 10:00\na=b=c\nbuild.number=57\r\n");
  EXPECT_EQ(info.number, "57");
  EXPECT_EQ(info.date, "2026-12-23 10:00");
  // The last text has both keys, but an empty number counts as missing.
  for (const char* text : {"", "build.number=57\n", "build.timestamp=x\n", "build.number=\nbuild.timestamp=x"}) {
    EXPECT_THROW(GameVersion::ParseBuildNumber(text), std::runtime_error) << text;
  }
}

TEST(GameVersionTest, ThePackedResourcesGiveTheBuildsTexts) {
  EXPECT_FALSE(GameVersion::BuildNumber().empty());
  EXPECT_FALSE(GameVersion::BuildDate().empty());
  EXPECT_EQ(GameVersion::ApplicationVersionShort(), engine::Application::version());
  // The numbers differ from build to build, so the text is put together from its parts. This holds
  // as long as the packed build number has no letter; with one, the environment letter would be
  // left out.
  EXPECT_EQ(GameVersion::ApplicationVersionLong(), engine::Application::version() + "." + GameVersion::BuildNumber() +
                                                       GameVersion::GetEnvironmentLetter(GameVersion::Environment()));
}

TEST(SystemInfoUtilsTest, TheSummaryIsOneQuotedJsonTextOfFiveStringMembersInOrder) {
  const SystemInfoUtils::Dictionary facts{{"deviceModel", "Pixel \"7\""}, {"sysMemSize", "2048"},
                                          {"gdName", "Adreno"},           {"gdVersion", "OpenGL ES 3.2"},
                                          {"gMemSize", "512"}};
  // The result is a JSON string whose content is itself JSON, so the quotes in the model name are
  // escaped twice. One parse removes the outer layer.
  const std::string literal = SystemInfoUtils::GetShortSystemInfoDictionaryJson(facts);
  ASSERT_EQ(literal.front(), '"');
  const auto inner = nlohmann::json::parse(literal).get<std::string>();
  // Compared as text, not as parsed JSON, because the order of the members matters too.
  EXPECT_EQ(inner, R"({"deviceModel":"Pixel \"7\"","sysMemSize":"2048","gdName":"Adreno","gdVersion":"OpenGL ES 3.2","gMemSize":"512"})");

  // The service is initialized before the device's own facts are read.
  SystemInfoService::Instance().Initialize();
  const auto device = SystemInfoUtils::GetShortSystemInfoDictionary();
  std::vector<std::string> keys;
  for (const auto& [key, value] : device) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"deviceModel", "sysMemSize", "gdName", "gdVersion", "gMemSize"}));
  EXPECT_EQ(device[0].second, engine::Application::deviceModel());
  // The memory size is a number in the engine but travels as decimal text, like the other members.
  EXPECT_EQ(device[1].second, std::to_string(engine::Application::systemMemorySize()));
}

}  // namespace
}  // namespace golf

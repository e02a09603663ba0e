/*
 * Loads small JSON files from a temporary folder and checks typed reads, error texts and which
 * file start-up picks. The settings are static state shared by the whole process, so the fixture
 * clears them before and after its tests. Tests of bad input go through LoadError, which turns the
 * exception into text they can search. The start-up and shipped-file tests use the real schema
 * instead of the fixture's three keys.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/core/settings.h"
#include "tests/engine/core/scoped_env.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/golf-settings-XXXXXX";
    dir = mkdtemp(pattern);
    schema = Write("schema.json", R"({"keys": {
      "RouteUrl": {"type": "string", "description": "where the routes are"},
      "TimePort": {"type": "int", "description": "network time port"},
      "UseTls": {"type": "bool", "description": "talk TLS"}}})");
    Settings::Clear();
  }
  void TearDown() override {
    Settings::Clear();
    fs::remove_all(dir);
  }
  std::string Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller can load the path.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  // The message of the SettingsError the load throws, or nothing.
  std::optional<std::string> LoadError(const std::string& file) {
    // Only SettingsError becomes text. An exception of another type passes through and fails the
    // test.
    try {
      Settings::LoadFile(file, schema);
    } catch (const SettingsError& e) {
      return e.what();
    }
    return std::nullopt;
  }
  fs::path dir;
  std::string schema;
};

}  // namespace

TEST_F(SettingsTest, ValidFileGivesTypedValues) {
  ASSERT_FALSE(LoadError(Write("ok.json", R"({"RouteUrl": "https://r.example/", "TimePort": 123, "UseTls": true})")));
  EXPECT_EQ(Settings::GetString("RouteUrl"), "https://r.example/");
  EXPECT_EQ(Settings::GetInt("TimePort"), 123);
  EXPECT_TRUE(Settings::GetBool("UseTls"));
  EXPECT_THROW(Settings::GetString("TimePort"), SettingsError);
  EXPECT_THROW(Settings::GetInt("Missing"), SettingsError);
  // The fallback covers an absent key. It does not hide a present key of the wrong type, as the
  // RouteUrl read below shows.
  EXPECT_EQ(Settings::GetInt("Missing", 5), 5);
  EXPECT_THROW(Settings::GetInt("RouteUrl", 5), SettingsError);  // present but not an int
}

TEST_F(SettingsTest, EveryProblemIsReportedInOneError) {
  // Gives the failing load something to overwrite, so the check further down can tell whether it
  // touched the values.
  Settings::Set("RouteUrl", "before");
  // Five problems: three known keys with the wrong type and two unknown keys. Other counts once,
  // as unknown, although 2.5 is also a fraction. The 1 for UseTls is not taken as true.
  auto error = LoadError(Write("bad.json", R"({"RouteUrl": 5, "TimePort": "123", "UseTls": 1,
                                               "Typo": "x", "Other": 2.5})"));
  ASSERT_TRUE(error);
  for (const char* fragment : {"5 problems", "unknown key \"Typo\"", "unknown key \"Other\"",
                               "\"RouteUrl\" must be a string, not an int", "\"TimePort\" must be an int, not a string",
                               "\"UseTls\" must be a bool, not an int", "bad.json"}) {
    EXPECT_NE(error->find(fragment), std::string::npos) << fragment << " missing from:\n" << *error;
  }
  EXPECT_EQ(Settings::GetString("RouteUrl"), "before");  // a failed load changes nothing
  // A fraction for an int key is reported, not cut down to 12.
  EXPECT_NE(LoadError(Write("fraction.json", R"({"TimePort": 12.5})"))->find("number with a fraction"),
            std::string::npos);
}

TEST_F(SettingsTest, UnreadableOrMalformedFilesAreErrors) {
  struct Case {
    std::string file;
    const char* fragment;
  };
  // Three stages of failure: a file that was never written, text that stops after a colon, and
  // valid JSON whose top level is an array.
  for (const Case& c : std::vector<Case>{{(dir / "none.json").string(), "cannot read the settings file"},
                                         {Write("broken.json", "{\"RouteUrl\": "), "is not valid JSON"},
                                         {Write("list.json", "[1, 2]"), "is not a JSON object"}}) {
    auto error = LoadError(c.file);
    ASSERT_TRUE(error) << c.file;
    EXPECT_NE(error->find(c.fragment), std::string::npos) << *error;
  }
  // LoadError passes this member on, so replacing it swaps the schema for the next load. The
  // settings file there is an empty object, which leaves the schema as the source of the error.
  schema = Write("bad-schema.json", R"({"keys": {"X": {"type": "float"}}})");
  auto error = LoadError(Write("empty.json", "{}"));
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("\"X\" no type"), std::string::npos) << *error;
}

TEST_F(SettingsTest, CommandLineBeatsEnvironmentBeatsBuildDefault) {
  // The start-up load always validates against the shipped schema, so use a shipped key.
  std::string fromArg = Write("arg.json", R"({"StorePackageId": "from.arg"})");
  std::string fromEnv = Write("env.json", R"({"StorePackageId": "from.env"})");
  // Held in an optional so that this override can end in the middle of the test, before the next
  // one for the same variable begins.
  std::optional<ScopedEnv> env;
  env.emplace("GOLF_SETTINGS", fromEnv.c_str());
  const char* separate[] = {"golf", "--settings", fromArg.c_str()};
  Settings::LoadForStartup(3, separate);
  EXPECT_EQ(Settings::GetString("StorePackageId"), "from.arg");
  std::string joined = "--settings=" + fromArg;
  const char* withEquals[] = {"golf", joined.c_str()};
  // Without clearing, the value of the first load could pass for the result of the second.
  Settings::Clear();
  Settings::LoadForStartup(2, withEquals);
  EXPECT_EQ(Settings::GetString("StorePackageId"), "from.arg");
  const char* plain[] = {"golf"};
  Settings::LoadForStartup(1, plain);
  EXPECT_EQ(Settings::GetString("StorePackageId"), "from.env");
  env.reset();
  // Null unsets the variable, so a value from the surrounding shell cannot decide the result and
  // the build default shows.
  ScopedEnv unset("GOLF_SETTINGS", nullptr);
  Settings::LoadForStartup(1, plain);
  EXPECT_EQ(Settings::GetString("StorePackageId"), "com.tolvane.golf");
  // The option is the last argument, so no path follows it. That is an error, not a reason to use
  // the default.
  const char* dangling[] = {"golf", "--settings"};
  EXPECT_THROW(Settings::LoadForStartup(2, dangling), SettingsError);
}

TEST_F(SettingsTest, ShippedFilesMatchTheSchema) {
  fs::path folder = fs::path(Settings::SchemaFile()).parent_path();
  // The loop below takes its folder from the schema's path, so the default file has to live there
  // too.
  EXPECT_EQ(fs::path(Settings::DefaultFile()).parent_path(), folder);
  for (const char* name : {"development.json", "store.json", "prestore.json"}) {
    SCOPED_TRACE(name);
    EXPECT_NO_THROW(Settings::LoadFile((folder / name).string(), Settings::SchemaFile()));
  }
}

// A string literal converts to bool by a built-in conversion, which C++ prefers over building a
// std::string. Reading back through the typed getters proves that text stayed text. There is no
// fixture here, so the test clears the shared settings itself.
TEST(SettingsSetTest, TextAndIntegerLiteralsKeepTheirTypes) {
  Settings::Set("Text", "literal");
  Settings::Set("Number", 7);
  EXPECT_EQ(Settings::GetString("Text"), "literal");
  EXPECT_EQ(Settings::GetInt("Number"), 7);
  Settings::Clear();
}

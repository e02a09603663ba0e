// Opponent names: the names text as it is read, and the draws from it.
#include <gtest/gtest.h>

#include <set>

#include "app/name_database.h"
#include "engine/core/resources.h"

namespace golf {
namespace {

TEST(NameDatabaseTest, TheTextIsTrimmedSplitAtLineBreaksAndKeepsFirstOccurrences) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"Ann\nBob\nCid", {"Ann", "Bob", "Cid"}},
      {"  \n Ann \r\nBob\r\n\r\n", {"Ann", "Bob"}},
      {"Ann\nBob\nAnn\nCid\nBob", {"Ann", "Bob", "Cid"}},
      {"Mary Ann\n\n\nJo", {"Mary Ann", "Jo"}},
      {"   \n\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(NameDatabase::ParseNames(c.text), c.names) << c.text;
}

TEST(NameDatabaseTest, DrawsComeFromTheListAndReachEveryName) {
  NameDatabase::SetNames({"Ann", "Bob", "Cid"});
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(NameDatabase::GetRandomName());
  EXPECT_EQ(seen, (std::set<std::string>{"Ann", "Bob", "Cid"}));
  NameDatabase::SetNames({});
}

TEST(NameDatabaseTest, AnEmptyListReadsThePackedNamesAgain) {
  NameDatabase::SetNames({});
  if (!engine::Resources::Exists(NameDatabase::ResourcePath)) {
    // Without the resource there is no name to give.
    EXPECT_THROW(NameDatabase::GetRandomName(), std::runtime_error);
    return;
  }
  EXPECT_FALSE(NameDatabase::Names().empty());
  EXPECT_FALSE(NameDatabase::GetRandomName().empty());
  NameDatabase::SetNames({});
}

}  // namespace
}  // namespace golf

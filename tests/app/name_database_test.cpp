// Opponent names: the names text as it is read, and the draws from the packed list.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/name_database.h"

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
  for (const auto& c : cases) EXPECT_EQ(NameDatabase::Parse(c.text), c.names) << c.text;
}

TEST(NameDatabaseTest, DrawsComeFromThePackedList) {
  const auto& names = NameDatabase::Names();
  ASSERT_FALSE(names.empty());
  for (int i = 0; i < 50; ++i) {
    const std::string name = NameDatabase::GetRandomName();
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

}  // namespace
}  // namespace golf

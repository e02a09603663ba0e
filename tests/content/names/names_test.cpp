#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/core/resources.h"

namespace {

// The matchmaking rows show a name in one line; longer names would be cut.
constexpr size_t MaxShownLength = 16;
// Enough names that the five opponents of a match rarely share one.
constexpr size_t MinNames = 150;

TEST(OpponentNamesTest, EveryLineIsOneDistinctShowableName) {
  auto text = engine::Resources::LoadText("names");
  ASSERT_TRUE(text.has_value());
  std::istringstream lines(*text);
  std::set<std::string> seen;
  std::string line;
  while (std::getline(lines, line)) {
    SCOPED_TRACE(line);
    ASSERT_FALSE(line.empty()) << "blank line after " << seen.size() << " names";
    EXPECT_EQ(line.find_first_of("\t\r"), std::string::npos);
    EXPECT_NE(line.front(), ' ');
    EXPECT_NE(line.back(), ' ');
    EXPECT_LE(line.size(), MaxShownLength);
    EXPECT_TRUE(seen.insert(line).second) << "listed twice";
  }
  EXPECT_GE(seen.size(), MinNames);
}

}  // namespace

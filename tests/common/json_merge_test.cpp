/*
 * Checks how golf::MergeJson lays a parsed JSON object over a struct that already holds values.
 * Each test fills a Sample, merges a text into it and compares what was kept, replaced or
 * converted, or expects a JsonMergeError.
 */
#include "common/json_merge.h"

#include <gtest/gtest.h>

#include "online/backend_records.h"

namespace {
using nlohmann::json;

struct Sample {
  int32_t Coins = 0;
  int32_t Gems = 0;
  std::string Name = "kept";
  std::vector<int32_t> List;
  std::map<std::string, std::string> Texts;
  std::map<std::string, int32_t> Counts;
  std::vector<golf::Club> Clubs;
  // Passes each field to the callable as its JSON key and a reference, so the merge can read and
  // write the struct without knowing its type.
  template <class F>
  void JsonFields(F&& field) {
    field("Coins", Coins);
    field("Gems", Gems);
    field("Name", Name);
    field("List", List);
    field("Texts", Texts);
    field("Counts", Counts);
    field("Clubs", Clubs);
  }
};

TEST(JsonMergeTest, AbsentAndNullKeepListsAndDictionariesAreReplaced) {
  Sample s;
  s.Coins = 3;
  s.Gems = 7;
  s.List = {1, 2};
  s.Texts = {{"key1", "a"}, {"key2", "b"}};
  s.Clubs = {{"c1", 1}, {"c2", 2}};
  golf::MergeJson(json::parse(R"({"Coins":5,"Name":null,"List":[3,4],"Texts":{"key3":"c","key4":"d"},
                                  "Clubs":[{"ClubId":"c9"}],"Unknown":1})"),
                  s);
  EXPECT_EQ(s.Coins, 5);
  EXPECT_EQ(s.Gems, 7);
  EXPECT_EQ(s.Name, "kept");
  EXPECT_EQ(s.List, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(s.Texts, (std::map<std::string, std::string>{{"key3", "c"}, {"key4", "d"}}));
  // Two clubs were there before, so a single one shows that the list was not appended to. Its
  // Level is missing in the JSON and ends at 0.
  ASSERT_EQ(s.Clubs.size(), 1u);
  EXPECT_EQ(s.Clubs[0].ClubId, "c9");
  EXPECT_EQ(s.Clubs[0].Level, 0);
}

TEST(JsonMergeTest, TextToIntegerDictionaries) {
  struct Case {
    const char* json;
    std::map<std::string, int32_t> expected;
  };
  // Inside this dictionary null, text and fractions become 0, even "7", while the plain field
  // Coins takes the text "12" as 12. A list or a number in place of the dictionary empties it
  // without an error.
  for (const auto& c : {Case{R"({"Counts":{"key1":null,"key2":2}})", {{"key1", 0}, {"key2", 2}}},
                        Case{R"({"Counts":{"key1":"7","key2":1.5}})", {{"key1", 0}, {"key2", 0}}},
                        Case{R"({"Counts":[1,2]})", {}}, Case{R"({"Counts":5})", {}}}) {
    Sample s;
    s.Counts = {{"old", 1}};
    golf::MergeJson(json::parse(c.json), s);
    EXPECT_EQ(s.Counts, c.expected) << c.json;
  }
}

TEST(JsonMergeTest, WrongTypesFail) {
  // 4294967296 is 2 to the power of 32 and does not fit an int32_t; it must be refused, not
  // wrapped round to 0.
  for (const char* text : {R"({"Coins":"many"})", R"({"Coins":2.5})", R"({"Coins":4294967296})", R"({"List":{}})",
                           R"({"Texts":[]})", R"([])"}) {
    Sample s;
    EXPECT_THROW(golf::MergeJson(json::parse(text), s), golf::JsonMergeError) << text;
  }
  Sample s;
  golf::MergeJson(json::parse(R"({"Coins":"12","Name":42})"), s);
  EXPECT_EQ(s.Coins, 12);
  EXPECT_EQ(s.Name, "42");
}

}  // namespace

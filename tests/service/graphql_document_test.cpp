// The GraphQL parser on the shapes the game sends and on broken input.
#include <gtest/gtest.h>

#include "service/graphql_document.h"

namespace golf::service::graphql {
namespace {

// The comma right after the opening parenthesis is deliberate: commas carry no meaning in GraphQL,
// so it must not count as an argument.
TEST(GraphQlDocument, ReadsAliasesArgumentsAndNestedSelections) {
  Document doc = Parse(
      "mutation { profileAndRewards: profile_classic_finish( , ID: \"42\", Course: \"GreenPark\", Place: 2, Time: 0) "
      "{ Profile { Coins Cups } Reward { Coins Cups } } }");
  ASSERT_EQ(doc.operations.size(), 1u);
  const Field& f = doc.operations[0].selections.at(0);
  EXPECT_EQ(doc.operations[0].kind, "mutation");
  EXPECT_EQ(f.alias, "profileAndRewards");
  EXPECT_EQ(f.name, "profile_classic_finish");
  ASSERT_EQ(f.arguments.size(), 4u);
  // Arguments keep their written order, so index 2 is Place. Its number stays as source text
  // beside the kind.
  EXPECT_EQ(f.arguments[2].value.kind, Value::Kind::Int);
  EXPECT_EQ(f.arguments[2].value.text, "2");
  EXPECT_EQ(f.selections.at(1).selections.at(1).name, "Cups");
}

TEST(GraphQlDocument, DecodesStringEscapes) {
  Document doc = Parse(R"(query { x(a: "q\"b\\s\u00e9\ud83d\ude00/\n", b: """raw "x" \n""", c: [1, -2.5e3, true, null, E], d: {k: $v}) })");
  const auto& args = doc.operations[0].selections[0].arguments;
  EXPECT_EQ(args[0].value.text, "q\"b\\s\xC3\xA9\xF0\x9F\x98\x80/\n");
  EXPECT_EQ(args[1].value.text, "raw \"x\" \\n");
  EXPECT_EQ(args[2].value.items.size(), 5u);
  EXPECT_EQ(args[2].value.items[1].kind, Value::Kind::Float);
  // An object's field values sit in items as well, so items[0] is the $v given for k.
  EXPECT_EQ(args[3].value.items[0].kind, Value::Kind::Variable);
}

TEST(GraphQlDocument, RefusesBrokenDocumentsWithTheirPlace) {
  // Places count from 1. A bad escape is reported at the opening quote of its string, column 14 in
  // these cases, not at the backslash.
  struct Case {
    std::string text;
    int line, column;
  };
  const std::vector<Case> cases = {
      {"", 1, 1},
      {"query {", 1, 8},
      {"query { a(b: \"x) }", 1, 14},
      {"query {\n  a(b: 01)\n}", 2, 8},
      {"query { a(b: \"\\q\") }", 1, 14},
      {"query { a(b: \"\\ud800\") }", 1, 14},
      {"{ a }\n}", 2, 1},
      {"query { a @skip(if: true) }", 1, 11},
      {"query { }", 1, 9},
      {"query { a() }", 1, 11},
      {"query { a(b: 1x) }", 1, 14},
      {"query { " + std::string(100, '{'), 1, 1},
  };
  for (const auto& k : cases) {
    try {
      Parse(k.text);
      ADD_FAILURE() << "parsed: " << k.text;
    } catch (const SyntaxError& e) {
      // A case with 1, 1 only has to throw; its place is not compared.
      if (k.line != 1 || k.column != 1) {
        EXPECT_EQ(e.Where().line, k.line) << k.text << ": " << e.what();
        EXPECT_EQ(e.Where().column, k.column) << k.text << ": " << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace golf::service::graphql

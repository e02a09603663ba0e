#pragma once
// Fills the placeholders ("#ID", "#Ball", ...) of a document template. Every value is escaped for
// a GraphQL string first, so no quote, backslash or backtick inside a value can end its string or
// change the document, and the template is scanned once, so a value that happens to contain a
// placeholder name stays text.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace golf {

class GraphQLDocument {
 public:
  struct Value {
    std::string text;
    bool literal = false;  // true: a complete quoted string literal; false: text between backticks
  };
  // Text for a placeholder written between backticks in the template.
  static Value Text(std::string_view value) { return {EscapeString(value), false}; }
  // A quoted string literal for a placeholder written without backticks.
  static Value StringLiteral(std::string_view value) { return {"\"" + EscapeString(value) + "\"", true}; }
  // Digits and other text that needs no escaping (numbers).
  static Value Raw(std::string value) { return {std::move(value), false}; }

  // Placeholders are matched longest first, so "#IDx" is never read as "#ID" + "x".
  static std::string Fill(std::string_view documentTemplate, const std::vector<std::pair<std::string, Value>>& values);
  // The content of a GraphQL string for value: backslash and double quote escaped, backtick as
  // \u0060 (the template dialect turns every backtick into a double quote).
  static std::string EscapeString(std::string_view value);
};

}  // namespace golf

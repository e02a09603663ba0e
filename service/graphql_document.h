#pragma once
// A GraphQL document parser for what the game API serves: queries and mutations with names,
// variable definitions, aliases, arguments of every literal kind and nested selection sets.
// Fragments and directives are refused with a syntax error. Nesting is bounded so hostile input
// cannot exhaust the stack.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace golf::service::graphql {

struct Value {
  enum class Kind { Null, Int, Float, String, Boolean, Enum, List, Object, Variable };
  Kind kind = Kind::Null;
  std::string text;                 // Int/Float digits, String content, Enum or Variable name
  bool boolean = false;
  std::vector<Value> items;         // List items, or Object member values
  std::vector<std::string> keys;    // Object member names, parallel to items
};

struct Location {
  int line = 1;
  int column = 1;
};

struct Argument {
  std::string name;
  Value value;
  Location location;
};

struct Field {
  std::string alias;  // empty when none
  std::string name;
  std::vector<Argument> arguments;
  bool hasSelectionSet = false;
  std::vector<Field> selections;
  Location location;
  const std::string& ResponseKey() const { return alias.empty() ? name : alias; }
};

struct VariableDefinition {
  std::string name;
  std::string type;  // as written, e.g. "String!"
  bool hasDefault = false;
  Value defaultValue;
};

struct Operation {
  std::string kind;  // "query", "mutation" or "subscription"
  std::string name;
  std::vector<VariableDefinition> variables;
  std::vector<Field> selections;
  Location location;
};

struct Document {
  std::vector<Operation> operations;
};

class SyntaxError : public std::runtime_error {
 public:
  SyntaxError(const std::string& message, Location location)
      : std::runtime_error(message), location_(location) {}
  Location Where() const { return location_; }

 private:
  Location location_;
};

Document Parse(std::string_view text);

}  // namespace golf::service::graphql

/*
 * Answers a GraphQL request body with an HTTP status and a JSON text. Schema::Execute parses the
 * body, picks one operation and builds a plan in which each root field is validated and its
 * arguments are converted; the resolvers run only when the whole plan has passed. A problem before
 * that point gives status 400 and no data. Afterwards the status is 200, and a failing field
 * becomes null with an entry in "errors". Execution does the checks and later shapes the resolver
 * results, relying on what it validated before. Types and root fields must be registered before a
 * request uses them.
 */
#include "service/graphql_executor.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "service/graphql_document.h"
#include "service/http_message.h"
#include "service/json_protocol.h"

namespace golf::service::graphql {

using nlohmann::json;

namespace {

// Counts the root fields as written, so asking for the same field under several aliases uses up
// the limit too; nested fields are not counted.
constexpr std::size_t kMaxRootFields = 20;

// A null where gives an empty "locations" array. The path is null for a problem with the whole
// request and an array holding the response key for a failed field.
json ErrorEntry(const std::string& type, const std::string& message, const Location* where, const json& path) {
  json locations = json::array();
  if (where) locations.push_back({{"line", where->line}, {"column", where->column}, {"sourceName", nullptr}});
  return {{"path", path},         {"data", nullptr},          {"errorType", type},
          {"errorInfo", nullptr}, {"locations", locations}, {"message", message}};
}

ExecutionResult RequestError(int status, const std::string& type, const std::string& message, const Location* where) {
  json body = {{"data", nullptr}, {"errors", json::array({ErrorEntry(type, message, where, nullptr)})}};
  return {status, JsonAnswerText(body)};
}

// A document problem found before anything runs.
class ValidationError : public std::runtime_error {
 public:
  ValidationError(const std::string& message, Location where) : std::runtime_error(message), where_(where) {}
  Location Where() const { return where_; }

 private:
  Location where_;
};

// These names end the descent in ValidateSelection and Project. Any other type name a field refers
// to must be registered with AddObjectType, because both look it up with at(), which throws for an
// unknown name.
bool IsScalar(const std::string& type) {
  return type == "String" || type == "Int" || type == "Boolean" || type == "ID";
}

// Renders a literal for the WrongType message: the number 5 becomes IntValue{value=5}. Lists and
// objects are named by kind alone, without their content.
std::string Describe(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Int: return "IntValue{value=" + v.text + "}";
    case Value::Kind::Float: return "FloatValue{value=" + v.text + "}";
    case Value::Kind::String: return "StringValue{value='" + v.text + "'}";
    case Value::Kind::Boolean: return std::string("BooleanValue{value=") + (v.boolean ? "true" : "false") + "}";
    case Value::Kind::Enum: return "EnumValue{name='" + v.text + "'}";
    case Value::Kind::List: return "ArrayValue";
    case Value::Kind::Object: return "ObjectValue";
    case Value::Kind::Variable: return "VariableReference{name='" + v.text + "'}";
  }
  return "?";
}

// Int is 32 bits whether it arrives as a literal or in a variable; a JSON number above the signed
// 64-bit range must not wrap into it.
bool FitsInt32(const json& v) {
  // This test must come first, because is_number_integer is true for unsigned numbers as well.
  // Read as a signed value, 18446744073709551615 would turn into -1 and pass the range check
  // below.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()};
  if (!v.is_number_integer()) return false;
  const long long n = v.get<long long>();
  return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// Holds references to the schema, the variables and the operation, so all three must outlive it.
// It changes none of them, and one instance serves all root fields of a request.
class Execution {
 public:
  Execution(const Schema& schema, const json& variables, const Operation& operation)
      : schema_(schema), variables_(variables), operation_(operation) {}

  // Coerces a literal (or a variable's JSON) to the argument's type; null JSON for a null literal.
  json Coerce(const Value& value, const std::string& type, const std::string& what, Location where) const {
    if (value.kind == Value::Kind::Variable) return CoerceVariable(value.text, type, what, where);
    if (value.kind == Value::Kind::Null) return nullptr;
    // A lambda, so that the message is built only on failure. It returns the exception instead of
    // throwing it, which keeps the throw visible at each use.
    auto wrong = [&]() -> ValidationError {
      return ValidationError("Validation error of type WrongType: " + what + " with value '" + Describe(value) +
                                 "' is not a valid '" + type + "'",
                             where);
    };
    if (type == "String") {
      if (value.kind != Value::Kind::String) throw wrong();
      return value.text;
    }
    if (type == "ID") {
      // An ID may be written as a number but is passed on as text: 42 becomes "42".
      if (value.kind != Value::Kind::String && value.kind != Value::Kind::Int) throw wrong();
      return value.text;
    }
    if (type == "Boolean") {
      if (value.kind != Value::Kind::Boolean) throw wrong();
      return value.boolean;
    }
    if (type == "Int") {
      if (value.kind != Value::Kind::Int) throw wrong();
      try {
        long long n = std::stoll(value.text);
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) throw wrong();
        return n;
      } catch (const std::logic_error&) {
        throw wrong();
      }
    }
    // A type that is not one of the scalars above has to be a registered input type and take an
    // object literal. Its members go through Coerce again, with the member name added to what, so
    // an error names the exact place.
    auto input = schema_.inputTypes_.find(type);
    if (input == schema_.inputTypes_.end() || value.kind != Value::Kind::Object) throw wrong();
    json object = json::object();
    for (std::size_t i = 0; i < value.keys.size(); ++i) {
      const std::string& key = value.keys[i];
      auto member = std::find_if(input->second.begin(), input->second.end(), [&](const auto& m) { return m.first == key; });
      if (member == input->second.end()) {
        throw ValidationError("Validation error of type WrongType: " + what + " contains a field not in '" + type +
                                  "': '" + key + "'",
                              where);
      }
      // Searches only the keys before position i, so a key does not match itself. Without this
      // test a repeated member would silently replace the earlier value.
      const auto earlier = value.keys.begin() + static_cast<std::ptrdiff_t>(i);
      if (std::find(value.keys.begin(), earlier, key) != earlier) throw ValidationError("Validation error: " + what + " repeats '" + key + "'", where);
      // A null member is left out, as in a variable's object, so resolvers only see values.
      json coerced = Coerce(value.items[i], member->second, what + "." + key, where);
      if (!coerced.is_null()) object[key] = std::move(coerced);
    }
    return object;
  }

  // Finds the variable's declaration, checks that its type suits the place of use, and then
  // converts the JSON value sent with the request. The value is checked at each use, so a variable
  // that is declared but not used is not looked at.
  json CoerceVariable(const std::string& name, const std::string& type, const std::string& what, Location where) const {
    auto def = std::find_if(operation_.variables.begin(), operation_.variables.end(),
                            [&](const VariableDefinition& d) { return d.name == name; });
    if (def == operation_.variables.end()) {
      throw ValidationError("Validation error of type UndefinedVariable: Undefined variable " + name, where);
    }
    std::string declared = def->type;
    // The mark is dropped because argument types are compared without it: "String!" fits an
    // argument of type "String". A missing value is caught later by the required check in Execute.
    if (!declared.empty() && declared.back() == '!') declared.pop_back();
    if (declared != type) {
      throw ValidationError("Validation error of type VariableTypeMismatch: Variable type '" + def->type +
                                "' doesn't match expected type '" + type + "'",
                            where);
    }
    auto it = variables_.is_object() ? variables_.find(name) : variables_.end();
    // An absent variable and a null one are treated alike: the default applies if there is one,
    // otherwise the result is null and the argument is left out. The default is a literal, so it
    // goes through Coerce like one written in place.
    if (it == variables_.end() || it->is_null()) {
      if (def->hasDefault) return Coerce(def->defaultValue, type, what, where);
      return nullptr;
    }
    const json& v = *it;
    auto wrong = [&]() -> ValidationError {
      return ValidationError("Variable '" + name + "' has an invalid value for type '" + type + "'", where);
    };
    if (type == "String") {
      if (!v.is_string()) throw wrong();
      return v;
    }
    if (type == "ID") {
      if (v.is_string()) return v;
      // As with literals, a whole number is accepted for an ID and turned into its decimal text.
      if (v.is_number_integer()) return std::to_string(v.get<long long>());
      throw wrong();
    }
    if (type == "Boolean") {
      if (!v.is_boolean()) throw wrong();
      return v;
    }
    if (type == "Int") {
      if (!FitsInt32(v)) throw wrong();
      return v.get<long long>();
    }
    auto input = schema_.inputTypes_.find(type);
    if (input == schema_.inputTypes_.end() || !v.is_object()) throw wrong();
    json object = json::object();
    for (const auto& item : v.items()) {
      // Named, not a structured binding: clang 14 cannot capture those in the lambda below.
      const std::string& key = item.key();
      const json& member = item.value();
      auto spec = std::find_if(input->second.begin(), input->second.end(), [&](const auto& m) { return m.first == key; });
      if (spec == input->second.end()) throw wrong();
      // Tested after the name lookup, so an unknown member is refused even when its value is null,
      // while a known null member is left out of the object.
      if (member.is_null()) continue;
      if ((spec->second == "Int" && !member.is_number_integer()) || (spec->second == "String" && !member.is_string()) ||
          (spec->second == "Boolean" && !member.is_boolean())) {
        throw wrong();
      }
      if (spec->second == "Int" && !FitsInt32(member)) throw wrong();
      object[key] = member;
    }
    return object;
  }

  // Walks the selection alongside the type and throws at the first mismatch. Leaf types must have
  // no sub selection and object types must have one. For a list type the selection describes each
  // element, so type.list plays no part here. The recursion is bounded by the nesting limit of the
  // parser.
  void ValidateSelection(const Field& field, const TypeRef& type, const std::string& parent) const {
    if (IsScalar(type.name)) {
      if (field.hasSelectionSet) {
        throw ValidationError("Validation error of type SubSelectionNotAllowed: Sub selection not allowed on leaf type " +
                                  type.name + " of field " + field.name,
                              field.location);
      }
      return;
    }
    if (!field.hasSelectionSet) {
      throw ValidationError("Validation error of type SubSelectionRequired: Sub selection required for type " +
                                type.name + " of field " + field.name,
                            field.location);
    }
    // The reference avoids copying the member list at every level.
    const auto& members = schema_.objectTypes_.at(type.name);
    for (const auto& sub : field.selections) {
      // Only root fields take arguments, so an argument on a nested field is refused whatever its
      // name.
      if (!sub.arguments.empty()) {
        throw ValidationError("Validation error of type UnknownArgument: Unknown field argument " +
                                  sub.arguments.front().name,
                              sub.location);
      }
      auto member = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == sub.name; });
      if (member == members.end()) {
        throw ValidationError("Validation error of type FieldUndefined: Field '" + sub.name + "' in type '" +
                                  type.name + "' is undefined @ '" + parent + "/" + sub.ResponseKey() + "'",
                              sub.location);
      }
      ValidateSelection(sub, member->second, parent + "/" + sub.ResponseKey());
    }
  }

  // Reduces a resolver's JSON to what was asked for, with aliases as keys. A member the resolver
  // did not supply becomes null, and members that were not selected are dropped. With the
  // selection "n: name", {"name": "A", "level": 2} becomes {"n": "A"}.
  json Project(const json& value, const Field& field, const TypeRef& type) const {
    if (value.is_null()) return nullptr;
    if (type.list) {
      json out = json::array();
      // A list field always answers with an array unless its value is null; a value of another
      // kind gives an empty one.
      if (!value.is_array()) return out;
      // The element type has the list flag cleared; otherwise each item would be treated as a list
      // again.
      TypeRef element{type.name, false};
      for (const auto& item : value) out.push_back(Project(item, field, element));
      return out;
    }
    if (IsScalar(type.name)) return value;
    const auto& members = schema_.objectTypes_.at(type.name);
    json out = json::object();
    for (const auto& sub : field.selections) {
      // The search result is used without a test because ValidateSelection has already found every
      // selected name in this type. Project must therefore not be called for a field that was not
      // validated.
      const auto& memberType =
          std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == sub.name; })->second;
      auto it = value.find(sub.name);
      out[sub.ResponseKey()] = it == value.end() ? json(nullptr) : Project(*it, sub, memberType);
    }
    return out;
  }

 private:
  const Schema& schema_;
  const json& variables_;
  const Operation& operation_;
};

void Schema::AddObjectType(const std::string& name, std::vector<std::pair<std::string, TypeRef>> fields) {
  objectTypes_[name] = std::move(fields);
}

void Schema::AddInputType(const std::string& name, std::vector<std::pair<std::string, std::string>> fields) {
  inputTypes_[name] = std::move(fields);
}

// The name is used as the key before the assignment moves the field's content away. Adding a name
// again replaces the earlier field.
void Schema::AddQuery(RootField field) { queries_[field.name] = std::move(field); }
void Schema::AddMutation(RootField field) { mutations_[field.name] = std::move(field); }

ExecutionResult Schema::Execute(const std::string& requestBody, const Caller& caller) const {
  // The depth is tested on the raw text, so a body that nests too deeply is refused before a JSON
  // tree is built from it.
  if (!JsonDepthWithin(requestBody, 32)) {
    return RequestError(400, "MalformedHttpRequestException", "The request body nests too deeply", nullptr);
  }
  // With exceptions turned off, parse returns a discarded value for bad JSON, which the next test
  // turns into a 400 answer.
  json request = json::parse(requestBody, nullptr, false);
  if (request.is_discarded() || !request.is_object()) {
    return RequestError(400, "MalformedHttpRequestException", "The request body is not a JSON object", nullptr);
  }
  auto query = request.find("query");
  if (query == request.end() || !query->is_string()) {
    return RequestError(400, "MalformedHttpRequestException", "The request has no \"query\" text", nullptr);
  }
  // Leaving "variables" out and sending null both mean an empty object, so a query without
  // variables need not send any.
  json variables = request.value("variables", json::object());
  if (variables.is_null()) variables = json::object();
  if (!variables.is_object()) {
    return RequestError(400, "MalformedHttpRequestException", "\"variables\" must be an object", nullptr);
  }

  Document doc;
  try {
    doc = Parse(query->get<std::string>());
  } catch (const SyntaxError& e) {
    Location where = e.Where();
    return RequestError(400, "InvalidSyntax", e.what(), &where);
  }

  // Points into doc.operations, as the plan later points to the fields inside, so doc must stay
  // unchanged until the answer is built.
  const Operation* operation = nullptr;
  auto nameIt = request.find("operationName");
  if (nameIt != request.end() && nameIt->is_string()) {
    for (const auto& op : doc.operations) {
      if (op.name == nameIt->get<std::string>()) operation = &op;
    }
    if (!operation) return RequestError(400, "ValidationError", "Unknown operation named '" + nameIt->get<std::string>() + "'", nullptr);
  } else if (doc.operations.size() == 1) {
    operation = &doc.operations.front();
  } else {
    return RequestError(400, "ValidationError", "Must provide operation name if query contains multiple operations", nullptr);
  }
  if (operation->kind == "subscription") {
    return RequestError(400, "ValidationError", "Subscriptions are not offered by this API", &operation->location);
  }
  const auto& roots = operation->kind == "mutation" ? mutations_ : queries_;
  const std::string typeName = operation->kind == "mutation" ? "Mutation" : "Query";
  if (operation->selections.size() > kMaxRootFields) {
    return RequestError(400, "ValidationError", "At most " + std::to_string(kMaxRootFields) + " fields per request",
                        &operation->location);
  }

  Execution execution(*this, variables, *operation);
  // One root field ready to run: the field as requested, its schema entry and the converted
  // arguments. The first two are borrowed pointers into doc and the schema.
  struct Planned {
    const Field* field;
    const RootField* root;
    Arguments arguments;
  };
  std::vector<Planned> plan;
  // All fields are checked before the first resolver is called, so a mistake in the last field of
  // a mutation cannot leave the earlier ones already carried out.
  try {
    for (const auto& field : operation->selections) {
      auto root = roots.find(field.name);
      if (root == roots.end()) {
        throw ValidationError("Validation error of type FieldUndefined: Field '" + field.name + "' in type '" + typeName +
                                  "' is undefined @ '" + field.ResponseKey() + "'",
                              field.location);
      }
      Planned p{&field, &root->second, {}};
      for (const auto& arg : field.arguments) {
        auto spec = std::find_if(root->second.arguments.begin(), root->second.arguments.end(),
                                 [&](const ArgumentSpec& s) { return s.name == arg.name; });
        if (spec == root->second.arguments.end()) {
          throw ValidationError("Validation error of type UnknownArgument: Unknown field argument " + arg.name + " @ '" +
                                    field.ResponseKey() + "'",
                                arg.location);
        }
        if (p.arguments.count(arg.name)) {
          throw ValidationError("Validation error of type DuplicateArgumentNames: There can be only one argument named '" +
                                    arg.name + "'",
                                arg.location);
        }
        json coerced = execution.Coerce(arg.value, spec->type, "argument '" + arg.name + "'", arg.location);
        // Null arguments are not stored, so a resolver sees an optional argument either with a
        // value or not at all, and the required check below treats null as missing.
        if (!coerced.is_null()) p.arguments[arg.name] = std::move(coerced);
      }
      for (const auto& spec : root->second.arguments) {
        if (spec.required && !p.arguments.count(spec.name)) {
          throw ValidationError("Validation error of type MissingFieldArgument: Missing field argument " + spec.name +
                                    " @ '" + field.ResponseKey() + "'",
                                field.location);
        }
      }
      // This has to succeed before the field enters the plan, since Project depends on it.
      execution.ValidateSelection(field, root->second.type, field.ResponseKey());
      plan.push_back(std::move(p));
    }
  } catch (const ValidationError& e) {
    Location where = e.Where();
    return RequestError(400, "ValidationError", e.what(), &where);
  }

  json data = json::object();
  json errors = json::array();
  // Resolvers run one after another in document order, so a later mutation can see the effects of
  // an earlier one. A failure is confined to its own field and the loop goes on.
  for (const auto& p : plan) {
    const std::string key = p.field->ResponseKey();
    try {
      data[key] = execution.Project(p.root->resolve(p.arguments, caller), *p.field, p.root->type);
    } catch (const FieldError& e) {
      data[key] = nullptr;
      errors.push_back(ErrorEntry(e.ErrorType(), e.what(), &p.field->location, json::array({key})));
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("golf-service: ") + p.field->name + " failed: " + e.what());
      data[key] = nullptr;
      errors.push_back(ErrorEntry("InternalFailure", "An internal error occurred", &p.field->location, json::array({key})));
    }
  }
  json body = {{"data", data}};
  // The "errors" member appears only when there is something to report. The status stays 200 even
  // if every field failed, so clients have to look at this member and not just at the status.
  if (!errors.empty()) body["errors"] = errors;
  return {200, JsonAnswerText(body)};
}

}  // namespace golf::service::graphql

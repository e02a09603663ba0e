#pragma once
// Runs a GraphQL request ({"query", "variables", "operationName"}) against a schema of root
// fields whose resolvers return whole JSON objects; the executor validates the document against
// the schema first, then resolves each root field (mutations one after another) and keeps only the
// selected members. Answers {"data": ..., "errors": [...]} with "errorType" on every error.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "service/caller.h"

namespace golf::service::graphql {

// A resolver's refusal; answered as an error of that type on the field, whose value becomes null.
class FieldError : public std::runtime_error {
 public:
  FieldError(std::string errorType, const std::string& message)
      : std::runtime_error(message), errorType_(std::move(errorType)) {}
  const std::string& ErrorType() const { return errorType_; }

 private:
  std::string errorType_;
};

// Output types: a scalar ("String", "Int", "Boolean", "ID") or an object type name, maybe a list.
struct TypeRef {
  TypeRef() = default;
  TypeRef(std::string typeName, bool isList = false) : name(std::move(typeName)), list(isList) {}
  std::string name;
  bool list = false;
};

struct ArgumentSpec {
  std::string name;
  std::string type;  // a scalar name or an input object type name
  bool required = false;
};

using Arguments = std::map<std::string, nlohmann::json>;
using Resolver = std::function<nlohmann::json(const Arguments&, const Caller&)>;

struct RootField {
  std::string name;
  TypeRef type;
  std::vector<ArgumentSpec> arguments;
  Resolver resolve;
};

struct ExecutionResult {
  int status = 200;
  std::string body;
};

class Schema {
 public:
  void AddObjectType(const std::string& name, std::vector<std::pair<std::string, TypeRef>> fields);
  // Input object members are scalars.
  void AddInputType(const std::string& name, std::vector<std::pair<std::string, std::string>> fields);
  void AddQuery(RootField field);
  void AddMutation(RootField field);

  ExecutionResult Execute(const std::string& requestBody, const Caller& caller) const;

 private:
  friend class Execution;
  std::map<std::string, std::vector<std::pair<std::string, TypeRef>>> objectTypes_;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> inputTypes_;
  std::map<std::string, RootField> queries_;
  std::map<std::string, RootField> mutations_;
};

}  // namespace golf::service::graphql

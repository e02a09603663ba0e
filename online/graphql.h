#pragma once
// The one road to the game API: builds the request body from a document in our template dialect
// (string values between backticks, empty backtick pairs for arguments not sent), signs it with
// AWS Signature Version 4, sends it, turns service errors into typed errors, retries after a
// dialog when the player can fix the failure, and merges the result into the caller's object.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "online/aws_utils.h"
#include "online/backend_delegates.h"
#include "common/json_merge.h"
#include "online/logging.h"
#include "online/signing_date_time.h"

namespace engine {
struct HttpResponse;
}  // namespace engine

namespace golf {

struct GraphQLErrorLocation {
  int32_t line = 0;
  int32_t column = 0;
  std::string sourceName;
  template <class F>
  void JsonFields(F&& field) {
    field("line", line);
    field("column", column);
    field("sourceName", sourceName);
  }
};

struct GraphQLError {
  std::vector<std::string> path;
  std::string data;
  std::string errorType;
  std::string errorInfo;
  std::vector<GraphQLErrorLocation> locations;
  std::string message;
  template <class F>
  void JsonFields(F&& field) {
    field("path", path);
    field("data", data);
    field("errorType", errorType);
    field("errorInfo", errorInfo);
    field("locations", locations);
    field("message", message);
  }
};

struct GraphQLErrorResponse {
  std::vector<GraphQLError> errors;
  template <class F>
  void JsonFields(F&& field) {
    field("errors", errors);
  }
};

template <class T>
struct GraphQLResponse : GraphQLErrorResponse {
  explicit GraphQLResponse(T* target) : data(target) {}
  T* data;
  template <class F>
  void JsonFields(F&& field) {
    field("errors", errors);
    field("data", data);
  }
};

struct SigV4Input {
  std::string accessKey;
  std::string secretKey;
  std::string host;
  std::string uri;
  std::string region;
  std::string payloadHash;
  UtcTime time;
};

struct SigV4Result {
  std::string amzDate;
  std::string canonicalRequest;
  std::string credentialScope;
  std::string stringToSign;
  std::string signature;
  std::string authorization;
};

class GraphQL {
 public:
  // The merge target itself when one is given, otherwise a newly read T.
  template <class T>
  static engine::Task<T> Request(std::string graphql, BackendDelegates callbacks, T* mergeTargetOrNull);

  static Bytes _getSignatureKey(std::string_view key, std::string_view dateStamp, std::string_view regionName,
                                std::string_view serviceName);
  // The JSON body {"query": "..."} of a template document.
  static std::string BuildBody(std::string_view graphql);
  static SigV4Result Sign(const SigV4Input& input);
  // Runs attempts until one succeeds or fails for good; the successful answer's body.
  static engine::Task<std::string> Send(std::string body, BackendDelegates callbacks);
  // Throws what an answer means for the call; BackendInvalidSignatureExceptionTime asks for a
  // clock correction and never leaves Send.
  static void Evaluate(const engine::HttpResponse& response);
};

template <class T>
engine::Task<T> GraphQL::Request(std::string graphql, BackendDelegates callbacks, T* mergeTargetOrNull) {
  const std::string body = co_await Send(BuildBody(graphql), std::move(callbacks));
  const nlohmann::json json = nlohmann::json::parse(body);
  if (mergeTargetOrNull) {
    Logging::Logger().Log("<<< Response populate: " + body);
    GraphQLResponse<T> response(mergeTargetOrNull);
    MergeJson(json, response);
    co_return *mergeTargetOrNull;
  }
  T result{};
  GraphQLResponse<T> response(&result);
  MergeJson(json, response);
  co_return result;
}

}  // namespace golf

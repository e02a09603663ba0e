#include "service/json_protocol.h"

#include <nlohmann/json.hpp>

namespace golf::service {

HttpAnswer AwsJsonErrorAnswer(const AwsJsonError& error) {
  HttpAnswer answer;
  answer.status = error.Status();
  answer.contentType = "application/x-amz-json-1.1";
  answer.headers.emplace_back("x-amzn-ErrorType", error.Type());
  answer.body = nlohmann::json{{"__type", error.Type()}, {"message", error.what()}}.dump();
  return answer;
}

HttpAnswer AwsJsonAnswer(std::string body) {
  HttpAnswer answer;
  answer.contentType = "application/x-amz-json-1.1";
  answer.body = std::move(body);
  return answer;
}

std::string TargetOperation(const std::string& target, const std::string& shortPrefix, const std::string& longPrefix) {
  for (const auto* prefix : {&shortPrefix, &longPrefix}) {
    if (target.size() > prefix->size() + 1 && target.compare(0, prefix->size(), *prefix) == 0 &&
        target[prefix->size()] == '.') {
      return target.substr(prefix->size() + 1);
    }
  }
  return {};
}

void CheckAwsJsonContentType(const HttpRequest& request) {
  const std::string type = request.Header("Content-Type");
  if (type.rfind("application/x-amz-json-1.1", 0) != 0 && type.rfind("application/x-amz-json-1.0", 0) != 0) {
    throw AwsJsonError("SerializationException", "Expected Content-Type application/x-amz-json-1.1");
  }
}

bool JsonDepthWithin(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace golf::service

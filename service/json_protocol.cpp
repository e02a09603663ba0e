/*
 * Builds the answers of the AWS JSON protocol and checks what its requests must carry. Handlers
 * throw AwsJsonError for a refusal, and AwsJsonErrorAnswer turns it into status, header and body.
 */
#include "service/json_protocol.h"

#include <nlohmann/json.hpp>

namespace golf::service {

HttpAnswer AwsJsonErrorAnswer(const AwsJsonError& error) {
  HttpAnswer answer;
  answer.status = error.Status();
  answer.contentType = "application/x-amz-json-1.1";
  answer.headers.emplace_back("x-amzn-ErrorType", error.Type());
  answer.body = JsonAnswerText({{"__type", error.Type()}, {"message", error.what()}});
  return answer;
}

HttpAnswer AwsJsonAnswer(std::string body) {
  HttpAnswer answer;
  answer.contentType = "application/x-amz-json-1.1";
  answer.body = std::move(body);
  return answer;
}

std::string AwsJsonTimestamp(std::int64_t unixSeconds) {
  const std::string sign = unixSeconds < 0 ? "-" : "";
  // Negating after the cast to unsigned also works for the smallest 64-bit value, which has no
  // positive counterpart.
  const std::string digits = std::to_string(unixSeconds < 0 ? -static_cast<std::uint64_t>(unixSeconds)
                                                            : static_cast<std::uint64_t>(unixSeconds));
  if (digits.size() <= 7) return sign + digits + ".0";
  std::string fraction = digits.substr(1);
  // Trailing zeros go, and at least one digit must stay: 20000000 leaves "0000000", which is
  // erased completely and becomes "0", giving 2.0E7.
  fraction.erase(fraction.find_last_not_of('0') + 1);
  if (fraction.empty()) fraction = "0";
  return sign + digits.substr(0, 1) + "." + fraction + "E" + std::to_string(digits.size() - 1);
}

std::string TargetOperation(const std::string& target, const std::string& shortPrefix, const std::string& longPrefix) {
  for (const auto* prefix : {&shortPrefix, &longPrefix}) {
    // Asks for the dot and at least one character after it, so a bare prefix gives empty text.
    if (target.size() > prefix->size() + 1 && target.compare(0, prefix->size(), *prefix) == 0 &&
        target[prefix->size()] == '.') {
      return target.substr(prefix->size() + 1);
    }
  }
  return {};
}

void CheckAwsJsonContentType(const HttpRequest& request) {
  const std::string type = request.Header("Content-Type");
  // Compares the start only, so a charset parameter may follow the type.
  if (type.rfind("application/x-amz-json-1.1", 0) != 0 && type.rfind("application/x-amz-json-1.0", 0) != 0) {
    throw AwsJsonError("SerializationException", "Expected Content-Type application/x-amz-json-1.1");
  }
}

// Brackets inside strings don't count, and an escaped quote doesn't end a string: {"a":"[[\"["}
// has depth 1.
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

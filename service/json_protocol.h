#pragma once
// The AWS JSON 1.1 protocol shared by the identity pool and the user pool: the operation comes
// from X-Amz-Target, errors are HTTP 400 with {"__type", "message"}.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "service/http_message.h"

namespace golf::service {

class AwsJsonError : public std::runtime_error {
 public:
  AwsJsonError(std::string type, const std::string& message, int status = 400)
      : std::runtime_error(message), type_(std::move(type)), status_(status) {}
  const std::string& Type() const { return type_; }
  int Status() const { return status_; }

 private:
  std::string type_;
  int status_;
};

HttpAnswer AwsJsonErrorAnswer(const AwsJsonError& error);
HttpAnswer AwsJsonAnswer(std::string body);

// A time stamp as the protocol writes it: seconds since 1970-01-01 UTC as a JSON number in the
// shortest exponent form of a double (1700003600 → 1.7000036E9), as the managed identity pool
// sends its credential expiry. Numbers below 10^7 keep the plain form ("1234.0").
std::string AwsJsonTimestamp(std::int64_t unixSeconds);

// The operation name of an X-Amz-Target value when its service prefix is one of the two given
// (the short and the fully qualified form of the same service), else empty text.
std::string TargetOperation(const std::string& target, const std::string& shortPrefix, const std::string& longPrefix);

// Checks the protocol's headers; throws AwsJsonError for a wrong content type.
void CheckAwsJsonContentType(const HttpRequest& request);

// True when the JSON text nests arrays and objects no deeper than the limit; the parser is only
// handed texts that pass, so hostile nesting cannot exhaust the stack.
bool JsonDepthWithin(const std::string& text, int limit);

}  // namespace golf::service

#pragma once
// Checks AWS Signature Version 4 on game API requests, as published: the canonical request is
// rebuilt from what arrived (method, path, query, the signed headers, the SHA-256 of the body),
// the key is derived from the grant's secret for the credential scope, and the request date must be
// within the allowed skew of the service clock.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "service/credential_store.h"
#include "service/http_message.h"

namespace golf::service {

class Clock;

class SigV4Error : public std::runtime_error {
 public:
  SigV4Error(std::string type, const std::string& message, int status)
      : std::runtime_error(message), type_(std::move(type)), status_(status) {}
  const std::string& Type() const { return type_; }
  int Status() const { return status_; }

 private:
  std::string type_;
  int status_;
};

class SigV4Verifier {
 public:
  SigV4Verifier(const CredentialStore& credentials, const Clock& clock, std::string region, std::string service,
                std::int64_t skewSeconds);

  // The caller's grant; throws SigV4Error with the error type and message the service answers.
  CredentialGrant Verify(const HttpRequest& request) const;

  // "yyyyMMddTHHmmssZ" of a Unix time.
  static std::string AmzDate(std::int64_t unixSeconds);

 private:
  const CredentialStore& credentials_;
  const Clock& clock_;
  std::string region_;
  std::string service_;
  std::int64_t skew_;
};

}  // namespace golf::service

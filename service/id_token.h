#pragma once
// Tokens the user pool issues: JSON Web Tokens signed with HMAC-SHA256 under a key only the
// service holds. The identity pool accepts an ID token as a login when the signature, issuer,
// audience, use and expiry all check out.
#include <cstdint>
#include <optional>
#include <string>

namespace golf::service {

class IdTokens {
 public:
  IdTokens(std::string signingKey, std::string issuer, std::string clientId, std::int64_t lifetimeSeconds);

  std::string IssueIdToken(const std::string& login, std::int64_t now) const;
  std::string IssueAccessToken(const std::string& login, std::int64_t now) const;
  // The login named by a valid, unexpired ID token.
  std::optional<std::string> VerifyIdToken(const std::string& token, std::int64_t now) const;
  std::int64_t LifetimeSeconds() const { return lifetime_; }

 private:
  std::string Issue(const std::string& login, std::int64_t now, const char* use) const;
  std::string Subject(const std::string& login) const;
  std::optional<std::string> CheckedLogin(const std::string& headerText, const std::string& claimsText,
                                          std::int64_t now) const;

  std::string key_;
  std::string issuer_;
  std::string clientId_;
  std::int64_t lifetime_;
};

}  // namespace golf::service

#pragma once
// Readers of the identity services' answer bodies (the identity pool's and the user pool's JSON).
// Each throws a std::exception for an answer that lacks what the sign-in needs.
#include <cstdint>
#include <exception>
#include <string>

namespace golf {

// The error an error body ({"__type", "message"}) names, or a std::runtime_error carrying the body.
std::exception_ptr IdentityErrorOf(const std::string& body);

// GetId: the "IdentityId".
std::string ReadIdentityId(const std::string& body);

struct IdentityGrant {
  std::string identityId;
  std::string accessKeyId;
  std::string secretKey;
  std::string sessionToken;
  uint64_t expiration = 0;  // seconds since 1970-01-01 UTC
};
// GetCredentialsForIdentity.
IdentityGrant ReadIdentityGrant(const std::string& body);

struct PasswordVerifierChallenge {
  std::string challengeName;  // the other fields are read only for "PASSWORD_VERIFIER"
  std::string salt;
  std::string secretBlock;
  std::string userIdForSrp;
  std::string srpB;
};
// InitiateAuth.
PasswordVerifierChallenge ReadAuthChallenge(const std::string& body);

// RespondToAuthChallenge: the ID token of the "AuthenticationResult".
std::string ReadIdToken(const std::string& body);

}  // namespace golf

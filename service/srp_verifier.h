#pragma once
// The server half of the user pool's SRP-6a sign-in (the identity service's USER_SRP_AUTH variant):
// the 3072-bit group of RFC 3526 with g = 2, k = H(0 || N || 2), x = H(salt || H(pool name +
// user + ":" + password)), u = H(A || B) over sign-padded big-endian numbers, and a 16-byte
// password key derived from S with HKDF-SHA256 (info "Caldera Derived Key").
#include <optional>
#include <string>

namespace golf::service::srp {

struct Verifier {
  std::string saltHex;      // as sent in SALT
  std::string verifierHex;  // v = g^x mod N, lower-case hexadecimal
};

// A verifier with a fresh 16-byte random salt, or with the given salt.
Verifier MakeVerifier(const std::string& poolName, const std::string& userId, const std::string& password);
Verifier MakeVerifier(const std::string& poolName, const std::string& userId, const std::string& password,
                      const std::string& saltHex);

struct ServerEphemeral {
  std::string secretHex;  // b, never leaves the service
  std::string publicHex;  // B = k*v + g^b mod N, sent as SRP_B
};
ServerEphemeral MakeServerEphemeral(const std::string& verifierHex);
// The ephemeral of a given secret b (big-endian bytes); nothing in the negligible case B = 0.
std::optional<ServerEphemeral> MakeServerEphemeral(const std::string& verifierHex, const std::string& secretBytes);

// False when A is not a hexadecimal number or A mod N = 0 (the SRP safety check).
bool IsAcceptableClientPublic(const std::string& clientPublicHex);

// The 16-byte password authentication key both sides derive, or nothing when u = 0 or an input is
// not hexadecimal.
std::optional<std::string> PasswordKey(const std::string& clientPublicHex, const ServerEphemeral& server,
                                       const std::string& verifierHex);

// Base64 HMAC-SHA256 under the key over pool name, user id, secret block bytes and time stamp.
std::string ClaimSignature(const std::string& key, const std::string& poolName, const std::string& userId,
                           const std::string& secretBlock, const std::string& timestamp);

}  // namespace golf::service::srp

/*
 * Does the server's SRP arithmetic with OpenSSL big numbers. MakeVerifier turns a password into
 * the stored v, MakeServerEphemeral makes the pair b and B from v, and PasswordKey combines that
 * pair with the client's A into the key that ClaimSignature signs with. Nothing is remembered
 * between calls except the constant group, so the caller must hand PasswordKey the same ephemeral
 * whose B the client received.
 */
#include "service/srp_verifier.h"

#include <openssl/bn.h>

#include <cctype>
#include <memory>
#include <stdexcept>

#include "service/crypto.h"

namespace golf::service::srp {
namespace {

using Bn = std::unique_ptr<BIGNUM, decltype(&BN_clear_free)>;
using Ctx = std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)>;

Bn NewBn() { return Bn(BN_new(), BN_clear_free); }

Bn FromBytes(const std::string& bytes) {
  return Bn(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), nullptr),
            BN_clear_free);
}

// Takes 1 to 2048 digits, which bounds the cost of the arithmetic on received numbers. An odd
// count gets a leading zero because bytes need digit pairs: "abc" is read as "0abc".
std::optional<Bn> FromHex(const std::string& hex) {
  if (hex.empty() || hex.size() > 2048) return std::nullopt;
  auto bytes = crypto::FromHex(hex.size() % 2 ? "0" + hex : hex);
  if (!bytes) return std::nullopt;
  return FromBytes(*bytes);
}

// BN_bn2hex writes upper-case whole bytes, so ten comes out as "0A" and is returned as "a". Zero
// stays "0".
std::string ToHex(const BIGNUM* n) {
  char* text = BN_bn2hex(n);
  std::string out(text);
  OPENSSL_free(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (out == "0") return out;
  while (out.size() > 1 && out[0] == '0') out.erase(0, 1);
  return out;
}

// Big-endian bytes with a leading zero byte when the top bit would be set (a positive number in
// two's complement), as both sides hash numbers.
std::string Padded(const BIGNUM* n) {
  // Zero has no bytes in OpenSSL and becomes a single zero byte below. 0x7F stays one byte, while
  // 0x80 becomes 00 80.
  std::string bytes(static_cast<std::size_t>(BN_num_bytes(n)), '\0');
  BN_bn2bin(n, reinterpret_cast<unsigned char*>(bytes.data()));
  if (bytes.empty() || (static_cast<unsigned char>(bytes[0]) & 0x80)) bytes.insert(bytes.begin(), '\0');
  return bytes;
}

// The same padding applied to a hexadecimal text (the salt travels as text).
std::string PaddedHexText(const std::string& hex) {
  // "abc" becomes "0abc", whose top bit is already clear; "9a" becomes "009a"; "1f" is unchanged.
  if (hex.size() % 2) return "0" + hex;
  if (!hex.empty() && std::string("01234567").find(hex[0]) == std::string::npos) return "00" + hex;
  return hex;
}

struct Group {
  Bn n{NewBn()};
  Bn g{NewBn()};
  Bn k{NewBn()};
  Group() {
    BN_get_rfc3526_prime_3072(n.get());
    BN_set_word(g.get(), 2);
    k = FromBytes(crypto::Sha256(Padded(n.get()) + Padded(g.get())));
  }
};

// Built on first use; C++ makes the initialization of a local static thread-safe, and the group is
// only read afterwards.
const Group& TheGroup() {
  static const Group group;
  return group;
}

Bn ComputeX(const std::string& poolName, const std::string& userId, const std::string& password,
            const std::string& saltHex) {
  auto salt = crypto::FromHex(PaddedHexText(saltHex));
  if (!salt) throw std::invalid_argument("salt is not hexadecimal");
  return FromBytes(crypto::Sha256(*salt + crypto::Sha256(poolName + userId + ":" + password)));
}

}  // namespace

Verifier MakeVerifier(const std::string& poolName, const std::string& userId, const std::string& password) {
  return MakeVerifier(poolName, userId, password, crypto::ToHex(crypto::RandomBytes(16)));
}

Verifier MakeVerifier(const std::string& poolName, const std::string& userId, const std::string& password,
                      const std::string& saltHex) {
  const Group& group = TheGroup();
  Ctx ctx(BN_CTX_new(), BN_CTX_free);
  Bn x = ComputeX(poolName, userId, password, saltHex);
  Bn v = NewBn();
  BN_mod_exp(v.get(), group.g.get(), x.get(), group.n.get(), ctx.get());
  return {saltHex, ToHex(v.get())};
}

// The result depends on the two arguments alone, so the same verifier and secret bytes give the
// same pair again.
std::optional<ServerEphemeral> MakeServerEphemeral(const std::string& verifierHex, const std::string& secretBytes) {
  const Group& group = TheGroup();
  auto v = FromHex(verifierHex);
  if (!v) throw std::invalid_argument("verifier is not hexadecimal");
  Ctx ctx(BN_CTX_new(), BN_CTX_free);
  Bn b = FromBytes(secretBytes);
  Bn gb = NewBn(), kv = NewBn(), big = NewBn();
  BN_mod_exp(gb.get(), group.g.get(), b.get(), group.n.get(), ctx.get());
  BN_mod_mul(kv.get(), group.k.get(), v->get(), group.n.get(), ctx.get());
  BN_mod_add(big.get(), kv.get(), gb.get(), group.n.get(), ctx.get());
  if (BN_is_zero(big.get())) return std::nullopt;
  return ServerEphemeral{ToHex(b.get()), ToHex(big.get())};
}

// Draws a new 1024-bit secret until B is not zero. A malformed verifier leaves the loop by
// exception, so it cannot spin on bad input.
ServerEphemeral MakeServerEphemeral(const std::string& verifierHex) {
  for (;;) {
    if (auto server = MakeServerEphemeral(verifierHex, crypto::RandomBytes(128))) return *server;
  }
}

// Call this before PasswordKey, which does not repeat the test. For A = 0, N or 2N the shared S
// would be 0 whatever the password is.
bool IsAcceptableClientPublic(const std::string& clientPublicHex) {
  auto a = FromHex(clientPublicHex);
  if (!a) return false;
  Ctx ctx(BN_CTX_new(), BN_CTX_free);
  Bn rem = NewBn();
  BN_mod(rem.get(), a->get(), TheGroup().n.get(), ctx.get());
  return !BN_is_zero(rem.get());
}

std::optional<std::string> PasswordKey(const std::string& clientPublicHex, const ServerEphemeral& server,
                                       const std::string& verifierHex) {
  const Group& group = TheGroup();
  auto a = FromHex(clientPublicHex), b = FromHex(server.secretHex), big = FromHex(server.publicHex),
       v = FromHex(verifierHex);
  if (!a || !b || !big || !v) return std::nullopt;
  // Both sides must hash the same A and B, so the padding has to match the client's exactly.
  Bn u = FromBytes(crypto::Sha256(Padded(a->get()) + Padded(big->get())));
  if (BN_is_zero(u.get())) return std::nullopt;
  Ctx ctx(BN_CTX_new(), BN_CTX_free);
  // S = (A * v^u)^b mod N
  Bn vu = NewBn(), base = NewBn(), s = NewBn();
  // With A = g^a and v = g^x the base is g^(a + u*x), and raising it to b gives the value the
  // client computes from its a and the password.
  BN_mod_exp(vu.get(), v->get(), u.get(), group.n.get(), ctx.get());
  BN_mod_mul(base.get(), a->get(), vu.get(), group.n.get(), ctx.get());
  BN_mod_exp(s.get(), base.get(), b->get(), group.n.get(), ctx.get());
  // HKDF extract, with u as the salt and S as the key material.
  const std::string prk = crypto::HmacSha256(Padded(u.get()), Padded(s.get()));
  // HKDF expand cut to its first block: the info text, then the counter byte 1. One block has 32
  // bytes, enough for the 16 needed.
  return crypto::HmacSha256(prk, std::string("Caldera Derived Key") + '\x01').substr(0, 16);
}

// The fields are joined without separators, so their order and exact text must equal what the
// client signed.
std::string ClaimSignature(const std::string& key, const std::string& poolName, const std::string& userId,
                           const std::string& secretBlock, const std::string& timestamp) {
  return crypto::Base64Encode(crypto::HmacSha256(key, poolName + userId + secretBlock + timestamp));
}

}  // namespace golf::service::srp

/*
 * Produces the two request bodies of an SRP sign-in. The constructor draws the private exponent a
 * and computes A = g^a mod N; InitiateAuthBody sends A, and ChallengeResponseBody combines the
 * server's answer with the stored a to derive a key and sign the claim. Both bodies of one sign-in
 * must therefore come from the same object. Numbers travel as hexadecimal text, and the padding
 * helpers fix the exact bytes that are hashed.
 */
#include "tests/service/test_srp_client.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <ctime>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tests/service/test_sigv4_signer.h"

namespace golf::service::test {
namespace {

// RFC 3526, 3072-bit MODP group.
const char* const kN =
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE45B3DC2007CB8A163BF0598DA48361C55D39A69163FA8FD24CF5F"
    "83655D23DCA3AD961C62F356208552BB9ED529077096966D670C354E4ABC9804F1746C08CA18217C32905E462E36CE3B"
    "E39E772C180E86039B2783A2EC07A28FB5C55DF06F4C52C9DE2BCBF6955817183995497CEA956AE515D2261898FA0510"
    "15728E5A8AAAC42DAD33170D04507A33A85521ABDF1CBA64ECFB850458DBEF0A8AEA71575D060C7DB3970F85A6E1E4C7"
    "ABF5AE8CDB0933D71E8C94E04A25619DCEE3D2261AD2EE6BF12FFA06D98A0864D87602733EC86A64521F2B18177B200C"
    "BBE117577A615D6C770988C0BAD946E208E24FA074E5AB3143DB5BFCE0FD108E4B82D120A93AD2CAFFFFFFFFFFFFFFFF";

// Owns one BIGNUM, zero by default. Copying is disabled because two owners would free the same
// number twice.
struct Big {
  BIGNUM* n = BN_new();
  Big() = default;
  explicit Big(const std::string& hex) { BN_hex2bn(&n, ("0" + hex).c_str()); }
  ~Big() { BN_free(n); }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The shortest hexadecimal text that reads as a positive two's-complement number.
std::string Hex(const BIGNUM* v) {
  char* raw = BN_bn2hex(v);
  std::string s = Lower(raw);
  OPENSSL_free(raw);
  while (s.size() > 1 && s[0] == '0') s.erase(0, 1);
  // One comparison covers 8, 9 and a to f, since letters sort after digits in ASCII. Ten goes
  // "0A", "0a", "a" and back to "0a"; "7f" stays as it is.
  if (s[0] >= '8') s = "0" + s;
  return s;
}

// Gives whole bytes with the top bit clear: "abc" becomes "0abc", "8f" becomes "008f", "7f" is
// unchanged.
std::string PadHex(const std::string& s) {
  if (s.size() % 2 == 1) return "0" + s;
  if (std::string("01234567").find(s[0]) == std::string::npos) return "00" + s;
  return s;
}

std::string Bytes(const std::string& hex) {
  std::string out;
  // Reads two digits at a time and would drop an odd last digit, so callers pad first.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string H(const std::string& hex) { return HexSha256(Bytes(hex)); }

}  // namespace

TestSrpClient::TestSrpClient(std::string poolId, std::string clientId, std::string clientSecret)
    : poolId_(std::move(poolId)), clientId_(std::move(clientId)), clientSecret_(std::move(clientSecret)) {
  unsigned char random[128];
  RAND_bytes(random, sizeof random);
  Big n(kN), g("2"), a, bigA;
  BN_CTX* ctx = BN_CTX_new();
  BN_bin2bn(random, sizeof random, a.n);
  // The draw has 1024 bits and N has 3072, so this leaves a as drawn.
  BN_mod(a.n, a.n, n.n, ctx);
  BN_mod_exp(bigA.n, g.n, a.n, n.n, ctx);
  BN_CTX_free(ctx);
  smallAHex_ = Hex(a.n);
  largeAHex_ = Hex(bigA.n);
}

std::string TestSrpClient::SecretHash(const std::string& username) const {
  return Base64(HmacSha256(clientSecret_, username + clientId_));
}

std::string TestSrpClient::InitiateAuthBody(const std::string& username) const {
  nlohmann::ordered_json body = {
      {"AuthParameters",
       {{"USERNAME", username}, {"SRP_A", largeAHex_}, {"SECRET_HASH", clientSecret_.empty() ? "" : SecretHash(username)}}},
      {"ClientId", clientId_},
      {"AuthFlow", "USER_SRP_AUTH"}};
  return body.dump();
}

std::string TestSrpClient::ChallengeResponseBody(const std::string& initiateAuthAnswer, const std::string& password,
                                                 const std::string& timestamp) const {
  // Malformed JSON or an absent parameter throws here or in at() below, so a refused InitiateAuth
  // can't yield a body.
  auto answer = nlohmann::json::parse(initiateAuthAnswer);
  const auto& p = answer.at("ChallengeParameters");
  const std::string user = p.at("USER_ID_FOR_SRP"), saltHex = p.at("SALT"), bHex = p.at("SRP_B"),
                    secretBlock = p.at("SECRET_BLOCK");
  // "eu-west-1_Abc" gives "Abc". Without an underscore npos + 1 wraps to 0 and the whole ID is
  // used.
  const std::string poolName = poolId_.substr(poolId_.find('_') + 1);

  BN_CTX* ctx = BN_CTX_new();
  Big n(kN), g("2"), k(H("00" + Lower(kN) + "0" + "2")), a(smallAHex_), bigA(largeAHex_), bigB(bHex);
  // B goes through a number and back, so leading zeros in the server's text don't change the hash.
  Big u(H(PadHex(largeAHex_) + PadHex(Hex(bigB.n))));
  if (BN_is_zero(u.n)) throw std::runtime_error("SRP: U cannot be zero.");
  Big x(H(PadHex(saltHex) + HexSha256(poolName + user + ":" + password)));
  Big gx, kgx, base, exponent, ux, s;
  BN_mod_exp(gx.n, g.n, x.n, n.n, ctx);
  BN_mul(kgx.n, k.n, gx.n, ctx);
  BN_sub(base.n, bigB.n, kgx.n);
  // The difference is usually negative because k*g^x is not reduced. BN_nnmod brings it into
  // 0..N-1: with N = 23, 5 - 12 = -7 becomes 16.
  BN_nnmod(base.n, base.n, n.n, ctx);
  BN_mul(ux.n, u.n, x.n, ctx);
  // Left unreduced: exponents repeat with the order of g, not with N, so a reduction modulo N
  // would change the result.
  BN_add(exponent.n, a.n, ux.n);
  BN_mod_exp(s.n, base.n, exponent.n, n.n, ctx);
  BN_CTX_free(ctx);

  const std::string prk = HmacSha256(Bytes(PadHex(Hex(u.n))), Bytes(PadHex(Hex(s.n))));
  // One HKDF expand step: the info text, then the block counter 1. The first 16 bytes are the key.
  const std::string key = HmacSha256(prk, std::string("Caldera Derived Key") + '\x01').substr(0, 16);
  std::string blockBytes;
  {
    std::string decoded(secretBlock.size(), '\0');
    int len = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                              reinterpret_cast<const unsigned char*>(secretBlock.data()), static_cast<int>(secretBlock.size()));
    // EVP_DecodeBlock counts padding as zero bytes: "QUI=" returns 3 for the two bytes "AB". The
    // signature must not cover those extra bytes.
    size_t pad = secretBlock.size() >= 2 && secretBlock.substr(secretBlock.size() - 2) == "==" ? 2
                 : (!secretBlock.empty() && secretBlock.back() == '=') ? 1 : 0;
    blockBytes = decoded.substr(0, static_cast<size_t>(len) - pad);
  }
  const std::string signature = Base64(HmacSha256(key, poolName + user + blockBytes + timestamp));
  nlohmann::ordered_json responses = {{"TIMESTAMP", timestamp},
                                      {"USERNAME", user},
                                      {"PASSWORD_CLAIM_SECRET_BLOCK", secretBlock},
                                      {"PASSWORD_CLAIM_SIGNATURE", signature}};
  // Left out without a client secret, whereas InitiateAuthBody sends an empty text.
  if (!clientSecret_.empty()) responses["SECRET_HASH"] = SecretHash(user);
  nlohmann::ordered_json body = {{"ChallengeResponses", responses}, {"ClientId", clientId_}, {"ChallengeName", "PASSWORD_VERIFIER"}};
  return body.dump();
}

// The names come from tables, so the locale has no effect, and %d leaves the day unpadded.
std::string TestSrpClient::Timestamp(long long unixSeconds) {
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %d %02d:%02d:%02d UTC %d", days[tm.tm_wday], months[tm.tm_mon], tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
  return text;
}

}  // namespace golf::service::test

/*
 * Proves knowledge of the password to the user pool without sending it. The constructors fix the
 * private value a and the public value A; get_auth_params sends A, and process_challenge answers
 * the server's salt, B and secret block with a signature. Both steps must run on the same object,
 * because the session key is computed from the a behind the A already sent. After construction the
 * methods only read the members.
 */
#include "online/srp.h"

#include <openssl/bn.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "online/signing_date_time.h"

namespace golf {

namespace {
const std::string _g_hex = "2";

std::string ComputeNHex() {
  // Passing nullptr makes OpenSSL allocate the number, so it is freed here, and the hex text has
  // to go back through OPENSSL_free.
  std::unique_ptr<BIGNUM, decltype(&BN_free)> n(BN_get_rfc3526_prime_3072(nullptr), BN_free);
  char* raw = BN_bn2hex(n.get());
  std::string hex(raw);
  OPENSSL_free(raw);
  return hex;
}

// The hash covers the bytes that the hex digits stand for, not the digits as text.
BigInteger H(const std::string& hex) { return AwsUtils::HexToPositiveBigInteger(AwsUtils::SHA256_from_hex_string(hex)); }
}  // namespace

const std::string& SRP::NHex() {
  static const std::string _n_hex = ComputeNHex();
  return _n_hex;
}

// The multiplier k hashes N followed by g. The \"00\" in front is a zero byte that keeps N, whose
// top bit is set, positive in signed form, and the \"0\" completes g to the whole byte 02.
// calculate_a reads _g, _big_n and _small_a_value, so it runs only once these are set.
SRP::SRP(std::string username, std::string password, std::string pool_id, std::string client_id, std::string client_secret)
    : _username(std::move(username)),
      _password(std::move(password)),
      _pool_id(std::move(pool_id)),
      _client_id(std::move(client_id)),
      _client_secret(std::move(client_secret)),
      _big_n(AwsUtils::HexToPositiveBigInteger(NHex())),
      _g(AwsUtils::HexToPositiveBigInteger(_g_hex)),
      _k(H("00" + NHex() + "0" + _g_hex)) {
  _small_a_value = generate_random_small_a();
  _large_a_value = calculate_a();
}

SRP::SRP(std::string username, std::string password, std::string pool_id, std::string client_id, std::string client_secret,
         const BigInteger& small_a)
    : _username(std::move(username)),
      _password(std::move(password)),
      _pool_id(std::move(pool_id)),
      _client_id(std::move(client_id)),
      _client_secret(std::move(client_secret)),
      _big_n(AwsUtils::HexToPositiveBigInteger(NHex())),
      _g(AwsUtils::HexToPositiveBigInteger(_g_hex)),
      _k(H("00" + NHex() + "0" + _g_hex)),
      _small_a_value(small_a) {
  _large_a_value = calculate_a();
}

BigInteger SRP::generate_random_small_a() const { return AwsUtils::GetRandomBigIntegers(128).Abs() % _big_n; }

BigInteger SRP::calculate_a() const {
  // A = g^a mod N. With the toy numbers g = 2, a = 5 and N = 23 this is 32 mod 23 = 9.
  BigInteger big_a = AwsUtils::Pow(_g, _small_a_value, _big_n);
  if ((big_a % _big_n).IsZero()) throw std::runtime_error("SPR: Safety check for A failed");
  return big_a;
}

std::string SRP::get_secret_hash(const std::string& username, const std::string& client_id, const std::string& client_secret) {
  return AwsUtils::ToBase64(AwsUtils::HmacSHA256(username + client_id, AwsUtils::Utf8(client_secret)));
}

// A comes before B; the server hashes the same order and padding, and any difference gives another
// u and so another key.
BigInteger SRP::calculate_u(const BigInteger& big_a, const BigInteger& big_b) const {
  return H(AwsUtils::ToPadHex(big_a.ToHex()) + AwsUtils::ToPadHex(big_b.ToHex()));
}

Bytes SRP::compute_hkdf(const Bytes& ikm, const Bytes& salt) {
  // HKDF extract: the salt is the HMAC key and ikm the message, so the arguments can't be swapped.
  Bytes prk = AwsUtils::HmacSHA256(ikm, salt);
  std::string info = "Caldera Derived Key";
  // This is HKDF's counter byte for the first output block. One block has 32 bytes, enough for the
  // 16 kept, so no second round is needed.
  info.push_back('\x01');
  Bytes okm = AwsUtils::HmacSHA256(info, prk);
  okm.resize(16);
  return okm;
}

std::string SRP::PoolName() const {
  size_t first = _pool_id.find('_');
  if (first == std::string::npos) return "";
  size_t second = _pool_id.find('_', first + 1);
  // For \"eu_A1_x\" first is 2 and second is 5, so two characters from index 3 give \"A1\".
  return _pool_id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

Bytes SRP::get_password_authentication_key(const std::string& username, const std::string& password,
                                           const std::string& server_b_value, const std::string& salt) const {
  BigInteger big_b = AwsUtils::HexToPositiveBigInteger(server_b_value);
  // A server value that is a multiple of N would make the session key known to anyone.
  if ((big_b % _big_n).IsZero()) throw std::runtime_error("SRP: Safety check for B failed");
  BigInteger u = calculate_u(_large_a_value, big_b);
  if (u.IsZero()) throw std::runtime_error("SRP: U cannot be zero.");
  BigInteger x = H(AwsUtils::ToPadHex(salt) + AwsUtils::SHA256_from_utf8_string(PoolName() + username + ":" + password));
  // B is k * g^x + g^b, so the subtraction leaves g^b, and raising it to a + u * x gives the
  // secret the server also reaches. The difference can be negative, so Pow must return the
  // non-negative residue. The exponent must not be reduced mod N, since exponents don't repeat
  // with that period.
  BigInteger s = AwsUtils::Pow(big_b - _k * AwsUtils::Pow(_g, x, _big_n), _small_a_value + u * x, _big_n);
  return compute_hkdf(AwsUtils::FromHexToBytes(AwsUtils::ToPadHex(s.ToHex())),
                      AwsUtils::FromHexToBytes(AwsUtils::ToPadHex(u.ToHex())));
}

std::string SRP::get_auth_params() const {
  nlohmann::ordered_json body;
  body["AuthParameters"]["USERNAME"] = _username;
  body["AuthParameters"]["SRP_A"] = _large_a_value.ToHex();
  body["AuthParameters"]["SECRET_HASH"] =
      _client_secret.empty() ? std::string() : get_secret_hash(_username, _client_id, _client_secret);
  body["ClientId"] = _client_id;
  body["AuthFlow"] = "USER_SRP_AUTH";
  return body.dump();
}

std::string SRP::process_challenge(const std::string& user_id_for_srp, const std::string& salt_hex,
                                   const std::string& srp_b_hex, const std::string& secret_block_b64) const {
  // Read once, because the signed text and the TIMESTAMP field must be identical.
  const std::string timestamp = SigningDateTime::SrpTimestamp(SigningDateTime::Get());
  Bytes key = get_password_authentication_key(user_id_for_srp, _password, srp_b_hex, salt_hex);
  // The signed bytes are pool name, user id, decoded secret block and timestamp, in that order.
  // The block is signed as raw bytes but sent back below in its Base64 form.
  Bytes message = AwsUtils::Utf8(PoolName() + user_id_for_srp);
  Bytes secretBlock = AwsUtils::FromBase64(secret_block_b64);
  message.insert(message.end(), secretBlock.begin(), secretBlock.end());
  message.insert(message.end(), timestamp.begin(), timestamp.end());
  const std::string signature = AwsUtils::ToBase64(AwsUtils::HmacSHA256(message, key));

  nlohmann::ordered_json body;
  auto& responses = body["ChallengeResponses"];
  responses["TIMESTAMP"] = timestamp;
  responses["USERNAME"] = user_id_for_srp;
  responses["PASSWORD_CLAIM_SECRET_BLOCK"] = secret_block_b64;
  responses["PASSWORD_CLAIM_SIGNATURE"] = signature;
  // The hash uses the user id from the challenge, matching USERNAME above, not the name given at
  // sign-in.
  if (!_client_secret.empty()) responses["SECRET_HASH"] = get_secret_hash(user_id_for_srp, _client_id, _client_secret);
  body["ClientId"] = _client_id;
  body["ChallengeName"] = "PASSWORD_VERIFIER";
  return body.dump();
}

}  // namespace golf

#pragma once
// The client side of the user pool's Secure Remote Password sign-in (SRP-6a over the 3072-bit
// group of RFC 3526, with the user pool's key derivation and claim signature).
#include <string>

#include "online/aws_utils.h"
#include "online/big_integer.h"

namespace golf {

class SRP {
 public:
  // Draws a fresh private value a and computes A at once.
  SRP(std::string username, std::string password, std::string pool_id, std::string client_id, std::string client_secret);
  // With a given private value (hexadecimal), for repeatable results.
  SRP(std::string username, std::string password, std::string pool_id, std::string client_id, std::string client_secret,
      const BigInteger& small_a);

  // The InitiateAuth request body (compact JSON).
  std::string get_auth_params() const;
  // The RespondToAuthChallenge request body (compact JSON), dated by the signing clock.
  std::string process_challenge(const std::string& user_id_for_srp, const std::string& salt_hex,
                                const std::string& srp_b_hex, const std::string& secret_block_b64) const;

  static std::string get_secret_hash(const std::string& username, const std::string& client_id,
                                     const std::string& client_secret);
  BigInteger calculate_a() const;
  BigInteger calculate_u(const BigInteger& big_a, const BigInteger& big_b) const;
  static Bytes compute_hkdf(const Bytes& ikm, const Bytes& salt);
  Bytes get_password_authentication_key(const std::string& username, const std::string& password,
                                        const std::string& server_b_value, const std::string& salt) const;
  BigInteger generate_random_small_a() const;

  const BigInteger& LargeA() const { return _large_a_value; }
  const BigInteger& K() const { return _k; }
  // The part of the pool id after its first '_' and before any second one.
  std::string PoolName() const;
  static const std::string& NHex();

 private:
  std::string _username;
  std::string _password;
  std::string _pool_id;
  std::string _client_id;
  std::string _client_secret;
  BigInteger _big_n;
  BigInteger _g;
  BigInteger _k;
  BigInteger _small_a_value;
  BigInteger _large_a_value;
};

}  // namespace golf

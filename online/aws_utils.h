#pragma once
// Hexadecimal, hashing, HMAC, Base64 and big-number helpers shared by the request signature and
// the identity requests. The primitives are OpenSSL's; only the text conventions live here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/big_integer.h"

namespace golf {

using Bytes = std::vector<uint8_t>;

class AwsUtils {
 public:
  // Two digits per byte; left-padded with '0' to 64 characters when sized64.
  static std::string ToHex(const Bytes& data, bool lowercase, bool sized64 = false);
  static std::string SHA256_from_utf8_string(std::string_view rawData);
  static std::string SHA256_from_hex_string(std::string_view hexData);
  static Bytes HmacSHA256(std::string_view data, const Bytes& key);
  static Bytes HmacSHA256(const Bytes& data, const Bytes& key);
  // Upper-case hexadecimal MD5 of the UTF-8 bytes (the data-file fingerprint).
  static std::string MD5_upper_hex(std::string_view text);
  static std::string ToBase64(const Bytes& data);
  // Throws std::invalid_argument on malformed input.
  static Bytes FromBase64(std::string_view text);
  static Bytes Utf8(std::string_view text) { return Bytes(text.begin(), text.end()); }

  // Even-length hexadecimal text of either case to bytes; throws std::invalid_argument otherwise.
  static Bytes FromHexToBytes(std::string_view hex);
  // Odd length: one '0' in front; else a first digit 8-f gets "00" in front.
  static std::string ToPadHex(std::string_view hex);
  // Reads "0" + hex, so a leading 8-f never makes the value negative.
  static BigInteger HexToPositiveBigInteger(std::string_view hex);
  // x^y mod m, always in 0 .. m-1.
  static BigInteger Pow(const BigInteger& x, const BigInteger& y, const BigInteger& m);
  // nbytes random bytes from the system's cryptographic generator, read as a little-endian
  // two's-complement number (may be negative).
  static BigInteger GetRandomBigIntegers(int nbytes);
  static BigInteger FromLittleEndianTwosComplement(const Bytes& littleEndian);
};

}  // namespace golf

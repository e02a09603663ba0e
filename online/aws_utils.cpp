/*
 * Hashing, hex, Base64 and big-number helpers on top of OpenSSL. Digests go through DigestHex,
 * which hashes the bytes and lets Hex format the result; hex input is decoded by FromHexToBytes
 * first. The only state kept between calls is the two fetched algorithms, shared by the process,
 * and one digest context per thread. The hex and Base64 decoders throw std::invalid_argument on
 * malformed text, while a failed digest, random read or modular power throws std::runtime_error.
 */
#include "online/aws_utils.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "online/hmac_sha256_key.h"

namespace golf {

namespace {
struct MdFree {
  void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using FetchedDigest = std::unique_ptr<EVP_MD, MdFree>;

// Fetching takes a lock and a name lookup in OpenSSL 3: once per process and algorithm.
FetchedDigest Fetch(const char* name) {
  FetchedDigest md(EVP_MD_fetch(nullptr, name, nullptr));
  if (!md) throw std::runtime_error(std::string(name) + " is not available");
  return md;
}

const EVP_MD* Sha256() {
  // A local static is initialised once even when threads race here. If Fetch throws, it stays
  // uninitialised and the next call tries again.
  static const FetchedDigest md = Fetch("SHA256");
  return md.get();
}

const EVP_MD* Md5() {
  static const FetchedDigest md = Fetch("MD5");
  return md.get();
}

// Two digits per byte, left-padded with '0' to minDigits.
std::string Hex(const uint8_t* data, size_t size, bool lowercase, size_t minDigits) {
  const char* digits = lowercase ? "0123456789abcdef" : "0123456789ABCDEF";
  // The comparison comes first because the unsigned subtraction would wrap around. Bytes 0a ff
  // with minDigits 6 give "000aff"; longer output is never cut.
  const size_t padding = minDigits > size * 2 ? minDigits - size * 2 : 0;
  std::string hex(padding + size * 2, '0');
  char* out = hex.data() + padding;
  for (size_t i = 0; i < size; ++i) {
    *out++ = digits[data[i] >> 4];
    *out++ = digits[data[i] & 15];
  }
  return hex;
}

std::string DigestHex(const EVP_MD* md, const void* data, size_t size, bool lowercase) {
  // One context per thread, started again for each digest instead of made anew.
  thread_local const std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Initialising again discards whatever an earlier digest, finished or failed, left in this
  // thread's context.
  if (!ctx || EVP_DigestInit_ex2(ctx.get(), md, nullptr) != 1 || EVP_DigestUpdate(ctx.get(), data, size) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), out, &length) != 1) {
    throw std::runtime_error("digest failed");
  }
  return Hex(out, length, lowercase, 0);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string AwsUtils::ToHex(const Bytes& data, bool lowercase, bool sized64) {
  return Hex(data.data(), data.size(), lowercase, sized64 ? 64 : 0);
}

std::string AwsUtils::SHA256_from_utf8_string(std::string_view rawData) {
  return DigestHex(Sha256(), rawData.data(), rawData.size(), true);
}

// Hashes the bytes the digits stand for, not the characters: "7f" is hashed as the single byte
// 127.
std::string AwsUtils::SHA256_from_hex_string(std::string_view hexData) {
  Bytes bytes = FromHexToBytes(hexData);
  return DigestHex(Sha256(), bytes.data(), bytes.size(), true);
}

Bytes AwsUtils::HmacSHA256(std::string_view data, const Bytes& key) {
  const HmacSha256Key::Mac mac = HmacSha256Key(key.data(), key.size()).Sign(data);
  return Bytes(mac.begin(), mac.end());
}

Bytes AwsUtils::HmacSHA256(const Bytes& data, const Bytes& key) {
  return HmacSHA256(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), key);
}

std::string AwsUtils::MD5_upper_hex(std::string_view text) {
  return DigestHex(Md5(), text.data(), text.size(), false);
}

std::string AwsUtils::ToBase64(const Bytes& data) {
  // Every started group of 3 bytes takes 4 characters, so 4 bytes need 8. EVP_EncodeBlock also
  // writes a terminating zero, which lands on the string's own terminator.
  std::string out(4 * ((data.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

Bytes AwsUtils::FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) throw std::invalid_argument("Base64 text of invalid length");
  Bytes out(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) throw std::invalid_argument("invalid Base64 text");
  // EVP_DecodeBlock counts the padding as data.
  size_t padding = 0;
  // "QQ==" decodes to n = 3 with two padding signs, leaving 1 byte.
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

Bytes AwsUtils::FromHexToBytes(std::string_view hex) {
  if (hex.size() % 2 != 0) throw std::invalid_argument("hexadecimal text of odd length");
  Bytes out(hex.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) throw std::invalid_argument("not a hexadecimal text");
    out[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return out;
}

// Yields whole bytes whose top bit is clear, so a signed big-endian reader sees a non-negative
// number: "abc" becomes "0abc", "8f" becomes "008f", and "7f" stays as it is. Empty text stays
// empty.
std::string AwsUtils::ToPadHex(std::string_view hex) {
  if (hex.size() % 2 == 1) return "0" + std::string(hex);
  if (!hex.empty() && std::string_view("01234567").find(hex.front()) == std::string_view::npos) return "00" + std::string(hex);
  return std::string(hex);
}

// The added 0 makes the first digit 0 whatever hex starts with; empty text is parsed as "0".
BigInteger AwsUtils::HexToPositiveBigInteger(std::string_view hex) { return BigInteger::FromHex("0" + std::string(hex)); }

BigInteger AwsUtils::Pow(const BigInteger& x, const BigInteger& y, const BigInteger& m) {
  // Reducing a negative base into 0 .. m-1 first keeps the result there as well.
  BigInteger base, r;
  std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
  if (!BN_nnmod(base.get(), x.get(), m.get(), ctx.get()) || !BN_mod_exp(r.get(), base.get(), y.get(), m.get(), ctx.get())) {
    throw std::runtime_error("modular power failed");
  }
  return r;
}

// The result is signed and can be negative: one byte gives -128..127.
BigInteger AwsUtils::GetRandomBigIntegers(int nbytes) {
  Bytes bytes(static_cast<size_t>(nbytes));
  if (RAND_bytes(bytes.data(), nbytes) != 1) throw std::runtime_error("no random bytes available");
  return FromLittleEndianTwosComplement(bytes);
}

BigInteger AwsUtils::FromLittleEndianTwosComplement(const Bytes& littleEndian) {
  Bytes bigEndian(littleEndian.rbegin(), littleEndian.rend());
  BigInteger value = BigInteger::FromBytes(bigEndian);
  if (!bigEndian.empty() && (bigEndian.front() & 0x80)) {
    // Builds 256^size, a 1 followed by size zero bytes. Subtracting it gives a value with the sign
    // bit set its negative meaning: input 00 ff reverses to ff00, 65280, and 65280 - 65536 = -256.
    Bytes modulus(bigEndian.size() + 1, 0);
    modulus[0] = 1;
    value = value - BigInteger::FromBytes(modulus);
  }
  return value;
}

}  // namespace golf

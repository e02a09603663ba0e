#include "online/aws_utils.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace golf {

namespace {
struct MdFree {
  void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};

std::string DigestHex(const EVP_MD* md, const void* data, size_t size, bool lowercase) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(data, size, out, &length, md, nullptr)) throw std::runtime_error("digest failed");
  return AwsUtils::ToHex(Bytes(out, out + length), lowercase);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string AwsUtils::ToHex(const Bytes& data, bool lowercase, bool sized64) {
  const char* digits = lowercase ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string hex;
  hex.reserve(std::max<size_t>(data.size() * 2, sized64 ? 64 : 0));
  for (uint8_t b : data) {
    hex.push_back(digits[b >> 4]);
    hex.push_back(digits[b & 15]);
  }
  if (sized64 && hex.size() < 64) hex.insert(0, 64 - hex.size(), '0');
  return hex;
}

std::string AwsUtils::SHA256_from_utf8_string(std::string_view rawData) {
  return DigestHex(EVP_sha256(), rawData.data(), rawData.size(), true);
}

std::string AwsUtils::SHA256_from_hex_string(std::string_view hexData) {
  Bytes bytes = FromHexToBytes(hexData);
  return DigestHex(EVP_sha256(), bytes.data(), bytes.size(), true);
}

Bytes AwsUtils::HmacSHA256(std::string_view data, const Bytes& key) {
  unsigned char out[32];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
            data.size(), out, &length)) {
    throw std::runtime_error("HMAC failed");
  }
  return Bytes(out, out + length);
}

Bytes AwsUtils::HmacSHA256(const Bytes& data, const Bytes& key) {
  return HmacSHA256(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), key);
}

std::string AwsUtils::MD5_upper_hex(std::string_view text) {
  static const std::unique_ptr<EVP_MD, MdFree> md5(EVP_MD_fetch(nullptr, "MD5", nullptr));
  if (!md5) throw std::runtime_error("MD5 is not available");
  return DigestHex(md5.get(), text.data(), text.size(), false);
}

std::string AwsUtils::ToBase64(const Bytes& data) {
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

std::string AwsUtils::ToPadHex(std::string_view hex) {
  if (hex.size() % 2 == 1) return "0" + std::string(hex);
  if (!hex.empty() && std::string_view("01234567").find(hex.front()) == std::string_view::npos) return "00" + std::string(hex);
  return std::string(hex);
}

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

BigInteger AwsUtils::GetRandomBigIntegers(int nbytes) {
  Bytes bytes(static_cast<size_t>(nbytes));
  if (RAND_bytes(bytes.data(), nbytes) != 1) throw std::runtime_error("no random bytes available");
  return FromLittleEndianTwosComplement(bytes);
}

BigInteger AwsUtils::FromLittleEndianTwosComplement(const Bytes& littleEndian) {
  Bytes bigEndian(littleEndian.rbegin(), littleEndian.rend());
  BigInteger value = BigInteger::FromBytes(bigEndian);
  if (!bigEndian.empty() && (bigEndian.front() & 0x80)) {
    Bytes modulus(bigEndian.size() + 1, 0);
    modulus[0] = 1;
    value = value - BigInteger::FromBytes(modulus);
  }
  return value;
}

}  // namespace golf

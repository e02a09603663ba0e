/*
 * Gives OpenSSL big numbers value semantics: an arithmetic operator allocates a fresh result, lets
 * OpenSSL fill it and leaves its operands untouched. Calls routed through Check turn a library
 * failure into std::runtime_error, while malformed hexadecimal text raises std::invalid_argument.
 * Multiplication and remainder also borrow the calling thread's scratch context.
 */
#include "online/big_integer.h"

#include <openssl/bn.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace golf {

namespace {
struct CtxFree {
  void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
BN_CTX* Ctx() {
  // One scratch context per thread; BN_CTX is not shareable between threads.
  thread_local std::unique_ptr<BN_CTX, CtxFree> ctx(BN_CTX_new());
  return ctx.get();
}
void Check(int ok) {
  if (!ok) throw std::runtime_error("big integer arithmetic failed");
}
}  // namespace

// BN_clear_free wipes the digits before releasing them, so secret values do not linger in freed
// memory.
void BigInteger::Free::operator()(BIGNUM* b) const { BN_clear_free(b); }

BigInteger::BigInteger() : value_(BN_new()) {}
BigInteger::BigInteger(long value) : BigInteger() {
  Check(BN_set_word(get(), static_cast<BN_ULONG>(value < 0 ? -value : value)));
  BN_set_negative(get(), value < 0);
}
BigInteger::BigInteger(const BigInteger& other) : value_(BN_dup(other.get())) {}
BigInteger& BigInteger::operator=(const BigInteger& other) {
  if (this != &other) value_.reset(BN_dup(other.get()));
  return *this;
}
BigInteger::~BigInteger() = default;

BigInteger BigInteger::FromHex(std::string_view hex) {
  BigInteger r;
  bool negative = !hex.empty() && hex.front() == '-';
  if (negative) hex.remove_prefix(1);
  // BN_hex2bn stops at the first non-hex character and still succeeds with the digits before it,
  // so the whole text is checked first. Empty text and a lone "-" are refused too.
  if (hex.empty() || !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
    throw std::invalid_argument("not a hexadecimal number: " + std::string(hex));
  }
  // A non-null pointer makes BN_hex2bn fill r's own BIGNUM instead of allocating another.
  BIGNUM* out = r.get();
  std::string text(hex);
  if (!BN_hex2bn(&out, text.c_str())) throw std::invalid_argument("not a hexadecimal number");
  BN_set_negative(r.get(), negative && !BN_is_zero(r.get()));
  return r;
}

BigInteger BigInteger::FromBytes(const std::vector<uint8_t>& bigEndian) {
  BigInteger r;
  Check(BN_bin2bn(bigEndian.data(), static_cast<int>(bigEndian.size()), r.get()) != nullptr);
  return r;
}

std::string BigInteger::ToHex() const {
  if (IsNegative()) throw std::logic_error("hex of a negative number");
  char* raw = BN_bn2hex(get());
  std::string hex(raw);
  OPENSSL_free(raw);
  // BN_bn2hex writes whole bytes, so 5 arrives as "05" and loses its zero here; text with nothing
  // but zeros becomes "0".
  size_t first = hex.find_first_not_of('0');
  hex = first == std::string::npos ? "0" : hex.substr(first);
  std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  // A first digit of 8 or more would read as a sign bit: 255 gives "ff" and leaves as "0ff", while
  // 127 stays "7f".
  if (hex.front() >= '8') hex.insert(hex.begin(), '0');
  return hex;
}

bool BigInteger::IsZero() const { return BN_is_zero(get()); }
bool BigInteger::IsNegative() const { return BN_is_negative(get()); }
BigInteger BigInteger::Abs() const {
  BigInteger r(*this);
  BN_set_negative(r.get(), 0);
  return r;
}

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
  BigInteger r;
  Check(BN_add(r.get(), a.get(), b.get()));
  return r;
}
BigInteger operator-(const BigInteger& a, const BigInteger& b) {
  BigInteger r;
  Check(BN_sub(r.get(), a.get(), b.get()));
  return r;
}
BigInteger operator*(const BigInteger& a, const BigInteger& b) {
  BigInteger r;
  Check(BN_mul(r.get(), a.get(), b.get(), Ctx()));
  return r;
}
// BN_div truncates toward zero, so -7 % 3 is -1; for a positive m, a caller needing 0 to m-1 must
// add m to a negative result. A zero m makes BN_div fail and Check throw.
BigInteger operator%(const BigInteger& a, const BigInteger& m) {
  BigInteger r;
  Check(BN_div(nullptr, r.get(), a.get(), m.get(), Ctx()));
  return r;
}
bool operator==(const BigInteger& a, const BigInteger& b) { return BN_cmp(a.get(), b.get()) == 0; }

}  // namespace golf

#pragma once
// Arbitrary-size integers over OpenSSL's BIGNUM, with just the operations the sign-in needs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/types.h>

namespace golf {

class BigInteger {
 public:
  BigInteger();  // zero
  explicit BigInteger(long value);
  BigInteger(const BigInteger& other);
  BigInteger& operator=(const BigInteger& other);
  BigInteger(BigInteger&&) noexcept = default;
  BigInteger& operator=(BigInteger&&) noexcept = default;
  ~BigInteger();

  // Hexadecimal digits, either case, optional leading '-'.
  static BigInteger FromHex(std::string_view hex);
  // Unsigned big-endian bytes.
  static BigInteger FromBytes(const std::vector<uint8_t>& bigEndian);

  // Shortest two's-complement hexadecimal text of a non-negative value: the first digit is 0-7.
  std::string ToHex() const;
  bool IsZero() const;
  bool IsNegative() const;
  BigInteger Abs() const;

  friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
  friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
  friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
  // Remainder with the sign of the dividend, like the language's operator.
  friend BigInteger operator%(const BigInteger& a, const BigInteger& m);
  friend bool operator==(const BigInteger& a, const BigInteger& b);

  const BIGNUM* get() const { return value_.get(); }
  BIGNUM* get() { return value_.get(); }

 private:
  struct Free {
    void operator()(BIGNUM* b) const;
  };
  std::unique_ptr<BIGNUM, Free> value_;
};

}  // namespace golf

#pragma once
// Hashing, MAC, encoding and randomness for the service, on OpenSSL 3. Independent of the client's
// helpers on purpose: a shared mistake would otherwise pass unnoticed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace golf::service::crypto {

// Bytes are carried in std::string (any byte value).
std::string Sha256(std::string_view data);
std::string Md5(std::string_view data);
std::string HmacSha256(std::string_view key, std::string_view data);

std::string ToHex(std::string_view bytes);  // lower case
std::optional<std::string> FromHex(std::string_view hex);
std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);
std::string Base64UrlEncode(std::string_view bytes);  // no padding
std::optional<std::string> Base64UrlDecode(std::string_view text);

// From the operating system's cryptographic generator; throws when it fails.
std::string RandomBytes(std::size_t count);
// Random text over an alphabet, each character drawn without modulo bias.
std::string RandomText(std::size_t length, std::string_view alphabet);
std::string RandomUuid();

// Compares in time independent of where the texts differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace golf::service::crypto

#pragma once
// An HMAC-SHA256 key made ready once: its padded key blocks are hashed at construction, so each
// MAC afterwards costs only the hashing of the data. Not shared between threads.
#include <openssl/types.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace golf {

class HmacSha256Key {
 public:
  using Mac = std::array<uint8_t, 32>;

  HmacSha256Key(const uint8_t* key, size_t size);
  ~HmacSha256Key();
  HmacSha256Key(const HmacSha256Key&) = delete;
  HmacSha256Key& operator=(const HmacSha256Key&) = delete;

  Mac Sign(std::string_view data);

 private:
  EVP_MAC_CTX* ctx_;
};

}  // namespace golf

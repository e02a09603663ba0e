#include "online/hmac_sha256_key.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <memory>
#include <stdexcept>

namespace golf {

namespace {
struct MacFree {
  void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};

// Fetching takes a lock and a name lookup in OpenSSL 3: once per process.
EVP_MAC* HmacAlgorithm() {
  static const std::unique_ptr<EVP_MAC, MacFree> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
  if (!mac) throw std::runtime_error("HMAC is not available");
  return mac.get();
}
}  // namespace

HmacSha256Key::HmacSha256Key(const uint8_t* key, size_t size) : ctx_(EVP_MAC_CTX_new(HmacAlgorithm())) {
  char digest[] = "SHA256";
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_construct_end()};
  if (!ctx_ || EVP_MAC_init(ctx_, key, size, params) != 1) {
    EVP_MAC_CTX_free(ctx_);
    throw std::runtime_error("HMAC key set-up failed");
  }
}

HmacSha256Key::~HmacSha256Key() { EVP_MAC_CTX_free(ctx_); }

HmacSha256Key::Mac HmacSha256Key::Sign(std::string_view data) {
  Mac out{};
  size_t length = 0;
  // A null key starts again from the key blocks hashed at construction.
  if (EVP_MAC_init(ctx_, nullptr, 0, nullptr) != 1 ||
      EVP_MAC_update(ctx_, reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1 ||
      EVP_MAC_final(ctx_, out.data(), &length, out.size()) != 1 || length != out.size()) {
    throw std::runtime_error("HMAC failed");
  }
  return out;
}

}  // namespace golf

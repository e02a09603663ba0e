#pragma once
// The listener's self-signed certificate: created on first start in <data folder>/tls/ and reused
// afterwards; made again when it expires or no longer covers a configured host name.
#include <openssl/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace golf::service {

class TlsCertificate {
 public:
  static TlsCertificate LoadOrCreate(const std::filesystem::path& dataDir, const std::vector<std::string>& hostNames);

  X509* Certificate() const { return cert_.get(); }
  EVP_PKEY* PrivateKey() const { return key_.get(); }
  const std::string& CertificatePem() const { return pem_; }
  const std::filesystem::path& CertificatePath() const { return certPath_; }

 private:
  std::shared_ptr<X509> cert_;
  std::shared_ptr<EVP_PKEY> key_;
  std::string pem_;
  std::filesystem::path certPath_;
};

}  // namespace golf::service

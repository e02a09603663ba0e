#pragma once
// The listener's certificate: either given as PEM files (so several processes can serve with one),
// or self-signed in <data folder>/tls/, created on first start and reused afterwards.
#include <openssl/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace golf::service {

class TlsCertificate {
 public:
  // The self-signed certificate in the folder. With mayRenew it is created when missing and made
  // again when it expires or no longer covers a host name; without, it is used as it stands (another
  // process serves with it). Throws std::runtime_error when there is none to use.
  static TlsCertificate LoadOrCreate(const std::filesystem::path& folder, const std::vector<std::string>& hostNames,
                                     bool mayRenew);
  // A certificate and its private key from PEM files, never replaced; a warning is logged for a host
  // name the certificate does not cover. Throws std::runtime_error for unreadable or unmatched files.
  static TlsCertificate FromFiles(const std::filesystem::path& certificatePath, const std::filesystem::path& keyPath,
                                  const std::vector<std::string>& hostNames);

  X509* Certificate() const { return cert_.get(); }
  EVP_PKEY* PrivateKey() const { return key_.get(); }
  const std::string& CertificatePem() const { return pem_; }
  const std::filesystem::path& CertificatePath() const { return certPath_; }

 private:
  static std::optional<TlsCertificate> Read(const std::filesystem::path& certificatePath,
                                            const std::filesystem::path& keyPath);

  std::shared_ptr<X509> cert_;
  std::shared_ptr<EVP_PKEY> key_;
  std::string pem_;
  std::filesystem::path certPath_;
};

}  // namespace golf::service

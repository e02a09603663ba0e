/*
 * Provides the listener's certificate and private key, either read from PEM files or generated as
 * a self-signed P-256 pair. Both entry points use Read, which accepts only a pair that parses and
 * matches, and Covers, which tests expiry and host names. A failed Covers is just a warning in
 * FromFiles, but makes LoadOrCreate build a new pair when mayRenew is set. Without mayRenew
 * LoadOrCreate skips that test and writes nothing.
 */
#include "service/tls_certificate.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <optional>
#include <stdexcept>

#include "engine/core/log.h"
#include "service/crypto.h"
#include "service/file_util.h"

namespace golf::service {
namespace {

// In seconds this is 315,360,000, which still fits a 32-bit long.
constexpr long kValidDays = 3650;

// Takes ownership of the pointer. Copies of a TlsCertificate share the object, and the last one
// frees it.
std::shared_ptr<X509> WrapCert(X509* x) { return std::shared_ptr<X509>(x, X509_free); }
std::shared_ptr<EVP_PKEY> WrapKey(EVP_PKEY* k) { return std::shared_ptr<EVP_PKEY>(k, EVP_PKEY_free); }

std::string ToPem(X509* cert) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_X509(bio.get(), cert);
  char* data = nullptr;
  long n = BIO_get_mem_data(bio.get(), &data);
  // The memory BIO still owns the bytes, so they are copied out before it is freed on return.
  return std::string(data, static_cast<std::size_t>(n));
}

std::string KeyToPem(EVP_PKEY* key) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  // No cipher is given, so the key is written unencrypted and Read needs no passphrase for it.
  PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(n));
}

void AddExtension(X509* cert, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Issuer and subject are the same certificate because it signs itself. The subject key
  // identifier "hash" is computed from the subject's public key, so the key must be set before
  // this is called.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) throw std::runtime_error("certificate extension failed");
  X509_add_ext(cert, ext, -1);
  // X509_add_ext stores a copy, so this one still has to be freed.
  X509_EXTENSION_free(ext);
}

bool Covers(X509* cert, const std::vector<std::string>& hostNames) {
  // The comparison gives a negative number for a past time and 0 on an error, so an unreadable
  // date counts as expired.
  if (X509_cmp_current_time(X509_get0_notAfter(cert)) <= 0) return false;
  for (const auto& name : hostNames) {
    // Wildcard entries are checked through a name they should match.
    std::string probe = name.rfind("*.", 0) == 0 ? "probe" + name.substr(1) : name;
    // For *.golf.test the name tried is probe.golf.test, which a certificate entry *.golf.test
    // matches. One uncovered name is enough to fail.
    if (X509_check_host(cert, probe.c_str(), probe.size(), 0, nullptr) != 1) return false;
  }
  return true;
}

}  // namespace

// The pair in the files when both parse and belong together.
std::optional<TlsCertificate> TlsCertificate::Read(const std::filesystem::path& certificatePath,
                                                   const std::filesystem::path& keyPath) {
  std::string certText = ReadFile(certificatePath), keyText = ReadFile(keyPath);
  // These BIOs read straight from the strings without copying, so the strings must outlive them.
  std::unique_ptr<BIO, decltype(&BIO_free)> cb(BIO_new_mem_buf(certText.data(), static_cast<int>(certText.size())), BIO_free);
  std::unique_ptr<BIO, decltype(&BIO_free)> kb(BIO_new_mem_buf(keyText.data(), static_cast<int>(keyText.size())), BIO_free);
  auto cert = WrapCert(PEM_read_bio_X509(cb.get(), nullptr, nullptr, nullptr));
  auto key = WrapKey(PEM_read_bio_PrivateKey(kb.get(), nullptr, nullptr, nullptr));
  if (!cert || !key || X509_check_private_key(cert.get(), key.get()) != 1) return std::nullopt;
  TlsCertificate result;
  result.cert_ = cert;
  result.key_ = key;
  // The whole file text is kept, so any certificates after the first stay in the PEM although only
  // the first is parsed.
  result.pem_ = certText;
  result.certPath_ = certificatePath;
  return result;
}

TlsCertificate TlsCertificate::FromFiles(const std::filesystem::path& certificatePath, const std::filesystem::path& keyPath,
                                         const std::vector<std::string>& hostNames) {
  auto result = Read(certificatePath, keyPath);
  if (!result) {
    throw std::runtime_error(certificatePath.string() + " and " + keyPath.string() +
                             " are not a PEM certificate and its private key");
  }
  if (!Covers(result->Certificate(), hostNames)) {
    engine::Debug::LogWarning("golf-service: " + certificatePath.string() +
                              " has expired or does not cover every service host name");
  }
  return *result;
}

TlsCertificate TlsCertificate::LoadOrCreate(const std::filesystem::path& folder, const std::vector<std::string>& hostNames,
                                            bool mayRenew) {
  const auto certPath = folder / "cert.pem";
  const auto keyPath = folder / "key.pem";
  // A single file without its partner counts as nothing stored.
  const bool stored = std::filesystem::exists(certPath) && std::filesystem::exists(keyPath);
  if (!mayRenew) {
    auto result = stored ? Read(certPath, keyPath) : std::nullopt;
    if (!result) throw std::runtime_error("no usable certificate in " + folder.string());
    return *result;
  }
  if (stored) {
    auto result = Read(certPath, keyPath);
    if (result && Covers(result->Certificate(), hostNames)) return *result;
    engine::Debug::LogWarning("golf-service: the stored certificate is unusable or outdated; making a new one");
  }

  TlsCertificate result;
  result.certPath_ = certPath;
  auto key = WrapKey(EVP_EC_gen("P-256"));
  if (!key) throw std::runtime_error("key generation failed");
  auto cert = WrapCert(X509_new());
  // X.509 stores the version less one: 2 means version 3, which extensions require.
  X509_set_version(cert.get(), 2);
  std::string serial = crypto::RandomBytes(16);
  // Clearing the top bit keeps the serial within 16 bytes: 0xF3 becomes 0x73, while a set top bit
  // would need a leading zero byte in the encoding.
  serial[0] = static_cast<char>(serial[0] & 0x7f);
  BIGNUM* bn = BN_bin2bn(reinterpret_cast<const unsigned char*>(serial.data()), 16, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Starting an hour in the past lets a client whose clock is up to an hour behind accept it at
  // once.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidDays * 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  // This pointer belongs to the certificate, so entries added through it land there directly and
  // it must not be freed.
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Golf local service"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("golf-service"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  std::string san;
  // Hosts a.test and b.test give DNS:a.test,DNS:b.test, and the loopback addresses follow, so
  // local connections by address match too.
  for (const auto& host : hostNames) san += (san.empty() ? "DNS:" : ",DNS:") + host;
  san += ",IP:127.0.0.1,IP:::1";
  AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
  AddExtension(cert.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(cert.get(), NID_subject_key_identifier, "hash");
  AddExtension(cert.get(), NID_subject_alt_name, san);
  // Signing comes last because the signature covers all the fields and extensions set above. The
  // result is the signature's length, or 0 on failure.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) throw std::runtime_error("certificate signing failed");

  result.cert_ = cert;
  result.key_ = key;
  result.pem_ = ToPem(cert.get());
  // If the process stops between the two writes, the files are incomplete or do not match; the
  // next start with mayRenew notices that and makes a new pair.
  WritePrivateFile(keyPath, KeyToPem(key.get()));
  WritePrivateFile(result.certPath_, result.pem_);
  engine::Debug::Log("golf-service: created certificate " + result.certPath_.string());
  return result;
}

}  // namespace golf::service

/*
 * Issues temporary credentials and later finds them again by access key id and session token.
 * Issue stores only a grant with the token's hash, and Find derives the secret anew through
 * SecretFor, so both depend on the same master key.
 */
#include "service/credential_store.h"

#include "service/crypto.h"
#include "service/storage/identity_store.h"

namespace golf::service {

CredentialStore::CredentialStore(IdentityStore& identities, std::string masterKey, std::int64_t lifetimeSeconds)
    : identities_(identities), masterKey_(std::move(masterKey)), lifetime_(lifetimeSeconds) {}

std::string CredentialStore::SecretFor(const std::string& accessKeyId) const {
  // The 32-byte MAC encodes to 44 characters, and the cut to 40 also drops the padding. Changing
  // the prefix, the length or the master key makes secrets already issued stop matching.
  return crypto::Base64Encode(crypto::HmacSha256(masterKey_, "secret-key:" + accessKeyId)).substr(0, 40);
}

IssuedCredentials CredentialStore::Issue(const std::string& identityId, const std::string& login,
                                         std::int64_t now) const {
  IssuedCredentials c;
  c.accessKeyId = "ASIA" + crypto::RandomText(16, "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
  c.secretKey = SecretFor(c.accessKeyId);
  c.sessionToken = crypto::Base64Encode(crypto::RandomBytes(96));
  c.expiration = now + lifetime_;
  // Grants long past their expiry are of no use to anyone.
  identities_.AddGrant({c.accessKeyId, identityId, crypto::Sha256(c.sessionToken), c.expiration, login}, now - 86400);
  return c;
}

std::optional<CredentialGrant> CredentialStore::Find(const std::string& accessKeyId,
                                                     const std::string& sessionToken) const {
  if (accessKeyId.empty() || accessKeyId.size() > 128 || sessionToken.empty()) return std::nullopt;
  auto grant = identities_.FindGrant(accessKeyId);
  // An unknown key and a wrong token give the same empty result.
  if (!grant || !crypto::ConstantTimeEquals(grant->tokenHash, crypto::Sha256(sessionToken))) return std::nullopt;
  return CredentialGrant{grant->identityId, SecretFor(accessKeyId), grant->login, grant->expiration};
}

}  // namespace golf::service

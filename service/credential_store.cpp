#include "service/credential_store.h"

#include "service/crypto.h"
#include "service/database.h"

namespace golf::service {

CredentialStore::CredentialStore(Database& db, std::string masterKey, std::int64_t lifetimeSeconds)
    : db_(db), masterKey_(std::move(masterKey)), lifetime_(lifetimeSeconds) {}

std::string CredentialStore::SecretFor(const std::string& accessKeyId) const {
  return crypto::Base64Encode(crypto::HmacSha256(masterKey_, "secret-key:" + accessKeyId)).substr(0, 40);
}

IssuedCredentials CredentialStore::Issue(Database& tx, const std::string& identityId, const std::string& login,
                                         std::int64_t now) const {
  IssuedCredentials c;
  c.accessKeyId = "ASIA" + crypto::RandomText(16, "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
  c.secretKey = SecretFor(c.accessKeyId);
  c.sessionToken = crypto::Base64Encode(crypto::RandomBytes(96));
  c.expiration = now + lifetime_;
  // Grants long past their expiry are of no use to anyone.
  tx.Prepare("DELETE FROM credentials WHERE expiration < ?").Bind(1, now - 86400).Run();
  auto insert = tx.Prepare(
      "INSERT INTO credentials(access_key, identity_id, token_hash, expiration, login) VALUES(?,?,?,?,?)");
  insert.Bind(1, c.accessKeyId).Bind(2, identityId).BindBlob(3, crypto::Sha256(c.sessionToken)).Bind(4, c.expiration);
  if (login.empty()) insert.BindNull(5);
  else insert.Bind(5, login);
  insert.Run();
  return c;
}

std::optional<CredentialGrant> CredentialStore::Find(const std::string& accessKeyId,
                                                     const std::string& sessionToken) const {
  if (accessKeyId.empty() || accessKeyId.size() > 128 || sessionToken.empty()) return std::nullopt;
  struct Row {
    std::string identityId, tokenHash, login;
    std::int64_t expiration;
  };
  auto row = db_.Read([&](Database& db) -> std::optional<Row> {
    auto q = db.Prepare("SELECT identity_id, token_hash, expiration, login FROM credentials WHERE access_key = ?");
    q.Bind(1, accessKeyId);
    if (!q.Step()) return std::nullopt;
    return Row{q.Text(0), q.Blob(1), q.OptionalText(3).value_or(""), q.Int(2)};
  });
  if (!row || !crypto::ConstantTimeEquals(row->tokenHash, crypto::Sha256(sessionToken))) return std::nullopt;
  return CredentialGrant{row->identityId, SecretFor(accessKeyId), row->login, row->expiration};
}

}  // namespace golf::service

#pragma once
// The protected credential storage: the desktop keyring (libsecret) when a keyring service
// answers, otherwise a file readable only by the user (with a warning in the log). Secrets put
// here never go to Prefs or the log.
#include <memory>
#include <optional>
#include <string>

namespace engine {

class SecureStoreBackend {
 public:
  virtual ~SecureStoreBackend() = default;
  virtual std::optional<std::string> Get(const std::string& key) = 0;
  virtual bool Set(const std::string& key, const std::string& value) = 0;
  virtual void Delete(const std::string& key) = 0;
  virtual std::string Describe() const = 0;  // "keyring" or the file path
};

std::shared_ptr<SecureStoreBackend> CreateMemorySecureStore();
// Permissions 0600 in a folder of 0700; refuses to read a file others can read.
std::shared_ptr<SecureStoreBackend> CreateFileSecureStore(const std::string& path);
// The keyring when one answers within a short time, else the file store at fallbackPath.
std::shared_ptr<SecureStoreBackend> CreateSystemSecureStore(const std::string& fallbackPath);

class SecureStore {
 public:
  static void Use(std::shared_ptr<SecureStoreBackend> backend);  // in-memory until called
  static std::optional<std::string> Get(const std::string& key);
  static bool Set(const std::string& key, const std::string& value);
  static void Delete(const std::string& key);
};

}  // namespace engine

#include "engine/core/secure_store.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

class MemorySecureStore : public SecureStoreBackend {
 public:
  std::optional<std::string> Get(const std::string& key) override {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  bool Set(const std::string& key, const std::string& value) override {
    values[key] = value;
    return true;
  }
  void Delete(const std::string& key) override { values.erase(key); }
  std::string Describe() const override { return "memory"; }

 private:
  std::map<std::string, std::string> values;
};

// ---- file store ----

bool OwnedPrivately(const struct stat& st) { return st.st_uid == geteuid() && (st.st_mode & 077) == 0; }

// Missing folders are made with 0700; existing ancestors are left as the user has them.
bool CreateMissingFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty() || std::filesystem::exists(folder, ec)) return true;
  if (!CreateMissingFolders(folder.parent_path())) return false;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    Debug::LogError("SecureStore: cannot create " + folder.string() + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

// The store's own folder must be ours and closed to others; one of ours that others can enter
// is tightened, one that is not ours is refused.
bool SecureFolder(const std::filesystem::path& folder) {
  if (!CreateMissingFolders(folder)) return false;
  struct stat st {};
  const char* name = folder.empty() ? "." : folder.c_str();
  if (lstat(name, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
    Debug::LogError("SecureStore: " + folder.string() + " is not a folder owned by this user");
    return false;
  }
  if ((st.st_mode & 077) != 0) {
    Debug::LogWarning("SecureStore: " + folder.string() + " was open to other users; restricting it to 0700");
    if (chmod(name, 0700) != 0) return false;
  }
  return true;
}

class FileSecureStore : public SecureStoreBackend {
 public:
  explicit FileSecureStore(std::string path) : path(std::move(path)) {}

  std::optional<std::string> Get(const std::string& key) override {
    auto all = Read();
    auto it = all.find(key);
    if (it == all.end()) return std::nullopt;
    return it->second;
  }
  bool Set(const std::string& key, const std::string& value) override {
    auto all = Read();
    all[key] = value;
    return Write(all);
  }
  void Delete(const std::string& key) override {
    auto all = Read();
    if (all.erase(key) != 0) Write(all);
  }
  std::string Describe() const override { return path; }

 private:
  std::map<std::string, std::string> Read() const {
    std::map<std::string, std::string> out;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno != ENOENT) Debug::LogError("SecureStore: cannot open " + path + ": " + std::strerror(errno));
      return out;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !OwnedPrivately(st)) {
      close(fd);
      Debug::LogError("SecureStore: " + path + " is not a private file of this user; not reading it");
      return out;
    }
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
      Debug::LogError("SecureStore: " + path + " is damaged; starting empty");
      return out;
    }
    for (auto& [key, value] : doc.items()) {
      if (value.is_string()) out[key] = value.get<std::string>();
    }
    return out;
  }

  // Writes a private temporary file and renames it over the old one, so a crash leaves either
  // the old or the new contents, never a mix, and the secrets are never readable by others.
  bool Write(const std::map<std::string, std::string>& all) const {
    std::string text;
    try {
      text = nlohmann::json(all).dump();
    } catch (const nlohmann::json::exception&) {
      // JSON holds only UTF-8 text; the message names no key or value, either may be secret.
      Debug::LogError("SecureStore: a value is not UTF-8 text and cannot be kept in " + path + "; nothing changed");
      return false;
    }
    std::filesystem::path file(path);
    if (!SecureFolder(file.parent_path())) return false;
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = mkstemp(tmp.data());  // created with 0600
    if (fd < 0) {
      Debug::LogError("SecureStore: cannot write next to " + path + ": " + std::strerror(errno));
      return false;
    }
    bool ok = fchmod(fd, 0600) == 0;
    for (size_t done = 0; ok && done < text.size();) {
      ssize_t n = write(fd, text.data() + done, text.size() - done);
      if (n <= 0) ok = false;
      else done += static_cast<size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
      Debug::LogError("SecureStore: writing " + path + " failed: " + std::strerror(errno));
      unlink(tmp.c_str());
      return false;
    }
    int dir = open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
    return true;
  }

  std::string path;
};

// ---- desktop keyring ----

const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "com.tolvane.golf.SecureStore",
      SECRET_SCHEMA_NONE,
      {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

constexpr unsigned KeyringTimeoutMs = 1500;

// Runs one asynchronous libsecret call on a private main context and waits at most the timeout,
// so a keyring that never answers (or wants an unlock prompt nobody sees) cannot hang the game.
// Returns the finished result (to pass to the matching *_finish) or null after a timeout.
template <class Start>
GAsyncResult* Await(Start start) {
  // On the heap: a call that never reports back must not be left pointing at this frame.
  struct Pending {
    GAsyncResult* result = nullptr;
    bool timedOut = false;
    bool abandoned = false;
  };
  auto* pending = new Pending;
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  GCancellable* cancellable = g_cancellable_new();
  GSource* timer = g_timeout_source_new(KeyringTimeoutMs);
  g_source_set_callback(
      timer,
      [](gpointer data) -> gboolean {
        static_cast<Pending*>(data)->timedOut = true;
        return G_SOURCE_REMOVE;
      },
      pending, nullptr);
  g_source_attach(timer, context);
  start(cancellable,
        [](GObject*, GAsyncResult* result, gpointer data) {
          auto* p = static_cast<Pending*>(data);
          if (p->abandoned) {
            delete p;
            return;
          }
          p->result = G_ASYNC_RESULT(g_object_ref(result));
        },
        pending);
  while (!pending->result && !pending->timedOut) g_main_context_iteration(context, TRUE);
  g_source_destroy(timer);
  g_source_unref(timer);
  GAsyncResult* result = pending->result;
  if (!result) {
    g_cancellable_cancel(cancellable);
    while (!pending->result && g_main_context_iteration(context, FALSE)) {
    }
    if (pending->result) {
      g_object_unref(pending->result);
      delete pending;
    } else {
      // A call that still has not reported keeps its (small) state; it is never resumed.
      pending->abandoned = true;
    }
  } else {
    delete pending;
  }
  g_object_unref(cancellable);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return result;
}

std::string TakeError(GError* error) {
  std::string message = error ? error->message : "no answer";
  if (error) g_error_free(error);
  return message;
}

class KeyringSecureStore : public SecureStoreBackend {
 public:
  std::optional<std::string> Get(const std::string& key) override {
    GAsyncResult* result = Await([&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
      secret_password_lookup(Schema(), c, cb, data, "key", key.c_str(), nullptr);
    });
    GError* error = nullptr;
    gchar* secret = result ? secret_password_lookup_finish(result, &error) : nullptr;
    if (!Succeeded("reading", key, result, error) || !secret) return std::nullopt;
    std::string value(secret);
    secret_password_free(secret);
    return value;
  }
  bool Set(const std::string& key, const std::string& value) override {
    std::string label = "Golf: " + key;
    GAsyncResult* result = Await([&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
      secret_password_store(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), c, cb, data, "key",
                            key.c_str(), nullptr);
    });
    GError* error = nullptr;
    bool stored = result && secret_password_store_finish(result, &error);
    return Succeeded("storing", key, result, error) && stored;
  }
  void Delete(const std::string& key) override {
    GAsyncResult* result = Await([&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
      secret_password_clear(Schema(), c, cb, data, "key", key.c_str(), nullptr);
    });
    GError* error = nullptr;
    if (result) secret_password_clear_finish(result, &error);
    Succeeded("deleting", key, result, error);
  }
  std::string Describe() const override { return "keyring"; }

 private:
  // Releases the call's result; logs a failure naming the key, never the value.
  static bool Succeeded(const char* what, const std::string& key, GAsyncResult* result, GError* error) {
    if (result) g_object_unref(result);
    if (result && !error) return true;
    Debug::LogError(std::string("SecureStore: ") + what + " '" + key + "' in the keyring failed: " + TakeError(error));
    return false;
  }
};

// Without a session bus there is nobody to ask; skipping libsecret then keeps start-up instant.
bool SessionBusConfigured() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/bus", ec);
}

// A lookup is the cheapest question only a working keyring answers: it needs no unlock, and
// without a secrets service on the bus it fails at once.
bool KeyringAnswers(std::string& why) {
  if (!SessionBusConfigured()) {
    why = "no D-Bus session";
    return false;
  }
  GAsyncResult* result = Await([](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
    secret_password_lookup(Schema(), c, cb, data, "key", "keyring-probe", nullptr);
  });
  if (!result) {
    why = "the keyring did not answer in time";
    return false;
  }
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_finish(result, &error);
  g_object_unref(result);
  if (secret) secret_password_free(secret);
  if (error) {
    why = TakeError(error);
    return false;
  }
  return true;
}

std::shared_ptr<SecureStoreBackend>& Current() {
  static std::shared_ptr<SecureStoreBackend> backend = CreateMemorySecureStore();
  return backend;
}

}  // namespace

std::shared_ptr<SecureStoreBackend> CreateMemorySecureStore() { return std::make_shared<MemorySecureStore>(); }

std::shared_ptr<SecureStoreBackend> CreateFileSecureStore(const std::string& path) {
  return std::make_shared<FileSecureStore>(path);
}

std::shared_ptr<SecureStoreBackend> CreateSystemSecureStore(const std::string& fallbackPath) {
  std::string why;
  if (KeyringAnswers(why)) return std::make_shared<KeyringSecureStore>();
  Debug::LogWarning("SecureStore: no desktop keyring (" + why + "); keeping credentials in " + fallbackPath +
                    ", readable only by this user");
  return CreateFileSecureStore(fallbackPath);
}

void SecureStore::Use(std::shared_ptr<SecureStoreBackend> backend) {
  Current() = backend ? std::move(backend) : CreateMemorySecureStore();
}
std::optional<std::string> SecureStore::Get(const std::string& key) { return Current()->Get(key); }
bool SecureStore::Set(const std::string& key, const std::string& value) { return Current()->Set(key, value); }
void SecureStore::Delete(const std::string& key) { Current()->Delete(key); }

}  // namespace engine

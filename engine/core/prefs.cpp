#include "engine/core/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <variant>

#include "engine/core/log.h"

namespace engine {
namespace {

using Value = std::variant<int64_t, double, std::string>;

// Values live in memory; only the in-memory store keeps them there for good.
class MemoryPrefs : public PrefsStore {
 public:
  std::optional<int64_t> GetInt(const std::string& key) const override { return Get<int64_t>(key); }
  std::optional<double> GetFloat(const std::string& key) const override { return Get<double>(key); }
  std::optional<std::string> GetString(const std::string& key) const override { return Get<std::string>(key); }
  void SetInt(const std::string& key, int64_t value) override { Put(key, value); }
  void SetFloat(const std::string& key, double value) override { Put(key, value); }
  void SetString(const std::string& key, const std::string& value) override { Put(key, value); }
  bool HasKey(const std::string& key) const override { return values.count(key) != 0; }
  void DeleteKey(const std::string& key) override {
    values.erase(key);
    OnChanged(key, std::nullopt);
  }
  void DeleteAll() override {
    values.clear();
    OnClearedAll();
  }
  bool Save() override { return true; }

 protected:
  virtual void OnChanged(const std::string& /*key*/, const std::optional<Value>& /*value*/) {}
  virtual void OnClearedAll() {}

  std::map<std::string, Value> values;

 private:
  template <class T>
  std::optional<T> Get(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
  }
  void Put(const std::string& key, Value value) {
    values[key] = value;
    OnChanged(key, value);
  }
};

// Stands in for a store that could not be opened: the game keeps running, but Save says that
// nothing reaches the disk.
class UnsavablePrefs : public MemoryPrefs {
 public:
  explicit UnsavablePrefs(std::string path) : path(std::move(path)) {}
  bool Save() override {
    Debug::LogError("Prefs: not saved; the store at " + path + " could not be opened");
    return false;
  }

 private:
  std::string path;
};

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
  ~Statement() { sqlite3_finalize(stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

std::string SqliteMessage(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

sqlite3* OpenChecked(const std::string& path, std::string& error, bool& busy, bool& damaged);

// The store keeps a copy of every value in memory and the changes since the last Save; Save
// writes the changes in one transaction, so the file only ever holds whole saves. Without a
// connection (the file could not be opened for writing) Save opens it first.
class SqlitePrefs : public MemoryPrefs {
 public:
  SqlitePrefs(sqlite3* db, std::string path) : db(db), path(std::move(path)) {}
  ~SqlitePrefs() override { sqlite3_close(db); }

  // Reads every row; false when the file turns out not to be a sound store.
  bool Load(std::string& error) { return Load(db, error); }

  // Reads the rows of the file as it lies on the disk, writing nothing (no journal, no locks).
  bool LoadSnapshot(std::string& error) {
    std::string uri = "file:";
    for (char c : path) {
      if (c == '%') uri += "%25";
      else if (c == '?') uri += "%3f";
      else if (c == '#') uri += "%23";
      else uri += c;
    }
    uri += "?immutable=1";
    sqlite3* snapshot = nullptr;
    bool ok = sqlite3_open_v2(uri.c_str(), &snapshot, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
    ok = ok && Load(snapshot, error);
    if (!ok && error.empty()) error = SqliteMessage(snapshot);
    sqlite3_close(snapshot);
    return ok;
  }

 private:
  bool Load(sqlite3* from, std::string& error) {
    Statement select(from, "SELECT key, value FROM prefs");
    if (!select.stmt) {
      error = SqliteMessage(from);
      return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0)));
      switch (sqlite3_column_type(select.stmt, 1)) {
        case SQLITE_INTEGER: values[key] = static_cast<int64_t>(sqlite3_column_int64(select.stmt, 1)); break;
        case SQLITE_FLOAT: values[key] = sqlite3_column_double(select.stmt, 1); break;
        default: {
          // By length: a text may hold any byte, a zero byte too.
          const unsigned char* text = sqlite3_column_text(select.stmt, 1);
          int size = sqlite3_column_bytes(select.stmt, 1);
          values[key] = text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
          break;
        }
      }
    }
    if (rc != SQLITE_DONE) {
      error = SqliteMessage(from);
      return false;
    }
    return true;
  }

 public:
  bool Save() override {
    if (!clearAll && pending.empty()) return true;
    if (!db) {
      std::string error;
      bool busy = false, damaged = false;
      db = OpenChecked(path, error, busy, damaged);
      if (!db) return Fail(error);
    }
    if (!Exec("BEGIN IMMEDIATE")) return Fail("could not start a transaction");
    bool ok = !clearAll || Exec("DELETE FROM prefs");
    {
      Statement upsert(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
      Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
      ok = ok && upsert.stmt && remove.stmt;
      for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
        sqlite3_stmt* s = it->second ? upsert.stmt : remove.stmt;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, it->first.c_str(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        if (it->second) Bind(s, *it->second);
        ok = sqlite3_step(s) == SQLITE_DONE;
      }
    }
    if (!ok || !Exec("COMMIT")) {
      std::string message = SqliteMessage(db);
      Exec("ROLLBACK");
      return Fail(message);
    }
    pending.clear();
    clearAll = false;
    return true;
  }

 protected:
  void OnChanged(const std::string& key, const std::optional<Value>& value) override { pending[key] = value; }
  void OnClearedAll() override {
    pending.clear();
    clearAll = true;
  }

 private:
  static void Bind(sqlite3_stmt* s, const Value& v) {
    if (auto* i = std::get_if<int64_t>(&v)) sqlite3_bind_int64(s, 2, *i);
    else if (auto* d = std::get_if<double>(&v)) sqlite3_bind_double(s, 2, *d);
    else {
      const auto& text = std::get<std::string>(v);
      sqlite3_bind_text(s, 2, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
  }
  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  bool Fail(const std::string& why) {
    Debug::LogError("Prefs: saving " + path + " failed (" + why + "); the changes stay in memory");
    return false;
  }

  sqlite3* db;
  std::string path;
  std::map<std::string, std::optional<Value>> pending;  // nullopt: deleted
  bool clearAll = false;
};

// Opens and checks the file; on failure the error says why and nothing stays open.
// Another running copy of the game holding the file is not damage.
bool IsBusy(sqlite3* db) {
  int code = sqlite3_errcode(db) & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// What the file says about itself, as opposed to a disk that is full, an access refused or a
// copy of the game holding it.
bool IsDamage(sqlite3* db) {
  int code = sqlite3_errcode(db) & 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT;
}

sqlite3* OpenChecked(const std::string& path, std::string& error, bool& busy, bool& damaged) {
  busy = false;
  damaged = false;
  sqlite3* db = nullptr;
  auto fail = [&](std::string why) -> sqlite3* {
    error = std::move(why);
    busy = IsBusy(db);
    damaged = damaged || IsDamage(db);
    // _v2: a statement still open closes the connection when it is finalized.
    sqlite3_close_v2(db);
    return nullptr;
  };
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    return fail(SqliteMessage(db));
  }
  sqlite3_busy_timeout(db, 2000);
  // FULL: in WAL mode every commit is synced, so a finished Save survives a power cut.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
  char* message = nullptr;
  if (sqlite3_exec(db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string why = message ? message : SqliteMessage(db);
    sqlite3_free(message);
    return fail(why);
  }
  // Damage past the first page only shows up when the pages are read.
  Statement check(db, "PRAGMA quick_check");
  if (!check.stmt || sqlite3_step(check.stmt) != SQLITE_ROW) return fail(SqliteMessage(db));
  std::string verdict(reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0)));
  if (verdict != "ok") {
    // The report lists every damaged page; the first finding is enough for the log.
    size_t secondLine = verdict.find('\n', verdict.find('\n') + 1);
    std::string why = verdict.substr(0, secondLine);
    std::replace(why.begin(), why.end(), '\n', ' ');
    damaged = true;
    return fail(why);
  }
  return db;
}

std::shared_ptr<SqlitePrefs> TryOpen(const std::string& path, std::string& error, bool& busy, bool& damaged) {
  sqlite3* db = OpenChecked(path, error, busy, damaged);
  if (!db) return nullptr;
  auto store = std::make_shared<SqlitePrefs>(db, path);
  if (!store->Load(error)) {
    busy = IsBusy(db);
    damaged = IsDamage(db);
    return nullptr;
  }
  return store;
}

std::string MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string target;
  for (int n = 1;; ++n) {
    target = path + ".corrupt-" + std::to_string(n);
    if (!fs::exists(target, ec)) break;
  }
  fs::rename(path, target, ec);
  if (ec) return {};
  // The journal belongs to the damaged file; a fresh store must not replay it.
  fs::rename(path + "-wal", target + "-wal", ec);
  fs::remove(path + "-shm", ec);
  return target;
}

}  // namespace

std::shared_ptr<PrefsStore> CreateMemoryPrefs() { return std::make_shared<MemoryPrefs>(); }

std::shared_ptr<PrefsStore> OpenSqlitePrefs(const std::string& path) {
  std::string error;
  bool busy = false, damaged = false;
  if (auto store = TryOpen(path, error, busy, damaged)) return store;
  if (busy) {
    Debug::LogError("Prefs: " + path + " is in use by another copy of the game (" + error +
                    "); this run keeps its preferences in memory only");
    return std::make_shared<UnsavablePrefs>(path);
  }
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    Debug::LogError("Prefs: cannot create a store at " + path + " (" + error +
                    "); this run keeps its preferences in memory only");
    return std::make_shared<UnsavablePrefs>(path);
  }
  if (!damaged) {
    // A full disk, say: the file is the player's and stays. Its values are read as they lie, and
    // this run's changes are written once the file can be opened again.
    auto store = std::make_shared<SqlitePrefs>(nullptr, path);
    std::string readError;
    if (store->LoadSnapshot(readError)) {
      Debug::LogError("Prefs: " + path + " cannot be opened for writing (" + error +
                      "); this run starts from its values and saves once it can");
      return store;
    }
    Debug::LogError("Prefs: " + path + " cannot be used (" + error + ") nor read (" + readError +
                    "); it is left as it is and this run keeps its preferences in memory only");
    return std::make_shared<UnsavablePrefs>(path);
  }
  std::string aside = MoveAside(path);
  if (aside.empty()) {
    Debug::LogError("Prefs: " + path + " cannot be used (" + error +
                    ") and cannot be moved aside; this run keeps its preferences in memory only");
    return std::make_shared<UnsavablePrefs>(path);
  }
  Debug::LogError("Prefs: " + path + " is corrupt or unreadable (" + error + "); moved it to " + aside +
                  " and started a fresh store");
  std::string freshError;
  if (auto store = TryOpen(path, freshError, busy, damaged)) return store;
  Debug::LogError("Prefs: a fresh store at " + path + " cannot be created (" + freshError +
                  "); this run keeps its preferences in memory only");
  return std::make_shared<UnsavablePrefs>(path);
}

namespace {
std::shared_ptr<PrefsStore>& Current() {
  static std::shared_ptr<PrefsStore> store = CreateMemoryPrefs();
  return store;
}
}  // namespace

void Prefs::Use(std::shared_ptr<PrefsStore> store) { Current() = store ? std::move(store) : CreateMemoryPrefs(); }
PrefsStore& Prefs::Store() { return *Current(); }

int Prefs::GetInt(const std::string& key, int defaultValue) {
  auto v = Store().GetInt(key);
  return v ? static_cast<int>(*v) : defaultValue;
}
int64_t Prefs::GetLong(const std::string& key, int64_t defaultValue) { return Store().GetInt(key).value_or(defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) {
  auto v = Store().GetFloat(key);
  return v ? static_cast<float>(*v) : defaultValue;
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key).value_or(defaultValue);
}
void Prefs::SetInt(const std::string& key, int64_t value) { Store().SetInt(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool Prefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
bool Prefs::Save() { return Store().Save(); }

}  // namespace engine

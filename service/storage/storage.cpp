#include "service/storage/storage.h"

#include "service/storage/sqlite_storage.h"

namespace golf::service {

std::string DefaultDatabaseUrl(const std::filesystem::path& dataDir) {
  return "sqlite:" + (dataDir / "service.db").string();
}

std::unique_ptr<Storage> OpenStorage(const std::string& url) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (url.rfind(kSqlite, 0) == 0) {
    const std::string path = url.substr(kSqlite.size());
    if (path.empty()) throw StorageError("the database URL sqlite: names no file");
    return OpenSqliteStorage(path);
  }
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    // The PostgreSQL store plugs in here.
    throw StorageError("this golf-service is built without PostgreSQL storage");
  }
  // The URL may carry a password: only its scheme goes into the message.
  throw StorageError("unknown database URL scheme '" + url.substr(0, url.find(':')) +
                     "'; use sqlite:PATH or postgresql://...");
}

}  // namespace golf::service

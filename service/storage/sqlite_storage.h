#pragma once
// The service's storage in one SQLite file (WAL, full sync). Its schema version is the file's
// user_version; Migrate() upgrades older files in order.
#include <filesystem>
#include <memory>

#include "service/storage/storage.h"

namespace golf::service {

std::unique_ptr<Storage> OpenSqliteStorage(const std::filesystem::path& file);

}  // namespace golf::service

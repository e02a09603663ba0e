#pragma once
// The service's storage on a PostgreSQL database ("postgresql://..." or "postgres://..." URL),
// for several service processes on one database.
#include <memory>
#include <string>

#include "service/storage/storage.h"

namespace golf::service {

// Connects at once (throws StorageError naming the URL without its password when the database
// cannot be reached); the schema is left as it is.
std::unique_ptr<Storage> OpenPostgresStorage(const std::string& url);

}  // namespace golf::service

#pragma once
// Failures of the service's storage: an unreachable or unusable database, a schema newer than
// this build knows, a statement the database refused. Refusals of the game's own rules are not
// storage errors; they travel as the caller's exceptions through the store's transaction.
#include <stdexcept>

namespace golf::service {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace golf::service

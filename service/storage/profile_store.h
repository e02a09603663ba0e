#pragma once
// Player profiles, one per identity. Every change of a stored profile is one transaction with
// its condition inside (see ProfileChange).
#include <cstdint>
#include <optional>
#include <string>

#include "service/storage/profile_record.h"

namespace golf::service {

// What the game tells at every sign-in.
struct DeviceFacts {
  std::string device, version, hardware;
};

class ProfileStore {
 public:
  virtual ~ProfileStore() = default;

  // The identity's profile, created from fresh (its id and starting values) when it has none;
  // records the device facts and the time of the sign-in. Two sign-ins at once make one profile.
  virtual ProfileRecord SignIn(const ProfileRecord& fresh, const DeviceFacts& facts, std::int64_t now) = 0;
  virtual std::optional<ProfileRecord> FindByIdentity(const std::string& identityId) = 0;
  // Applies the change to the stored profile; nothing when the profile does not exist.
  virtual std::optional<ProfileRecord> Update(const std::string& profileId, const ProfileChange& change) = 0;
  // False when the profile did not exist.
  virtual bool Delete(const std::string& profileId) = 0;
};

}  // namespace golf::service

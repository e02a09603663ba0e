#pragma once
// Who sent a verified game API request.
#include <string>

namespace golf::service {

struct Caller {
  std::string identityId;
  std::string login;  // the moderator's user-pool login; empty for a guest
  bool IsModerator() const { return !login.empty(); }
};

}  // namespace golf::service

#pragma once
// Error reports to the team's chat webhook ("SlackErrorChanelWebHook").
#include <string>

#include "engine/core/task.h"

namespace golf {

class SlackNotify {
 public:
  // Never fails: every problem is logged and swallowed. Gives up after 1 s without an answer.
  static engine::Task<void> SendErrorDataNoExcept(std::string message);
};

}  // namespace golf

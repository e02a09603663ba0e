#pragma once
// The profile selections of a running game go to the service one at a time, in the order they
// were made. Every answer is merged into the profile when it arrives and a club answer carries
// the whole selected-clubs map; answers of calls sent together travel on separate connections and
// may arrive in any order, so an older answer arriving last would undo a newer choice.
#include "engine/core/engine.h"
#include "engine/core/task.h"

namespace golf {

class SelectionOrder : public engine::EngineService {
 public:
  // The turn of the running engine's game: held from sending a selection until its answer is merged.
  static engine::AsyncSemaphore& Turn() { return engine::Engine::Current().Service<SelectionOrder>().turn; }

 private:
  engine::AsyncSemaphore turn{1};
};

}  // namespace golf

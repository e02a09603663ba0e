// Every target runs without the engine log: millions of refused inputs would only fill it and
// slow the run. A finding still prints its stack.
#include "engine/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::ClearSinks();
  return 0;
}

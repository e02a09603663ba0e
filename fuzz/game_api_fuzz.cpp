// GraphQL requests to the game API (the executor and the resolvers behind it) from a signed-in
// guest: every request gets a JSON answer with a status the protocol knows.
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_input.h"
#include "fuzz/service_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = golf_fuzz::ServiceWorld::Instance();
  const auto result = world.gameApi.Execute(golf_fuzz::Text(data, size), world.guest);
  if (!nlohmann::json::accept(result.body)) golf_fuzz::Broken("every answer is JSON");
  if (result.status != 200 && result.status != 400) golf_fuzz::Broken("an answer is 200 or 400");
  return 0;
}

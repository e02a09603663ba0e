// Game API answers as the game reads them: the errors turned into what they mean for the call,
// then the data merged into the records the game keeps. A malformed answer throws, never crashes;
// the merge refuses with JsonMergeError alone.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/net/http_client.h"
#include "fuzz/fuzz_input.h"
#include "online/backend_records.h"
#include "online/graphql.h"

namespace {
template <class T>
void Merge(const nlohmann::json& answer) {
  T target{};
  golf::GraphQLResponse<T> response(&target);
  try {
    golf::MergeJson(answer, response);
  } catch (const golf::JsonMergeError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::HttpResponse response;
  response.received = true;
  response.status = 200;
  response.body = golf_fuzz::Text(data, size);
  try {
    golf::GraphQL::Evaluate(response);
  } catch (const std::exception&) {
  }
  const auto answer = nlohmann::json::parse(response.body, nullptr, false);
  if (answer.is_discarded()) return 0;
  Merge<golf::ProfileRequest>(answer);
  Merge<golf::ProfileAndRewardsWrapper>(answer);
  Merge<golf::StringWrapper>(answer);
  Merge<golf::IntWrapper>(answer);
  return 0;
}

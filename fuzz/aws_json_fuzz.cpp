// JSON 1.1 requests of the identity pool and the user pool: every request gets a JSON answer; a
// refusal is an error answer, never an exception out of the handler.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_input.h"
#include "fuzz/service_world.h"

// The first line is the X-Amz-Target (its service picks the pool), the rest the body; @IDENTITY@
// stands for the guest's identity id.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = golf_fuzz::ServiceWorld::Instance();
  std::string text = golf_fuzz::Text(data, size);
  golf_fuzz::ReplaceMarks(text, "@IDENTITY@", world.guest.identityId);
  const size_t newline = std::min(text.find('\n'), text.size());
  const std::string target = text.substr(0, newline);
  const auto request = golf_fuzz::AwsJsonRequest(target, text.substr(std::min(newline + 1, text.size())));
  const golf::service::HttpAnswer answer = target.find("IdentityService.") != std::string::npos
                                               ? world.identityPool.Handle(request)
                                               : world.userPool.Handle(request);
  if (!nlohmann::json::accept(answer.body)) golf_fuzz::Broken("every answer is JSON");
  return 0;
}

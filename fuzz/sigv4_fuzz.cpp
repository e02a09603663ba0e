// Signature Version 4 headers of game API requests: a request that is not signed by a current
// grant is refused with SigV4Error, never let through.
#include <sstream>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/service_world.h"

// Lines: Authorization, X-Amz-Date, X-Amz-Security-Token, Host; the rest is the body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = golf_fuzz::ServiceWorld::Instance();
  std::string text = golf_fuzz::Text(data, size);
  golf_fuzz::ReplaceMarks(text, "@KEY@", world.guestCredentials.accessKeyId);
  golf_fuzz::ReplaceMarks(text, "@TOKEN@", world.guestCredentials.sessionToken);
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; lines.size() < 4 && std::getline(in, line);) lines.push_back(line);
  lines.resize(4);

  golf::service::HttpRequest request;
  request.method = "POST";
  request.path = "/graphql";
  request.headers = {{"Authorization", lines[0]}, {"X-Amz-Date", lines[1]}, {"X-Amz-Security-Token", lines[2]},
                     {"Host", lines[3]}, {"Content-Type", "application/json"}};
  request.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  try {
    world.verifier.Verify(request);
  } catch (const golf::service::SigV4Error&) {
    return 0;
  }
  golf_fuzz::Broken("only a request signed with the grant's secret passes");
}

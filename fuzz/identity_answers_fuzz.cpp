// The identity services' answers and error bodies as the game reads them, through to the SRP
// step the user pool's challenge feeds: a bad answer throws, it never crashes.
#include <stdexcept>

#include "fuzz/fuzz_input.h"
#include "online/big_integer.h"
#include "online/identity_answers.h"
#include "online/srp.h"

namespace {
template <class F>
void Refusable(F&& read) {
  try {
    read();
  } catch (const std::exception&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body = golf_fuzz::Text(data, size);
  if (!golf::IdentityErrorOf(body)) golf_fuzz::Broken("every error body is an error");
  Refusable([&] { golf::ReadIdentityId(body); });
  Refusable([&] { golf::ReadIdentityGrant(body); });
  Refusable([&] { golf::ReadIdToken(body); });
  Refusable([&] {
    const auto challenge = golf::ReadAuthChallenge(body);
    if (challenge.challengeName != "PASSWORD_VERIFIER") return;
    static const golf::SRP srp("moderator", "password", "local-1_GolfMods", "client", "secret",
                               golf::BigInteger::FromHex("1234567890abcdef"));
    srp.process_challenge(challenge.userIdForSrp, challenge.salt, challenge.srpB, challenge.secretBlock);
  });
  return 0;
}

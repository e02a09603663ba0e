#pragma once
// A test-side SRP client for the user pool's USER_SRP_AUTH flow, written from the flow's published
// description with hexadecimal-text arithmetic (not shared with the service's verifier).
#include <string>

namespace golf::service::test {

class TestSrpClient {
 public:
  TestSrpClient(std::string poolId, std::string clientId, std::string clientSecret);

  std::string SecretHash(const std::string& username) const;
  // The InitiateAuth request body.
  std::string InitiateAuthBody(const std::string& username) const;
  // The RespondToAuthChallenge request body for an InitiateAuth answer.
  std::string ChallengeResponseBody(const std::string& initiateAuthAnswer, const std::string& password,
                                    const std::string& timestamp) const;
  // "Tue Mar 3 08:05:09 UTC 2020"
  static std::string Timestamp(long long unixSeconds);

 private:
  std::string poolId_, clientId_, clientSecret_;
  std::string smallAHex_;  // a
  std::string largeAHex_;  // hex(A)
};

}  // namespace golf::service::test

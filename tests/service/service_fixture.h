#pragma once
// Starts the service in-process on a free loopback port with a manual clock, and talks to it over
// real TLS the way the game does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "service/service.h"
#include "tests/service/https_client.h"
#include "tests/service/test_sigv4_signer.h"

namespace golf::service::test {

using nlohmann::json;

struct GraphQlAnswer {
  long status = 0;
  json body;
  // The errorType of the first error, or empty text.
  std::string ErrorType() const;
  std::string ErrorMessage() const;
};

class GameClient {
 public:
  explicit GameClient(Service& service);
  // For a service running in another process.
  GameClient(int port, const std::string& certificatePem, ServiceConfig config, const golf::service::Clock& clock);

  HttpResponse Identity(const std::string& operation, const json& body);
  HttpResponse UserPool(const std::string& operation, const json& body);
  HttpResponse UserPoolRaw(const std::string& operation, const std::string& body);

  // A new guest identity and its credentials; fails the test on an error.
  TestCredentials Guest();
  TestCredentials CredentialsFor(const std::string& identityId, const json& logins = nullptr);
  // Signs in a moderator with SRP; the Logins map for the identity pool.
  json ModeratorLogins(const std::string& login, const std::string& password);
  TestCredentials Moderator(const std::string& login, const std::string& password);

  // A signed game API request; signingTime defaults to the service clock.
  GraphQlAnswer GraphQl(const TestCredentials& credentials, const std::string& query,
                        std::optional<long long> signingTime = std::nullopt);
  GraphQlAnswer SendSigned(const HeaderList& headers, const std::string& body);
  // profile_login for the credentials; the new profile's ID.
  std::string Login(const TestCredentials& credentials);

  HttpsClient& Http() { return http_; }
  std::string Url(const std::string& host, const std::string& path) const { return "https://" + host + path; }

 private:
  ServiceConfig config_;
  const golf::service::Clock& clock_;
  HttpsClient http_;
};

// The GraphQL request body the game builds for a document.
std::string QueryBody(const std::string& document);

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Values written into service.json before the service first opens its folder (short time-outs).
  virtual json ServiceSettings() const { return json::object(); }

  Service& GetService() { return *service_; }
  ManualClock& Clock() { return *clock_; }
  GameClient& Client() { return *client_; }
  const ServiceConfig& Config() { return service_->Config(); }

  std::filesystem::path dir_;
  std::shared_ptr<ManualClock> clock_;
  std::unique_ptr<Service> service_;
  std::unique_ptr<GameClient> client_;
};

}  // namespace golf::service::test

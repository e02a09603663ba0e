// The sign-in against the local game service with one of its exchanges failing: the route
// configuration, the identity id, the credentials, the game configuration and the device's
// sign-in. A lost connection or a passing refusal asks the player to retry and the sign-in then
// completes; a refusal the game cannot handle ends in the dialog that reloads or quits the game,
// and the next start signs in as the same player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>

#include "app/dialog_layouts.h"
#include "app/message_box.h"
#include "app/tolvane_backend_delegates.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/net/http_client.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"
#include "model/profile.h"
#include "online/backend.h"
#include "tests/economy/screen_fixture.h"

namespace golf {
namespace {

using RequestMatch = std::function<bool(const engine::HttpRequest&)>;

// Header names are compared without regard to case. The size check comes first because std::equal
// with three iterators reads as many characters from `name` as `h.name` has. The lambda takes
// unsigned char since std::tolower is undefined for negative values. A missing header gives an
// empty string, which fails the suffix tests below.
std::string Header(const engine::HttpRequest& request, const std::string& name) {
  for (const auto& h : request.headers) {
    if (h.name.size() == name.size() &&
        std::equal(h.name.begin(), h.name.end(), name.begin(), [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); })) {
      return h.value;
    }
  }
  return "";
}

// The exchanges of a sign-in, in the order the game makes them.
const RequestMatch RouteConfiguration = [](const engine::HttpRequest& r) { return r.method == "GET"; };
const RequestMatch GetId = [](const engine::HttpRequest& r) { return Header(r, "X-AMZ-TARGET").ends_with(".GetId"); };
const RequestMatch Credentials = [](const engine::HttpRequest& r) {
  return Header(r, "X-AMZ-TARGET").ends_with(".GetCredentialsForIdentity");
};
// The game configuration and the device's sign-in go to the same URL, so only the body tells them
// apart. A body holding both words belongs to DeviceSignIn, and no request matches both.
const RequestMatch GameConfiguration = [](const engine::HttpRequest& r) {
  return r.url.ends_with("/graphql") && r.body.find("config") != std::string::npos &&
         r.body.find("profile_login") == std::string::npos;
};
const RequestMatch DeviceSignIn = [](const engine::HttpRequest& r) {
  return r.url.ends_with("/graphql") && r.body.find("profile_login") != std::string::npos;
};

// Sets only the error text and leaves `received` and `status` at their defaults. The text comes
// back in the parentheses of `Lost`.
engine::HttpResponse NoResponse() {
  engine::HttpResponse response;
  response.error = "Connection refused";
  return response;
}
// An answer that arrived, whatever its status: a 503 built here is still marked as received.
engine::HttpResponse Answer(long status, std::string body) {
  engine::HttpResponse response;
  response.received = true;
  response.status = status;
  response.body = std::move(body);
  return response;
}

class SignInFaultsTest : public testing::ScreenTest {
 protected:
  SignInFaultsTest() {
    RegisterMessageBoxPopup();
    engine::Application::SetOpenURLEnabled(false);
    // Stands in for loading the Init scene, so a reload shows up as a count and the test goes on
    // in the same process.
    engine::SceneManager::RegisterScene("Init", [this] { ++reloads; });
  }
  // The filter installed by FailOnce captures `this`, so it has to go before the fixture does.
  ~SignInFaultsTest() override { engine::HttpClient::Current().SetRequestFilter(nullptr); }

  // The first request of the step gets `answer` instead of reaching the service.
  void FailOnce(RequestMatch step, engine::HttpResponse answer) {
    // `step` and `answer` are captured by copy because the filter runs long after FailOnce has
    // returned. Returning nullopt lets a request through to the service.
    engine::HttpClient::Current().SetRequestFilter(
        [this, step, answer](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
          if (!step(request)) return std::nullopt;
          ++stepRequests;
          // The count goes on after the first request, so one retry leaves it at 2 and a needless
          // further one would show as 3.
          if (stepRequests > 1) return std::nullopt;
          return answer;
        });
  }

  // Gives null both for a popup that does not exist and for one that is hidden, so a closed dialog
  // counts as no dialog.
  MessageBox* OpenDialog() {
    engine::UIPopup* popup = engine::UIPopup::Get(MessageBox::PopupName);
    return popup && popup->IsVisible() ? popup->GetComponentInChildren<MessageBox>(true) : nullptr;
  }
  // Waits for the dialog, checks it and presses OK.
  void Acknowledge(const std::string& title, const std::string& textStart) {
    // A failed ASSERT leaves only this function, which is why the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(RunUntil([&] { return OpenDialog() != nullptr; })) << "no dialog " << title;
    runner.Frame();
    MessageBox* box = OpenDialog();
    EXPECT_EQ(box->titleText->text, title);
    EXPECT_TRUE(box->messageText->text.starts_with(textStart)) << box->messageText->text;
    box->okBtn->ExecuteClick();
  }

  int stepRequests = 0;
  int reloads = 0;
};

// One row of the table: `answer` replaces the first request that `step` accepts. Retried means the
// login succeeds on the second request, Reloads that it fails and loads Init once, Quits that it
// fails and the engine is asked to quit.
struct StepFault {
  const char* name;
  RequestMatch step;
  engine::HttpResponse answer;
  const char* title;  // the dialog's
  const char* text;   // the start of its message
  enum Ending { Retried, Reloads, Quits } ending;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages; without
// it the struct would appear as raw bytes.
void PrintTo(const StepFault& fault, std::ostream* os) { *os << fault.name; }

class SignInStepFaultTest : public SignInFaultsTest, public ::testing::WithParamInterface<StepFault> {};

TEST_P(SignInStepFaultTest, EndsInTheGamesDialogAndTheSignInThenCompletes) {
  const StepFault& c = GetParam();
  FailOnce(c.step, c.answer);
  // The login is left pending here: it cannot finish until OK is pressed, so awaiting it before
  // Acknowledge would block the press it waits for.
  auto login = Backend::Login(TolvaneBackendDelegates::GetBackendCallbacks());
  ASSERT_NO_FATAL_FAILURE(Acknowledge(c.title, c.text));
  const bool signedIn = Await(std::move(login));
  EXPECT_EQ(OpenDialog(), nullptr) << "one dialog";
  switch (c.ending) {
    case StepFault::Retried:
      EXPECT_TRUE(signedIn);
      // The failed request plus the one sent after OK.
      EXPECT_EQ(stepRequests, 2) << "sent again after OK, and only once";
      EXPECT_FALSE(runner.engine().quitRequested());
      EXPECT_EQ(reloads, 0);
      break;
    case StepFault::Reloads:
      EXPECT_FALSE(signedIn);
      EXPECT_EQ(stepRequests, 1);
      EXPECT_EQ(reloads, 1);
      EXPECT_FALSE(runner.engine().quitRequested());
      break;
    case StepFault::Quits:
      EXPECT_FALSE(signedIn);
      EXPECT_EQ(stepRequests, 1);
      EXPECT_TRUE(runner.engine().quitRequested());
      EXPECT_EQ(runner.engine().exitCode(), TolvaneBackendDelegates::FatalErrorExitCode);
      break;
  }
  // After a retry the player is already signed in; the other two endings need a second sign-in
  // before the profile checks below can hold.
  if (c.ending != StepFault::Retried) {
    // The reloaded game, or the next start, signs in: nothing on the device was left broken.
    engine::HttpClient::Current().SetRequestFilter(nullptr);
    LoginOrFail();
  }
  EXPECT_FALSE(Profile::Instance().ID().empty());
  EXPECT_EQ(Profile::Instance().Coins, 1000);
}

// The configuration and the device's sign-in show the connection's error text, while the three
// steps before them show the shorter message, even for a 503.
const char* const Lost = "Network error (Connection refused). Press OK to retry.";
const char* const CredentialsLost = "Network error. Press OK to retry.";

// ConfigRefused arrives with status 200: the `errors` array in the body makes it a refusal.
// ProfileLoginBadGateway expects the raw body after "Error: ". The last argument turns each row's
// name into the test's name, so names must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Steps, SignInStepFaultTest,
    ::testing::Values(
        StepFault{"RouteConfigurationLost", RouteConfiguration, NoResponse(), "Message", CredentialsLost, StepFault::Retried},
        StepFault{"RouteConfigurationUnavailable", RouteConfiguration, Answer(503, "busy"), "Message", CredentialsLost,
                  StepFault::Retried},
        StepFault{"GetIdLost", GetId, NoResponse(), "Message", CredentialsLost, StepFault::Retried},
        StepFault{"GetIdRefused", GetId, Answer(400, R"({"__type":"InvalidParameterException","message":"bad pool"})"),
                  "Fatal Error", "bad pool", StepFault::Quits},
        StepFault{"CredentialsLost", Credentials, NoResponse(), "Message", CredentialsLost, StepFault::Retried},
        StepFault{"CredentialsForAnIdentityTheServiceForgot", Credentials,
                  Answer(400, R"({"__type":"ResourceNotFoundException","message":"gone"})"), "Desync",
                  "Desynchronization has occurred: Cognito user has been deleted", StepFault::Reloads},
        StepFault{"ConfigLost", GameConfiguration, NoResponse(), "Message", Lost, StepFault::Retried},
        StepFault{"ConfigRefused", GameConfiguration,
                  Answer(200, R"({"data":null,"errors":[{"errorType":"X","message":"broken"}]})"), "Fatal Error",
                  "GraphQL error: broken", StepFault::Quits},
        StepFault{"ProfileLoginLost", DeviceSignIn, NoResponse(), "Message", Lost, StepFault::Retried},
        StepFault{"ProfileLoginBadGateway", DeviceSignIn, Answer(502, R"({"message":"bad gateway"})"), "Fatal Error",
                  R"(Error: {"message":"bad gateway"})", StepFault::Quits}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace golf

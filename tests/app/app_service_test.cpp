// The game's dialogs and debug options against the local game service in this process: a request
// that failed on the network is sent again after OK, a withdrawn build is told to update and
// quits, a deleted player reloads the game, an unexpected refusal ends it, and the moderator signs
// in with SRP, changes the coins and signs out again.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/debug_options.h"
#include "app/dialog_layouts.h"
#include "app/message_box.h"
#include "app/tolvane_backend_delegates.h"
#include "engine/core/application.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_manager.h"
#include "engine/core/secure_store.h"
#include "engine/core/settings.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"
#include "model/profile.h"
#include "online/backend.h"
#include "online/backend_settings.h"
#include "online/credential.h"
#include "service/service.h"
#include "tests/economy/screen_fixture.h"

namespace golf {
namespace {

class AppServiceTest : public testing::ScreenTest {
 protected:
  AppServiceTest() {
    RegisterMessageBoxPopup();
    engine::Application::SetOpenURLEnabled(false);
    engine::SceneManager::RegisterScene("Init", [this] { ++reloads; });
  }

  MessageBox* OpenDialog() {
    engine::UIPopup* popup = engine::UIPopup::Get(MessageBox::PopupName);
    return popup && popup->IsVisible() ? popup->GetComponentInChildren<MessageBox>(true) : nullptr;
  }
  // Waits for the dialog, checks its text and presses OK.
  void Acknowledge(const std::string& title, const std::string& textStart) {
    ASSERT_TRUE(RunUntil([&] { return OpenDialog() != nullptr; })) << "no dialog " << title;
    runner.Frame();
    MessageBox* box = OpenDialog();
    EXPECT_EQ(box->titleText->text, title);
    EXPECT_TRUE(box->messageText->text.starts_with(textStart)) << box->messageText->text;
    box->okBtn->ExecuteClick();
  }

  int reloads = 0;
};

TEST_F(AppServiceTest, ARequestThatFailedOnTheNetworkIsSentAgainAfterOk) {
  LoginOrFail();
  const int port = service->Port();
  service->Stop();
  auto timestamp = Backend::GetTimestamp(TolvaneBackendDelegates::GetBackendCallbacks());
  ASSERT_TRUE(RunUntil([&] { return OpenDialog() != nullptr; }));
  EXPECT_TRUE(OpenDialog()->messageText->text.ends_with("). Press OK to retry.")) << OpenDialog()->messageText->text;
  runner.Frames(30);
  EXPECT_FALSE(timestamp.IsCompleted()) << "no retry before OK";

  // The service is back, with its data and certificate.
  service::ServiceOptions options;
  options.dataDir = temp.path / "service";
  options.clock = clock;
  options.port = port;
  service = std::make_unique<service::Service>(options);
  service->Start();
  Acknowledge("Message", "Network error (");
  EXPECT_EQ(Await(timestamp), clock->NowSeconds());
  EXPECT_EQ(OpenDialog(), nullptr);
  ExpectNoDialogs();
}

TEST_F(AppServiceTest, AWithdrawnBuildIsToldToUpdateAndQuitsWithAFailureCode) {
  // A second service whose route configuration for this build is withdrawn.
  const auto withdrawnDir = temp.path / "withdrawn";
  std::filesystem::create_directories(withdrawnDir);
  std::ofstream(withdrawnDir / "service.json") << nlohmann::json{{"identityPoolId", "local-1:00000000-0000-4000-8000-000000000001"},
                                                          {"userPoolId", "local-1_GolfMods"},
                                                          {"withdrawnRoutes", {"development"}}}
                                               .dump();
  service::ServiceOptions options;
  options.dataDir = withdrawnDir;
  options.clock = clock;
  options.sntpPort = -1;
  service::Service withdrawn(options);
  withdrawn.Start();
  engine::Settings::Set("ServiceEndpointOverride", withdrawn.Address() + ":" + std::to_string(withdrawn.Port()));
  engine::Settings::Set("TrustedCertificatePath", withdrawn.CertificatePath().string());

  auto login = Backend::Login(TolvaneBackendDelegates::GetBackendCallbacks());
  Acknowledge("Old version", "You need to update the game");
  ASSERT_TRUE(RunUntil([&] { return runner.engine().quitRequested(); }));
  EXPECT_EQ(runner.engine().exitCode(), TolvaneBackendDelegates::UpdateRequiredExitCode);
  ASSERT_FALSE(engine::Application::openedURLs().empty());
  // These settings name no store package: the application's own identifier stands in.
  EXPECT_EQ(engine::Application::openedURLs().back(),
            "https://play.google.com/store/apps/details?id=" + engine::Application::identifier());
  withdrawn.Stop();
}

TEST_F(AppServiceTest, ADeletedPlayerReloadsTheGameWhichSignsInWithAFreshProfile) {
  LoginOrFail();
  const std::string oldProfile = Profile::Instance().ID();
  auto deleted = DebugOptions::Current().DeletePlayer();
  Acknowledge("Desync", "Desynchronization has occurred");
  EXPECT_TRUE(Await(deleted));
  EXPECT_EQ(reloads, 1);
  LoginOrFail();
  EXPECT_NE(Profile::Instance().ID(), oldProfile);
  EXPECT_EQ(Profile::Instance().Coins, 1000);
}

TEST_F(AppServiceTest, AnAnswerTheGameCannotHandleEndsItWithAFatalError) {
  LoginOrFail();
  // The service refuses a club the player does not own.
  auto changed = Backend::ChangeClub(TolvaneBackendDelegates::GetBackendCallbacks(), "Golden", "GreenPark");
  Acknowledge("Fatal Error", "ConditionalCheckFailedException");
  EXPECT_FALSE(Await(changed));
  EXPECT_TRUE(runner.engine().quitRequested());
  EXPECT_EQ(runner.engine().exitCode(), TolvaneBackendDelegates::FatalErrorExitCode);
}

TEST_F(AppServiceTest, TheModeratorSignsInWithSrpChangesTheCoinsAndSignsOut) {
  const std::string password = "Correct-Horse-7";
  ASSERT_TRUE(service->AddModerator("moderator", password));
  LoginOrFail();
  const std::string guestProfile = Profile::Instance().ID();
  DebugOptions& options = DebugOptions::Current();

  options.SetLoginValue("moderator");
  options.SetPasswordValue(password);
  auto login = options.Login();
  EXPECT_EQ(engine::Prefs::GetString("QuenbyLogin"), "moderator");
  EXPECT_EQ(engine::SecureStore::Get("QuenbyPass"), password);
  EXPECT_EQ(options.PasswordValue(), "*****");
  Acknowledge("Desync", "Desynchronization has occurred");
  Await(login);
  EXPECT_EQ(reloads, 1);

  // The reloaded first scene signs in, now with the moderator account.
  LoginOrFail();
  EXPECT_TRUE(Await(Credential::GetCredentialsTask()).Authenticated);
  EXPECT_NE(Profile::Instance().ID(), guestProfile);

  options.AdminProfileField = "Coins";
  options.AdminProfileValue = "4321";
  auto change = options.ChangeField();
  ASSERT_TRUE(change);
  Await(*change);
  EXPECT_EQ(Profile::Instance().Coins, 4321);
  EXPECT_EQ(OpenDialog(), nullptr);

  auto logout = options.Logout();
  EXPECT_FALSE(engine::SecureStore::Get("QuenbyPass"));
  Acknowledge("Desync", "Desynchronization has occurred");
  Await(logout);
  EXPECT_EQ(reloads, 2);
  LoginOrFail();
  EXPECT_FALSE(Await(Credential::GetCredentialsTask()).Authenticated);
  EXPECT_EQ(engine::Prefs::GetString("QuenbyLogin"), "moderator") << "the login stays for the next time";
  ExpectNoDialogs();
}

}  // namespace
}  // namespace golf

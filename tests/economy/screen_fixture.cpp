#include "tests/economy/screen_fixture.h"

#include <unistd.h>

#include <fstream>

#include "engine/input/input.h"
#include "engine/core/application.h"
#include "engine/core/prefs.h"
#include "engine/core/secure_store.h"
#include "engine/core/settings.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_popup.h"
#include "model/profile.h"
#include "online/backend.h"
#include "online/backend_settings.h"
#include "online/credential.h"
#include "online/prefs_cache.h"
#include "online/signing_date_time.h"
#include "service/service.h"

namespace golf::testing {

TempDir::TempDir() {
  char pattern[] = "/tmp/golf-screens-XXXXXX";
  path = ::mkdtemp(pattern);
}
TempDir::~TempDir() { std::filesystem::remove_all(path); }

ScreenTest::ScreenTest(std::int64_t startTime) {
  clock = std::make_shared<golf::service::ManualClock>(startTime);
  golf::service::ServiceOptions options;
  options.dataDir = temp.path / "service";
  options.clock = clock;
  std::filesystem::create_directories(options.dataDir / "files");
  std::ofstream(options.dataDir / "files" / "catalogue.json") << R"({"Balls":["Speed","Heavy"]})";
  service = std::make_unique<golf::service::Service>(options);
  service->Start();
  const auto settingsFile = temp.path / "client-settings.json";
  std::ofstream(settingsFile) << service->ClientSettingsJson();
  engine::Settings::LoadFile(settingsFile.string(), engine::Settings::SchemaFile());

  // Analytics logs of the services go to the test's own data folder.
  engine::Application::SetPersistentDataPath((temp.path / "data").string());
  engine::Prefs::Use(engine::CreateMemoryPrefs());
  engine::SecureStore::Use(engine::CreateMemorySecureStore());
  BackendSettings::Reset();
  Credential::ResetState();
  PrefsCache::Instance().ClearAllUsed();
  SigningDateTime::SetCorrection(std::chrono::milliseconds(0));
  SigningDateTime::SetDeviceClock(
      [this] { return std::chrono::time_point_cast<std::chrono::milliseconds>(clock->Now()); });
  Profile::Instance().SetID("");

  engine::Screen::SetResolution(1280, 720);
  canvasObject = engine::GameObject::Create("Canvas");
  canvas = canvasObject->AddComponent<engine::Canvas>();
  auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  canvasObject->AddComponent<engine::GraphicRaycaster>();
  engine::UIPopup::SetPopupCanvas(&canvasObject->transform());
}

ScreenTest::~ScreenTest() {
  SigningDateTime::SetDeviceClock(nullptr);
  BackendSettings::Reset();
  Credential::ResetState();
  PrefsCache::Instance().ClearAllUsed();
  engine::Settings::Clear();
}

BackendDelegates ScreenTest::Callbacks() {
  return BackendDelegates([](std::string) -> engine::Task<bool> { co_return true; },
                          [this](std::string m) -> engine::Task<void> {
                            messages.push_back(m);
                            co_return;
                          },
                          [this](std::optional<std::string> m) -> engine::Task<void> {
                            errors.push_back(m.value_or("desync"));
                            co_return;
                          },
                          [this](std::string m, std::string) -> engine::Task<void> {
                            errors.push_back(m);
                            co_return;
                          },
                          [this](std::string m) -> engine::Task<void> {
                            messages.push_back(m);
                            co_return;
                          });
}

void ScreenTest::LoginOrFail() {
  ASSERT_TRUE(Await(Backend::Login(Callbacks())));
  ASSERT_TRUE(errors.empty()) << errors.front();
}

void ScreenTest::Tap(engine::GameObject& target) {
  engine::Canvas::ForceUpdateCanvases();
  auto* rect = target.GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr) << target.name << " has no rectangle";
  const engine::Vector2 point = rect->worldRect().center();
  engine::Input::InjectPointerPosition(point);
  runner.Frame();
  engine::Input::InjectMouseButton(0, true);
  runner.Frame();
  engine::Input::InjectMouseButton(0, false);
  runner.Frame();
}

void ScreenTest::ExpectNoDialogs() const {
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace golf::testing

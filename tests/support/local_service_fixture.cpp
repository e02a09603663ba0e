/*
 * Starts a service inside the test process and puts the client's process-wide state into that of a
 * fresh install. The catalogue is written before the service starts, and the client's settings
 * come from the running service. The destructor then resets much of that global state, so that
 * little carries over to the next test.
 */
#include "tests/support/local_service_fixture.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/application.h"
#include "engine/core/prefs.h"
#include "engine/core/secure_store.h"
#include "engine/core/settings.h"
#include "model/profile.h"
#include "online/backend_settings.h"
#include "online/credential.h"
#include "online/prefs_cache.h"
#include "online/signing_date_time.h"
#include "service/service.h"

namespace golf::testing {

TempDir::TempDir() {
  char pattern[] = "/tmp/golf-local-service-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
  path = ::mkdtemp(pattern);
}
TempDir::~TempDir() { std::filesystem::remove_all(path); }

LocalServiceTest::LocalServiceTest(LocalServiceOptions options) : awaitFrames(options.awaitFrames) {
  clock = std::make_shared<golf::service::ManualClock>(options.startTime);
  golf::service::ServiceOptions serviceOptions;
  serviceOptions.dataDir = dataDir;
  serviceOptions.clock = clock;
  serviceOptions.databaseUrl = options.databaseUrl;
  if (options.catalogue) {
    std::filesystem::create_directories(dataDir / "files");
    std::ofstream(dataDir / "files" / "catalogue.json") << *options.catalogue;
  }
  service = std::make_unique<golf::service::Service>(serviceOptions);
  service->Start();

  // What the service prints for its clients must load as a settings file of the game.
  const auto settingsFile = temp.path / "client-settings.json";
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // LoadFile reads it.
  std::ofstream(settingsFile) << service->ClientSettingsJson();
  engine::Settings::LoadFile(settingsFile.string(), engine::Settings::SchemaFile());

  // Logs the client keeps (analytics) go to the test's own data folder.
  engine::Application::SetPersistentDataPath((temp.path / "data").string());
  engine::Prefs::Use(engine::CreateMemoryPrefs());
  engine::SecureStore::Use(engine::CreateMemorySecureStore());
  BackendSettings::Reset();
  Credential::ResetState();
  PrefsCache::Instance().ClearAllUsed();
  SigningDateTime::SetCorrection(std::chrono::milliseconds(0));
  // The callback reads members through this. A deviceOffset of 5000 puts the client's clock five
  // seconds ahead of the service's.
  SigningDateTime::SetDeviceClock(
      [this] { return std::chrono::time_point_cast<std::chrono::milliseconds>(clock->Now()) + deviceOffset; });
  Profile::Instance().SetID("");
}

LocalServiceTest::~LocalServiceTest() {
  // The callback holds this fixture's address, so it must go before the members do.
  SigningDateTime::SetDeviceClock(nullptr);
  SigningDateTime::SetCorrection(std::chrono::milliseconds(0));
  BackendSettings::Reset();
  Credential::ResetState();
  PrefsCache::Instance().ClearAllUsed();
  engine::Settings::Clear();
}

}  // namespace golf::testing

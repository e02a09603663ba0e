#pragma once
// A fresh local game service running in this process (its own data folder, manual clock and
// database) and a client in the state of a fresh install that talks to it over TLS on loopback,
// with the device clock following the service clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/task.h"

namespace golf::service {
class ManualClock;
class Service;
}  // namespace golf::service

namespace golf::testing {

// Removed last, once the service has closed its database.
struct TempDir {
  TempDir();
  ~TempDir();
  std::filesystem::path path;
};

struct LocalServiceOptions {
  std::int64_t startTime = 1700000000;  // the service's clock, unix seconds
  // Served as files/catalogue.json; the route document lists the data files present when served.
  std::optional<std::string> catalogue{};
  int awaitFrames = 3000000;  // how long Await runs frames before it gives up
  std::string databaseUrl{};  // the service's database; empty: SQLite in its data folder
};

class LocalServiceTest : public ::testing::Test {
 protected:
  explicit LocalServiceTest(LocalServiceOptions options = {});
  ~LocalServiceTest() override;

  // Runs frames until the task completes; the service answers from its own threads meanwhile.
  template <class T>
  T Await(engine::Task<T> task) {
    EXPECT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, awaitFrames)) << "the task did not complete";
    if constexpr (std::is_void_v<T>) {
      task.Result();
    } else {
      return task.Result();
    }
  }

  TempDir temp, spareDir;
  const std::filesystem::path dataDir = temp.path / "service";  // the service's data folder
  std::shared_ptr<golf::service::ManualClock> clock;
  std::unique_ptr<golf::service::Service> service;
  std::unique_ptr<golf::service::Service> spare;  // a second service, for tests that need another setup
  // Destroyed before the services, so the client's kept-alive connections are closed when a
  // service stops instead of holding its workers.
  engine::HeadlessRunner runner;
  std::chrono::milliseconds deviceOffset{0};  // the device clock's lead on the service clock
  const int awaitFrames;
};

}  // namespace golf::testing

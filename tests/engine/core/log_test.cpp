/*
 * Checks where log lines go and how the game log file writes them. Lines pass an overall minimum
 * level and then the minimum level of each sink; ScopedLogCapture serves as a sink in memory,
 * while the file test reads its result back from disk.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// Gives one entry per line, without line ends; a file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LogTest, GameLogFileStampsEveryLineWithTheGameTimeAndKeepsDebugLines) {
  // The process id keeps test processes running at the same time out of each other's file.
  const auto file = std::filesystem::temp_directory_path() / ("golf-log-test-" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(file);
  {
    HeadlessRunner runner;
    auto sink = Debug::AddGameLogFile(file.string());
    ASSERT_TRUE(sink);
    Debug::Log("before the first frame");
    runner.Advance(1.5);
    Debug::Write(LogLevel::Debug, "Sound: Tap, volume 1.00");
    Debug::LogWarning("careful");
    // The stamp follows scaled time: 1.5 s so far plus 1.0 s at half speed gives 2.000.
    Time::SetTimeScale(0.5f);
    runner.Advance(1.0);
    Debug::LogError("in slow motion the game time lags");
    Debug::RemoveSink(sink);
  }
  EXPECT_EQ(Lines(file), (std::vector<std::string>{"0.000 [info] before the first frame",
                                                   "1.500 [debug] Sound: Tap, volume 1.00",
                                                   "1.500 [warning] careful",
                                                   "2.000 [error] in slow motion the game time lags"}));
  std::filesystem::remove(file);
  EXPECT_FALSE(Debug::AddGameLogFile("/nonexistent-folder/golf.log")) << "a file that cannot be written is refused";
}

TEST(LogTest, DebugLinesReachOnlySinksThatAskForThem) {
  ScopedLogCapture info;
  ScopedLogCapture debug;
  EXPECT_FALSE(Debug::IsEnabled(LogLevel::Debug)) << "nobody listens: callers skip building the line";
  debug.sink().minimumLevel = LogLevel::Debug;
  EXPECT_TRUE(Debug::IsEnabled(LogLevel::Debug));
  Debug::Write(LogLevel::Debug, "detail");
  Debug::Log("news");
  EXPECT_FALSE(info->Contains("detail"));
  EXPECT_TRUE(info->Contains(LogLevel::Info, "news"));
  EXPECT_TRUE(debug->Contains(LogLevel::Debug, "detail"));
  EXPECT_TRUE(debug->Contains(LogLevel::Info, "news"));

  // The overall filter holds for every sink.
  Debug::SetMinimumLevel(LogLevel::Warning);
  // Even the sink that asks for Debug lines must miss this one, as Info lies below the overall
  // Warning level.
  Debug::Log("hidden");
  // The overall level outlives this test, so it is opened up again for those that follow.
  Debug::SetMinimumLevel(LogLevel::Debug);
  EXPECT_FALSE(debug->Contains("hidden"));
}

}  // namespace

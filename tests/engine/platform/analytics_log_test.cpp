/*
 * Writes analytics entries through the log and checks what lands on disk: one JSON object per
 * line, in call order. It also checks that a failed write shows in the return value while the
 * warning appears only once, and how parameter values turn into text. The failure case relies on
 * the Linux device /dev/full.
 */
#include "engine/platform/analytics_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace {
using engine::AnalyticsLog;

TEST(AnalyticsLogTest, OneJsonLinePerEntry) {
  // The process id keeps test runs that overlap from sharing a directory.
  const auto dir = std::filesystem::temp_directory_path() / ("golf-alog-" + std::to_string(::getpid()));
  {
    // The test never creates "sub", so the log has to make the missing directories itself.
    AnalyticsLog log((dir / "sub" / "analytics.jsonl").string());
    EXPECT_TRUE(log.Write("engine", "event", "match_start", {{"Setting", std::string("GreenPark")}, {"Time", 1.5}}));
    EXPECT_TRUE(log.Write("social", "activate", "app"));
  }
  // The inner scope has destroyed the log by now, so the test does not require entries to be
  // flushed one by one.
  std::ifstream in(dir / "sub" / "analytics.jsonl");
  std::string first, second, none;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_FALSE(std::getline(in, none));
  const auto line = nlohmann::json::parse(first);
  EXPECT_EQ(line["sdk"], "engine");
  EXPECT_EQ(line["name"], "match_start");
  EXPECT_EQ(line["params"]["Setting"], "GreenPark");
  EXPECT_EQ(line["params"]["Time"], 1.5);
  EXPECT_EQ(nlohmann::json::parse(second)["kind"], "activate");
  std::filesystem::remove_all(dir);
}

TEST(AnalyticsLogTest, AFullDiskWarnsOnce) {
  engine::ScopedLogCapture capture;
  AnalyticsLog log("/dev/full");
  // /dev/full can be opened but refuses each write, so all three calls return false although just
  // one warning is logged.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(log.Write("engine", "event", "e"));
  EXPECT_EQ(capture->Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(capture->Contains(engine::LogLevel::Warning, "No space left on device"));
}

TEST(AnalyticsLogTest, ValuesAsText) {
  EXPECT_EQ(engine::AnalyticsValueText(std::string("x")), "x");
  EXPECT_EQ(engine::AnalyticsValueText(int64_t{-4}), "-4");
  EXPECT_EQ(engine::AnalyticsValueText(12.5), "12.5");
  EXPECT_EQ(engine::AnalyticsValueText(true), "true");
}

}  // namespace

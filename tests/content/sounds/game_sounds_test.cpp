/*
 * Checks the game's sounds from three sides: a table of items is played and each clip measured,
 * two engines in turn must share one clip, and the item names found in the game's source text must
 * be registered. Playing leaves a request in the audio controller's recorder, and the tests take
 * the clip from the latest one. Each engine needs the sounds registered before anything is played
 * on it.
 */
#include "content/sounds/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/audio/audio_controller.h"
#include "engine/core/engine.h"
#include "tests/content/source_scan.h"

using namespace engine;

namespace {

// Every item the game plays by name, with how long it may plausibly last.
struct Expected {
  const char* name;
  // Both bounds are inclusive.
  float minSeconds, maxSeconds;
  bool loop;
};
const Expected GameItems[] = {
    {"Hit_Soft", 0.05f, 0.4f, false},        {"Hit_Med", 0.05f, 0.4f, false},
    {"Hit_Hard", 0.05f, 0.4f, false},        {"Hit_Bunker", 0.1f, 0.6f, false},
    {"Hit_Snow", 0.1f, 0.6f, false},         {"Impact_Sand", 0.1f, 0.6f, false},
    {"Impact_Snow", 0.1f, 0.6f, false},      {"Impact_Wall", 0.05f, 0.4f, false},
    {"Impact_Floor", 0.05f, 0.4f, false},    {"Ball_Impact_Ground", 0.05f, 0.4f, false},
    {"Hole", 0.2f, 1.5f, false},             {"Out", 0.2f, 1.0f, false},
    {"Start", 0.2f, 1.0f, false},            {"Go", 0.2f, 1.0f, false},
    {"Countdown", 0.05f, 0.5f, false},       {"Countdown_Zero", 0.2f, 1.0f, false},
    {"Tap", 0.02f, 0.2f, false},             {"Window_Whoosh", 0.2f, 0.8f, false},
    {"Window_FreePrizes", 0.2f, 1.0f, false}, {"Player_Connect", 0.05f, 0.5f, false},
    {"Fin_Score", 0.05f, 0.4f, false},       {"Reward_Gold", 0.1f, 0.8f, false},
    {"Reward_Gold_Gain", 0.1f, 0.6f, false}, {"Win1st", 0.8f, 3.0f, false},
    {"Win2-3", 0.6f, 3.0f, false},           {"Loose", 0.6f, 3.0f, false},
    {"MenuMusic", 4.0f, 60.0f, true},
};

TEST(GameSoundsTest, EveryItemTheGamePlaysHasAPlausibleSound) {
  HeadlessRunner runner;
  golf::RegisterGameSounds();
  auto* recorder = AudioController::recorder();
  ASSERT_NE(recorder, nullptr);
  for (const Expected& e : GameItems) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(AudioController::HasItem(e.name));
    AudioController::Play(e.name);
    // The Play just above added its request at the end, so the last one belongs to this item.
    const AudioPlayRequest& played = recorder->requests().back();
    ASSERT_TRUE(played.clip);
    EXPECT_EQ(played.loop, e.loop);
    EXPECT_GE(played.clip->length(), e.minSeconds);
    EXPECT_LE(played.clip->length(), e.maxSeconds);
    // The peak ignores the sign: samples 0.3 and -0.7 give 0.7, which lies within the limits
    // below.
    float peak = 0;
    for (float s : played.clip->samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.2f) << "audible";
    EXPECT_LE(peak, 0.9f) << "headroom for sounds that overlap";
    EXPECT_LT(std::abs(played.clip->samples.front()), 0.02f) << "no click at the start";
    // With both ends under 0.02 in size, the step from the last sample back to the first stays
    // below 0.04.
    EXPECT_LT(std::abs(played.clip->samples.back()), 0.02f) << (e.loop ? "the loop joins without a click" : "no click at the end");
  }
}

TEST(GameSoundsTest, EveryEngineCanRegisterTheSameSounds) {
  // Kept across both runs, so the first clip outlives its engine and a new clip cannot turn up at
  // the same address. Comparing the pointers then shows that it is the same object, not merely an
  // equal one.
  std::shared_ptr<AudioClip> first;
  for (int run = 0; run < 2; ++run) {
    HeadlessRunner runner;
    golf::RegisterGameSounds();
    AudioController::Play("Tap");
    auto clip = AudioController::recorder()->requests().back().clip;
    ASSERT_TRUE(clip);
    if (first) {
      EXPECT_EQ(clip, first) << "synthesised once per process";
    }
    first = clip;
  }
}

// The items the game's code asks for by name: the literals in a call to the audio controller, the
// ball's camera helper or the match's sound cue, up to the end of the statement, and the names
// given to contact-sound triggers. A name kept in a variable first is not seen here; the list
// above covers those.
std::set<std::string> ItemsNamedInCode() {
  // The opening bracket is part of the text searched for, so the entry for Play does not match
  // PlayMusic, which has its own.
  const std::string calls[] = {"AudioController::Play(", "AudioController::PlayMusic(", "PlayAtMainCamera(", "SoundCue(",
                               "clipName = "};
  std::set<std::string> names;
  for (const auto& file : golf::testing::GameSources()) {
    for (const std::string& call : calls) {
      for (size_t at = file.text.find(call); at != std::string::npos; at = file.text.find(call, at + 1)) {
        // Without a semicolon `end` is npos and the rest of the file is taken. A statement can
        // give several names: `AudioController::Play(hard ? "Hit_Hard" : "Hit_Soft");` gives both.
        size_t end = file.text.find(';', at);
        for (auto& literal : golf::testing::StringLiterals(file.text.substr(at, end - at))) {
          names.insert(std::move(literal));
        }
      }
    }
  }
  return names;
}

TEST(GameSoundsTest, EverySoundTheCodeNamesIsSynthesised) {
  HeadlessRunner runner;
  golf::RegisterGameSounds();
  auto named = ItemsNamedInCode();
  // Guards against a scan that finds nothing, with which the loop below would pass without
  // checking a single name.
  EXPECT_TRUE(named.contains("Hit_Soft")) << "the scan finds the shot sounds of the ball";
  for (const auto& name : named) EXPECT_TRUE(AudioController::HasItem(name)) << name;
}

}  // namespace

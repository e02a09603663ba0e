#include <gtest/gtest.h>

#include "engine/audio/audio_controller.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

TEST(AudioControllerTest, RecordsNamedSoundsWithPlaceAndVolume) {
  HeadlessRunner runner;
  auto* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({1, 0, 2});
  AudioController::RegisterItem({"Hit_Soft", {}, 0.5f, false});
  AudioController::Play("Tap");
  AudioController::Play("Hit_Soft", Vector3(3, 4, 5), 0.8f);
  AudioController::Play("Hole", ball->transform());
  auto* rec = AudioController::recorder();
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->playedItems(), (std::vector<std::string>{"Tap", "Hit_Soft", "Hole"}));
  const auto& r = rec->requests();
  EXPECT_FALSE(r[0].position.has_value());
  EXPECT_FLOAT_EQ(r[1].volume, 0.4f) << "the item's own volume scales the call's";
  EXPECT_EQ(*r[1].position, Vector3(3, 4, 5));
  EXPECT_EQ(r[2].attachedTo, ball->GetInstanceID());
  EXPECT_EQ(*r[2].position, Vector3(1, 0, 2));
}

TEST(AudioControllerTest, MusicFadesInAndOutOverUnscaledTime) {
  HeadlessRunner runner;
  AudioController::PlayMusic("MenuMusic", 1.0f, 1.0f);
  EXPECT_EQ(AudioController::currentMusic(), "MenuMusic");
  EXPECT_FLOAT_EQ(AudioController::musicVolume(), 0.0f);
  runner.Advance(0.5);
  EXPECT_NEAR(AudioController::musicVolume(), 0.5f, 0.02f);
  runner.Advance(0.6);
  EXPECT_FLOAT_EQ(AudioController::musicVolume(), 1.0f);

  auto* rec = AudioController::recorder();
  int voice = 1;  // the first voice of this engine's recorder
  EXPECT_TRUE(rec->requests().front().music);
  AudioController::StopMusic(0.4f);
  EXPECT_EQ(AudioController::currentMusic(), "");
  runner.Advance(0.2);
  EXPECT_NEAR(rec->VolumeOf(voice), 0.5f, 0.05f);
  EXPECT_TRUE(rec->IsPlaying(voice));
  runner.Advance(0.3);
  EXPECT_FALSE(rec->IsPlaying(voice));

  // A new track cross-fades: the old one keeps sounding while it fades.
  AudioController::PlayMusic("A", 1.0f, 0.0f);
  AudioController::PlayMusic("B", 1.0f, 1.0f);
  EXPECT_EQ(AudioController::currentMusic(), "B");
  EXPECT_TRUE(rec->IsPlaying(2));
  runner.Advance(1.1);
  EXPECT_FALSE(rec->IsPlaying(2));
  EXPECT_TRUE(rec->IsPlaying(3));
}

/*
 * Exercises the static AudioController against two kinds of backend. Most tests use the recorder
 * that a headless engine starts with, which logs requests and tracks how long voices sound; the
 * last one installs a stub device. Each test creates its HeadlessRunner before it touches the
 * controller, and fades and sound lengths move on only as that runner advances.
 */
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <thread>

#include "engine/audio/audio_controller.h"
#include "engine/audio/audio_item_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

using namespace engine;

TEST(AudioControllerTest, RecordsNamedSoundsWithPlaceAndVolume) {
  HeadlessRunner runner;
  auto* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({1, 0, 2});
  // Only this sound is registered. The other two have no item behind them and must be recorded all
  // the same.
  AudioController::RegisterItem({"Hit_Soft", {}, 0.5f, false});
  AudioController::Play("Tap");
  AudioController::Play("Hit_Soft", Vector3(3, 4, 5), 0.8f);
  AudioController::Play("Hole", ball->transform());
  auto* rec = AudioController::recorder();
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->playedItems(), (std::vector<std::string>{"Tap", "Hit_Soft", "Hole"}));
  const auto& r = rec->requests();
  EXPECT_FALSE(r[0].position.has_value());
  // 0.5 from the item times 0.8 from the call.
  EXPECT_FLOAT_EQ(r[1].volume, 0.4f) << "the item's own volume scales the call's";
  EXPECT_EQ(*r[1].position, Vector3(3, 4, 5));
  // A sound played on a transform records both the object it follows and the object's position.
  EXPECT_EQ(r[2].attachedTo, ball->GetInstanceID());
  EXPECT_EQ(*r[2].position, Vector3(1, 0, 2));
}

TEST(AudioControllerTest, MusicFadesInAndOutOverUnscaledTime) {
  HeadlessRunner runner;
  AudioController::PlayMusic("MenuMusic", 1.0f, 1.0f);
  EXPECT_EQ(AudioController::currentMusic(), "MenuMusic");
  EXPECT_FLOAT_EQ(AudioController::musicVolume(), 0.0f);
  runner.Advance(0.5);
  // The tolerance leaves room for about one frame of a one-second fade.
  EXPECT_NEAR(AudioController::musicVolume(), 0.5f, 0.02f);
  runner.Advance(0.6);
  EXPECT_FLOAT_EQ(AudioController::musicVolume(), 1.0f);

  auto* rec = AudioController::recorder();
  int voice = 1;  // the first voice of this engine's recorder
  EXPECT_TRUE(rec->requests().front().music);
  AudioController::StopMusic(0.4f);
  // The name is cleared at once, while the voice itself plays on through its 0.4 s fade: half
  // volume after 0.2 s, ended after 0.5 s.
  EXPECT_EQ(AudioController::currentMusic(), "");
  runner.Advance(0.2);
  EXPECT_NEAR(rec->VolumeOf(voice), 0.5f, 0.05f);
  EXPECT_TRUE(rec->IsPlaying(voice));
  runner.Advance(0.3);
  EXPECT_FALSE(rec->IsPlaying(voice));

  // A new track cross-fades: the old one keeps sounding while it fades.
  AudioController::PlayMusic("A", 1.0f, 0.0f);
  // MenuMusic was voice 1, so A is voice 2 and B is voice 3. A fades out during the second in
  // which B fades in.
  AudioController::PlayMusic("B", 1.0f, 1.0f);
  EXPECT_EQ(AudioController::currentMusic(), "B");
  EXPECT_TRUE(rec->IsPlaying(2));
  runner.Advance(1.1);
  EXPECT_FALSE(rec->IsPlaying(2));
  EXPECT_TRUE(rec->IsPlaying(3));
}

TEST(AudioControllerTest, ASourceBuildsItsItemOnTheFirstPlayOnceForEveryEngine) {
  int builds = 0;
  // The source is made outside the loop, so both engines register the same object and the second
  // one finds the item already built.
  auto source = std::make_shared<AudioItemSource>("Beep", [&builds] {
    ++builds;
    auto clip = std::make_shared<AudioClip>();
    // A tenth of a second of sound: still playing right after the call, over once 0.15 s have
    // passed.
    clip->samples.assign(AudioClip::SampleRate / 10, 0.1f);
    return AudioItem{"made", {clip}, 0.5f, false};
  });
  for (int run = 0; run < 2; ++run) {
    HeadlessRunner runner;
    AudioController::RegisterItem(source);
    EXPECT_TRUE(AudioController::HasItem("Beep"));
    // 0 in the first round and 1 in the second, where the count is left from the round before.
    EXPECT_EQ(builds, run) << "registering builds nothing";
    int voice = AudioController::Play("Beep");
    EXPECT_EQ(builds, 1) << "built once per process";
    const AudioPlayRequest& played = AudioController::recorder()->requests().back();
    ASSERT_TRUE(played.clip);
    EXPECT_FLOAT_EQ(played.volume, 0.5f);
    EXPECT_TRUE(AudioController::recorder()->IsPlaying(voice)) << "the recorder knows how long the sound lasts";
    runner.Advance(0.15);
    EXPECT_FALSE(AudioController::recorder()->IsPlaying(voice));
  }
  EXPECT_EQ(source->item().name, "Beep") << "the item keeps the name it was registered under";
}

TEST(AudioControllerTest, EveryPlayIsADebugLine) {
  HeadlessRunner runner;
  ScopedLogCapture log;
  // Lowered so that the capture keeps debug lines as well.
  log.sink().minimumLevel = LogLevel::Debug;
  auto clip = std::make_shared<AudioClip>();
  // Silent samples still count as sound data, so this line lacks the remark that the two
  // unregistered names get.
  clip->samples.assign(100, 0.0f);
  AudioController::RegisterItem({"Hit_Soft", {clip}, 0.5f, false});
  AudioController::Play("Hit_Soft", Vector3(1, 2, 3), 0.8f);
  AudioController::Play("Tap");
  AudioController::PlayMusic("MenuMusic", 0.6f);
  std::vector<std::string> lines;
  for (const auto& e : log->Entries()) {
    if (e.level == LogLevel::Debug) lines.push_back(e.message);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Sound: Hit_Soft, volume 0.40, at (1.00, 2.00, 3.00)",
                                             "Sound: Tap, volume 1.00, no sound data",
                                             "Music: MenuMusic, volume 0.60, looped, no sound data"}));
}

namespace {
// A sound device that keeps what it was asked to play.
class DeviceStub : public AudioBackend {
 public:
  std::vector<AudioPlayRequest> played;
  // The latest volume of each voice, first taken from the request and then from the fades.
  std::map<int, float> volumes;
  int Play(const AudioPlayRequest& r) override {
    played.push_back(r);
    volumes[next] = r.volume;
    return next++;
  }
  void SetVolume(int voice, float volume) override {
    // Ids that were never handed out are ignored, so a stray call cannot add an entry.
    if (volumes.contains(voice)) volumes[voice] = volume;
  }
  void Stop(int) override {}
  bool IsPlaying(int) const override { return true; }

 private:
  // Ids start at 1, so the music below is found under volumes[1].
  int next = 1;
};
}  // namespace

TEST(AudioControllerTest, OnADeviceMusicIsSynthesisedOffTheMainThreadAndStartsInItsFade) {
  HeadlessRunner runner;
  auto device = std::make_unique<DeviceStub>();
  // Taken before the move. The controller then owns the stub, but the object stays where it is, so
  // the reference remains good while that backend is installed.
  DeviceStub& played = *device;
  AudioController::SetBackend(std::move(device));
  std::promise<void> release;
  // A shared future can be copied into the builder, which a plain future cannot. It holds the
  // synthesis back until the test releases it.
  std::shared_future<void> released = release.get_future().share();
  auto music = std::make_shared<AudioItemSource>("Theme", [released] {
    released.wait();
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(AudioClip::SampleRate, 0.1f);
    return AudioItem{"Theme", {clip}, 1.0f, true};
  });
  AudioController::RegisterItem(music);

  AudioController::PlayMusic("Theme", 0.5f, 1.0f);
  EXPECT_EQ(AudioController::currentMusic(), "Theme") << "the main thread did not wait";
  // The fade runs on during the wait, although no voice exists yet.
  runner.Advance(0.5);
  EXPECT_TRUE(played.played.empty()) << "nothing sounds before the synthesis is done";

  release.set_value();
  while (!music->built()) std::this_thread::yield();
  // The finished clip is picked up on the main thread, so one frame has to run before the voice
  // starts.
  runner.Frame();
  ASSERT_EQ(played.played.size(), 1u);
  EXPECT_TRUE(played.played[0].music);
  EXPECT_TRUE(played.played[0].loop);
  ASSERT_TRUE(played.played[0].clip);
  // 0.5 s plus one frame is about 0.52 of the one-second fade, so the voice starts near 0.26
  // instead of 0.
  EXPECT_NEAR(played.volumes[1], 0.5f * 0.52f, 0.02f) << "it joins its fade-in where the fade has got to";
  runner.Advance(0.6);
  EXPECT_FLOAT_EQ(played.volumes[1], 0.5f);
}

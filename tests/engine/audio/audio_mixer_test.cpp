/*
 * Tests AudioMixer without a sound device, by queueing clips and reading back the 16-bit stereo
 * frames it produces. Time exists only as mixed frames: a voice ages, glides or ends when Mix is
 * called, so each expected value can be worked out from a frame number.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {

// A flat clip makes each output frame simply value × volume × 32767, so any change heard comes
// from the mixer.
std::shared_ptr<AudioClip> Constant(float value, size_t frames) {
  auto clip = std::make_shared<AudioClip>();
  clip->samples.assign(frames, value);
  return clip;
}

AudioPlayRequest Request(std::shared_ptr<AudioClip> clip, float volume = 1.0f, bool loop = false, bool music = false) {
  AudioPlayRequest r;
  r.item = "Test";
  r.clip = std::move(clip);
  r.volume = volume;
  r.loop = loop;
  r.music = music;
  return r;
}

// Left channel of `frames` mixed frames; the right one is checked to match.
std::vector<int> Mix(AudioMixer& mixer, int frames) {
  // Filled with a non-zero value, so that frames the mixer fails to write do not pass for silence.
  std::vector<int16_t> out(static_cast<size_t>(frames) * AudioMixer::Channels, 12345);
  mixer.Mix(out.data(), frames);
  std::vector<int> left;
  for (int i = 0; i < frames; ++i) {
    EXPECT_EQ(out[static_cast<size_t>(i) * 2], out[static_cast<size_t>(i) * 2 + 1]) << "frame " << i;
    left.push_back(out[static_cast<size_t>(i) * 2]);
  }
  return left;
}

TEST(AudioMixerTest, PlaysAClipAtItsVolumeForItsLengthThenSilence) {
  struct Case {
    float volume;
    // 0.5 × 32767 is about 16384 at full volume.
    int expected;
  } cases[] = {{1.0f, 16384}, {0.5f, 8192}, {0.0f, 0}, {3.0f, 16384} /* clamped to full */};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    AudioMixer mixer;
    int voice = mixer.Play(Request(Constant(0.5f, 100), c.volume));
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // Fifty frames more than the clip holds, to see the silence behind it.
    auto out = Mix(mixer, 150);
    for (int i = 0; i < 100; ++i) ASSERT_NEAR(out[static_cast<size_t>(i)], c.expected, 1) << "frame " << i;
    for (int i = 100; i < 150; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], 0) << "frame " << i;
    EXPECT_FALSE(mixer.IsPlaying(voice));
  }
}

TEST(AudioMixerTest, VoicesAddUpAndTheSumIsClippedNotWrapped) {
  AudioMixer mixer;
  mixer.Play(Request(Constant(0.25f, 10)));
  mixer.Play(Request(Constant(0.25f, 20)));
  mixer.Play(Request(Constant(-0.2f, 5)));
  // The clips end at different frames: 0.25 + 0.25 − 0.2 = 0.3 up to frame 4, then 0.5 up to frame
  // 9, then 0.25 alone.
  auto out = Mix(mixer, 20);
  EXPECT_NEAR(out[0], 0.3 * 32767, 1);
  EXPECT_NEAR(out[7], 0.5 * 32767, 1);
  EXPECT_NEAR(out[15], 0.25 * 32767, 1);

  for (float level : {0.6f, -0.6f}) {
    AudioMixer loud;
    // Three times 0.6 is 1.8, which would change sign if it were cut down to 16 bits unclipped.
    // The limits are symmetric, so the lowest value is −32767.
    for (int i = 0; i < 3; ++i) loud.Play(Request(Constant(level, 4)));
    EXPECT_EQ(Mix(loud, 1)[0], level > 0 ? 32767 : -32767);
  }
}

TEST(AudioMixerTest, VolumeChangesAndStopsGlideInsteadOfClicking) {
  AudioMixer mixer;
  int voice = mixer.Play(Request(Constant(1.0f, 44100), 1.0f, true));
  // A step of 128 is about 1/256 of full scale per frame, so the way from 1.0 to 0.25 takes about
  // 192 frames and fits into the 400 mixed.
  mixer.SetVolume(voice, 0.25f);
  auto out = Mix(mixer, 400);
  EXPECT_EQ(out[0], 32767 - 128) << "the first frame already moves one step";
  // One step of 128 plus 1 for rounding.
  for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(std::abs(out[i] - out[i - 1]), 129) << "frame " << i;
  EXPECT_NEAR(out.back(), 0.25 * 32767, 1) << "the glide ends at the new volume";

  mixer.Stop(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice)) << "stopped at once for the game";
  // From 0.25 the same step reaches silence in about 64 frames, well before frame 100.
  out = Mix(mixer, 400);
  EXPECT_GT(out[0], 0) << "still fading out";
  for (size_t i = 100; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "frame " << i;
  mixer.SetVolume(voice, 1.0f);  // a stopped voice cannot be turned back up
  EXPECT_EQ(Mix(mixer, 10), std::vector<int>(10, 0));
}

TEST(AudioMixerTest, LoopsWrapUntilStopped) {
  auto ramp = std::make_shared<AudioClip>();
  for (int i = 0; i < 10; ++i) ramp->samples.push_back(0.05f * static_cast<float>(i));
  AudioMixer mixer;
  int voice = mixer.Play(Request(ramp, 1.0f, true));
  // Three and a half rounds of the ten-sample ramp. Sample i must equal ramp value i % 10, with no
  // gap or repeat at the seam.
  auto out = Mix(mixer, 35);
  for (int i = 0; i < 35; ++i) ASSERT_NEAR(out[static_cast<size_t>(i)], 0.05 * (i % 10) * 32767, 1) << "frame " << i;
  EXPECT_TRUE(mixer.IsPlaying(voice));
}

TEST(AudioMixerTest, RequestsWithoutSoundGetIdsThatNeverPlay) {
  AudioMixer mixer;
  int a = mixer.Play(Request(nullptr));
  // A clip without samples is treated like no clip at all.
  int b = mixer.Play(Request(std::make_shared<AudioClip>()));
  EXPECT_NE(a, b);
  EXPECT_FALSE(mixer.IsPlaying(a));
  EXPECT_FALSE(mixer.IsPlaying(b));
  mixer.Stop(a);
  mixer.SetVolume(12345, 0.5f);  // unknown ids are ignored
  EXPECT_EQ(Mix(mixer, 8), std::vector<int>(8, 0));
}

TEST(AudioMixerTest, AFullMixerGivesUpItsOldestEffectButNeverTheMusic) {
  AudioMixer mixer;
  int music = mixer.Play(Request(Constant(0.01f, 1000), 1.0f, true, true));
  std::vector<int> effects;
  // Together with the music this is one voice too many, so exactly one has to go. The music is the
  // oldest of all and is passed over.
  for (int i = 0; i < AudioMixer::MaxVoices; ++i) effects.push_back(mixer.Play(Request(Constant(0.01f, 1000))));
  EXPECT_TRUE(mixer.IsPlaying(music));
  EXPECT_FALSE(mixer.IsPlaying(effects[0])) << "the oldest effect made room";
  EXPECT_TRUE(mixer.IsPlaying(effects[1]));
  EXPECT_TRUE(mixer.IsPlaying(effects.back()));

  // Finished voices free their places without stealing.
  Mix(mixer, 1000);
  // The 1000 frames mixed above ended the remaining effects, while the looping music went on.
  int late = mixer.Play(Request(Constant(0.01f, 1000)));
  EXPECT_TRUE(mixer.IsPlaying(music));
  EXPECT_TRUE(mixer.IsPlaying(late));
}

}  // namespace

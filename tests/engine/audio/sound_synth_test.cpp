/*
 * Builds short clips with SoundSynth and measures the samples, since a waveform cannot usefully be
 * compared value by value. Helpers turn samples into a pitch, a roughness or a peak level. Each
 * test chains tone, noise or arpeggio calls on a synth, finishes with Build and checks the clip
 * against figures worked out from the parameters.
 */
#include "engine/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A float, so that seconds times Rate gives a sample position without casts on each use.
constexpr float Rate = AudioClip::SampleRate;

// Upward zero crossings in [from, to) seconds: about the frequency times the window.
int Crossings(const std::vector<float>& s, float from, float to) {
  int count = 0;
  // Starts one sample late because each step looks back at s[i - 1], which would lie before the
  // clip for from = 0.
  for (auto i = static_cast<size_t>(from * Rate) + 1; i < static_cast<size_t>(to * Rate); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++count;
  }
  return count;
}

// Average jump between neighbouring samples: large for bright noise, small for dark. It also grows
// with loudness, so compare only clips with equal peaks.
float MeanStep(const std::vector<float>& s) {
  double sum = 0;
  for (size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
  return static_cast<float>(sum / static_cast<double>(s.size()));
}

TEST(SoundSynthTest, ClipsHaveTheirLengthPeakAndQuietEnds) {
  // No decay and full sustain keep the tone at its amplitude, so the peak can be predicted; the
  // short attack and release bring both ends to silence.
  Envelope held{.attack = 0.01f, .decay = 0, .sustain = 1, .release = 0.02f};
  struct Case {
    const char* what;
    SoundSynth synth;
    float length;
    float peak;
  } cases[] = {
      {"held sine", SoundSynth().Tone({.duration = 0.25f, .amplitude = 0.8f, .envelope = held}), 0.25f, 0.8f},
      {"late square", SoundSynth().Tone({.start = 0.5f, .duration = 0.1f, .amplitude = 0.3f, .wave = Waveform::Square,
                                         .envelope = held}),
       0.6f, 0.3f},
      {"chord stays level", SoundSynth().Chord({.duration = 0.5f, .amplitude = 0.9f, .envelope = held}, {220, 277, 330}),
       0.5f, -0.9f},
      {"normalized noise", SoundSynth().Noise({.duration = 0.2f, .brightness = 0.2f, .envelope = {}}).Normalize(0.6f), 0.2f, 0.6f},
      {"extended", SoundSynth().Tone({.duration = 0.1f, .envelope = {}}).Extend(2.0f), 2.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto clip = c.synth.Build(c.what);
    EXPECT_EQ(clip->name, c.what);
    // The length counts from the start of the clip, not of the tone: the late square starts at 0.5
    // s, lasts 0.1 s and gives 0.6 s.
    EXPECT_NEAR(static_cast<float>(clip->samples.size()), c.length * Rate, 1.0f);
    EXPECT_NEAR(clip->length(), c.length, 1e-4f);
    // A negative peak is an upper bound only.
    if (c.peak > 0) {
      EXPECT_NEAR(c.synth.Peak(), c.peak, 0.01f);
    } else {
      // For the chord this means that three notes together stay within the amplitude of 0.9 given
      // for one.
      EXPECT_LE(c.synth.Peak(), -c.peak);
    }
    EXPECT_LT(std::abs(clip->samples.front()), 0.01f) << "starts without a click";
    EXPECT_LT(std::abs(clip->samples.back()), 0.01f) << "ends without a click";
  }
}

TEST(SoundSynthTest, TonesAndGlidesHaveTheirPitch) {
  Envelope held{.attack = 0.001f, .decay = 0, .sustain = 1, .release = 0.001f};
  auto steady = SoundSynth().Tone({.duration = 1.0f, .frequency = 441, .envelope = held}).Build("a");
  // Over one second the number of crossings is the frequency itself; 2 allows for the ends.
  EXPECT_NEAR(Crossings(steady->samples, 0, 1), 441, 2);
  // The pitch follows 200 × 4^t, so half way it is 400 Hz and not the linear 500. The windows last
  // 0.1 s, so 40 crossings mean 400 Hz, and the first gives 21 because the pitch is already
  // rising.
  auto glide = SoundSynth().Tone({.duration = 1.0f, .frequency = 200, .endFrequency = 800, .envelope = held}).Build("b");
  EXPECT_NEAR(Crossings(glide->samples, 0.0f, 0.1f), 21, 2) << "about 200 Hz at the start";
  EXPECT_NEAR(Crossings(glide->samples, 0.45f, 0.55f), 40, 2) << "exponential: 400 Hz half way";
  EXPECT_NEAR(Crossings(glide->samples, 0.9f, 1.0f), 76, 2) << "about 800 Hz at the end";
  // Note numbers are MIDI: 69 is 440 Hz, twelve more double it, and 60 is nine semitones lower,
  // 440 × 2^(−9/12) = 261.63.
  EXPECT_NEAR(SoundSynth::NoteFrequency(69), 440.0f, 1e-3f);
  EXPECT_NEAR(SoundSynth::NoteFrequency(81), 880.0f, 1e-2f);
  EXPECT_NEAR(SoundSynth::NoteFrequency(60), 261.63f, 1e-2f);
}

TEST(SoundSynthTest, DecayFallsTowardsSustain) {
  Envelope pluck{.attack = 0.0f, .decay = 0.05f, .sustain = 0.25f, .release = 0.0f};
  // A square wave is at full swing at each sample, so the absolute value reads the envelope
  // directly.
  auto clip = SoundSynth().Tone({.duration = 1.0f, .frequency = 100, .wave = Waveform::Square, .envelope = pluck}).Build("p");
  EXPECT_NEAR(std::abs(clip->samples[0]), 1.0f, 1e-3f);
  // Decay is a time constant: after 0.05 s the distance to sustain has shrunk from 0.75 to 0.75 /
  // e, which gives about 0.53. At 0.9 s nothing of it is left to measure.
  EXPECT_NEAR(std::abs(clip->samples[static_cast<size_t>(0.05f * Rate)]), 0.25f + 0.75f / std::exp(1.0f), 0.01f);
  EXPECT_NEAR(std::abs(clip->samples[static_cast<size_t>(0.9f * Rate)]), 0.25f, 0.01f);
}

TEST(SoundSynthTest, NoiseRepeatsPerSeedAndBrightnessSetsItsColour) {
  SynthNoise burst{.duration = 0.3f, .brightness = 1.0f, .envelope = {}};
  auto a = SoundSynth(5).Noise(burst).Build("a");
  auto b = SoundSynth(5).Noise(burst).Build("b");
  auto c = SoundSynth(6).Noise(burst).Build("c");
  EXPECT_EQ(a->samples, b->samples);
  EXPECT_NE(a->samples, c->samples);
  for (float s : a->samples) ASSERT_LE(std::abs(s), 1.0f);

  burst.brightness = 0.05f;
  // Both clips are brought to the same peak, so the comparison below is about speed of change and
  // not loudness.
  auto dark = SoundSynth(5).Noise(burst).Normalize(1).Build("dark");
  auto bright = SoundSynth(5).Noise({.duration = 0.3f, .envelope = {}}).Normalize(1).Build("bright");
  EXPECT_LT(MeanStep(dark->samples) * 4, MeanStep(bright->samples)) << "dark noise changes slowly";
}

TEST(SoundSynthTest, ArpeggioNotesStartOneStepApart) {
  // The frequency here is replaced by those in the list; the rest of the note is shared.
  SynthTone note{.duration = 0.05f, .frequency = 1000, .amplitude = 0.5f, .envelope = {}};
  auto clip = SoundSynth().Arpeggio(note, 0.1f, {500, 1000, 1500}).Build("arp");
  // The third note starts at 0.2 s and lasts 0.05 s.
  EXPECT_NEAR(clip->length(), 0.25f, 1e-3f);
  // Highest absolute sample in the window. There is no bounds check, so the window must end within
  // the clip.
  auto level = [&](float from, float to) {
    float peak = 0;
    for (auto i = static_cast<size_t>(from * Rate); i < static_cast<size_t>(to * Rate); ++i) {
      peak = std::max(peak, std::abs(clip->samples[i]));
    }
    return peak;
  };
  for (float at : {0.0f, 0.1f, 0.2f}) {
    SCOPED_TRACE(at);
    EXPECT_GT(level(at, at + 0.05f), 0.4f);
    // Nothing follows the last note. The clip ends with it at 0.25 s, and the gap window would
    // read past the samples.
    if (at < 0.2f) {
      EXPECT_EQ(level(at + 0.051f, at + 0.099f), 0.0f) << "silent between notes";
    }
  }
}

}  // namespace

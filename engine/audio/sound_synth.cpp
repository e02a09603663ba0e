/*
 * Adds tones and noise into one growing sample buffer and copies it out as a clip. Each sound
 * first gets its range from Span, then adds to whatever is there, so sounds may overlap in time.
 * Chord and Arpeggio are repeated calls of Tone. Noise draws on a generator state shared by all
 * calls, so the order of Noise calls affects the samples.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float Rate = static_cast<float>(AudioClip::SampleRate);

// Attack and decay shape the start and the release scales the result, so the end reaches zero from
// any level. With a release of 0.1 seconds, the level is halved 0.05 seconds before the end.
float Level(const Envelope& e, float t, float duration) {
  float level = 1.0f;
  if (e.attack > 0 && t < e.attack) {
    level = t / e.attack;
  } else if (e.decay > 0) {
    level = e.sustain + (1.0f - e.sustain) * std::exp(-(t - e.attack) / e.decay);
  }
  float left = duration - t;
  if (e.release > 0 && left < e.release) level *= std::max(0.0f, left / e.release);
  return level;
}

// Expects a phase in [0, 1), one full cycle. The triangle starts at 1 and reaches -1 at phase 0.5.
float Wave(Waveform wave, float phase) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case Waveform::Triangle:
      return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    case Waveform::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Saw:
      return 2.0f * phase - 1.0f;
  }
  return 0.0f;
}

}  // namespace

// Xorshift can never leave a state of zero, so a zero seed becomes 1.
SoundSynth::SoundSynth(uint32_t seed) : noiseState_(seed == 0 ? 1u : seed) {}

// Only ever grows the buffer, filling with silence. Start 0.5 and duration 0.1 give first sample
// 22050 and count 4410.
std::pair<size_t, size_t> SoundSynth::Span(float start, float duration) {
  auto first = static_cast<size_t>(std::lround(std::max(0.0f, start) * Rate));
  auto count = static_cast<size_t>(std::lround(std::max(0.0f, duration) * Rate));
  if (samples_.size() < first + count) samples_.resize(first + count, 0.0f);
  return {first, count};
}

float SoundSynth::NextNoise() {
  // xorshift32: tiny, fast and the same everywhere.
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return static_cast<float>(noiseState_) / 4294967295.0f * 2.0f - 1.0f;
}

SoundSynth& SoundSynth::Tone(const SynthTone& tone) {
  auto [first, count] = Span(tone.start, tone.duration);
  float endFrequency = tone.endFrequency > 0 ? tone.endFrequency : tone.frequency;
  float ratio = endFrequency / tone.frequency;
  // The phase is summed step by step, so a gliding frequency causes no jumps in the wave.
  double phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / Rate;
    // Equal times give equal pitch steps: from 440 to 880 Hz, the halfway point is about 622 Hz.
    float f = ratio == 1.0f ? tone.frequency : tone.frequency * std::pow(ratio, t / tone.duration);
    samples_[first + i] += tone.amplitude * Level(tone.envelope, t, tone.duration) *
                           Wave(tone.wave, static_cast<float>(phase));
    phase += f / Rate;
    phase -= std::floor(phase);
  }
  return *this;
}

SoundSynth& SoundSynth::Noise(const SynthNoise& noise) {
  auto [first, count] = Span(noise.start, noise.duration);
  float endBrightness = noise.endBrightness > 0 ? noise.endBrightness : noise.brightness;
  float filtered = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / Rate;
    float brightness = std::clamp(noise.brightness + (endBrightness - noise.brightness) * (t / noise.duration),
                                  0.001f, 1.0f);
    // A one-pole low-pass: each sample moves by the fraction `brightness` towards fresh noise, so
    // 1 passes the noise unchanged.
    filtered += brightness * (NextNoise() - filtered);
    samples_[first + i] += noise.amplitude * Level(noise.envelope, t, noise.duration) * filtered;
  }
  return *this;
}

SoundSynth& SoundSynth::Chord(SynthTone tone, std::initializer_list<float> frequencies) {
  if (frequencies.size() == 0) return *this;
  // Three tones get a third each, so their sum stays within the amplitude asked for.
  tone.amplitude /= static_cast<float>(frequencies.size());
  for (float f : frequencies) {
    tone.frequency = f;
    Tone(tone);
  }
  return *this;
}

SoundSynth& SoundSynth::Arpeggio(SynthTone tone, float step, std::initializer_list<float> frequencies) {
  for (float f : frequencies) {
    tone.frequency = f;
    Tone(tone);
    tone.start += step;
  }
  return *this;
}

SoundSynth& SoundSynth::Extend(float seconds) {
  // Only the growth matters here; a clip that is already long enough stays as it is.
  Span(0.0f, seconds);
  return *this;
}

float SoundSynth::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::abs(s));
  return peak;
}

SoundSynth& SoundSynth::Normalize(float peak) {
  float current = Peak();
  // A silent mix is left alone, as there is nothing to divide by.
  if (current > 0.0f) {
    float scale = peak / current;
    for (float& s : samples_) s *= scale;
  }
  return *this;
}

std::shared_ptr<AudioClip> SoundSynth::Build(std::string name) const {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  // A copy, so more sounds can be added and another clip built afterwards.
  clip->samples = samples_;
  return clip;
}

float SoundSynth::NoteFrequency(int midiNote) {
  // Twelve semitones double the frequency: note 81 gives 880 Hz.
  return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

}  // namespace engine

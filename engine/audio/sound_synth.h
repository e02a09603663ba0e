#pragma once
// A small additive synthesiser for the game's sounds: tones with envelopes and glides, filtered
// noise, chords and arpeggios, mixed into one mono clip. The same calls with the same seed give
// the same samples, so sounds never change between runs.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw };

struct Envelope {
  float attack = 0.005f;  // seconds to full level
  float decay = 0.0f;     // time constant of the fall towards `sustain`; 0 holds full level
  float sustain = 0.0f;   // level the decay settles at, 0..1
  float release = 0.01f;  // fade at the end of the note, so it never stops with a click
};

struct SynthTone {
  float start = 0;         // seconds into the clip
  float duration = 0.1f;   // seconds, release included
  float frequency = 440;   // Hz
  float endFrequency = 0;  // Hz reached at the end (an exponential glide); 0 keeps `frequency`
  float amplitude = 1;
  Waveform wave = Waveform::Sine;
  Envelope envelope;
};

struct SynthNoise {
  float start = 0;
  float duration = 0.1f;
  float amplitude = 1;
  float brightness = 1;     // low-pass amount in (0, 1]: 1 is white noise, small values rumble
  float endBrightness = 0;  // brightness reached at the end; 0 keeps `brightness`
  Envelope envelope;
};

class SoundSynth {
 public:
  explicit SoundSynth(uint32_t seed = 1);

  SoundSynth& Tone(const SynthTone& tone);
  SoundSynth& Noise(const SynthNoise& noise);
  // One tone per frequency, all like `tone`; the amplitude is shared out so the chord stays level.
  SoundSynth& Chord(SynthTone tone, std::initializer_list<float> frequencies);
  // One tone per frequency, each `step` seconds after the previous one.
  SoundSynth& Arpeggio(SynthTone tone, float step, std::initializer_list<float> frequencies);
  // Makes the clip at least `seconds` long with trailing silence, so a loop keeps its beat.
  SoundSynth& Extend(float seconds);
  // Scales the mix so its loudest sample is `peak`.
  SoundSynth& Normalize(float peak);

  float length() const { return static_cast<float>(samples_.size()) / AudioClip::SampleRate; }
  float Peak() const;
  std::shared_ptr<AudioClip> Build(std::string name) const;

  // Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz).
  static float NoteFrequency(int midiNote);

 private:
  // Makes room for a sound from `start` lasting `duration`; returns its first sample and length.
  std::pair<size_t, size_t> Span(float start, float duration);
  float NextNoise();

  std::vector<float> samples_;
  uint32_t noiseState_;
};

}  // namespace engine

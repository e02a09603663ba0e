/*
 * Synthesises the game's sounds and its menu music and registers them with the audio controller.
 * Each builder function layers tones and noise in a SoundSynth, scales the mix with Normalize and
 * returns the built clips in an AudioItem. Sources pairs an item name with the lambda that calls
 * its builder, so listing the items makes no sound data yet. RegisterGameSounds keeps that list
 * for the whole process and hands it to whichever engine is current.
 */
#include "content/sounds/game_sounds.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_controller.h"
#include "engine/audio/audio_item_source.h"
#include "engine/audio/sound_synth.h"

namespace golf {
namespace {

using engine::AudioItem;
using engine::AudioItemSource;
using engine::Envelope;
using engine::SoundSynth;
using engine::SynthNoise;
using engine::SynthTone;
using engine::Waveform;

float Note(int midi) { return SoundSynth::NoteFrequency(midi); }

// A struck sound: instant attack, exponential fall with time constant `decay`.
Envelope Pluck(float decay) { return {.attack = 0.002f, .decay = decay, .sustain = 0.0f, .release = 0.01f}; }

// The putter's tick on the ball: a bright ping over a woody body and a short crack.
AudioItem Putt(const char* name, float ping, float body, float crack, float peak) {
  // Sounds with noise in them pass their own fixed number here; those made of tones alone use the
  // default constructor.
  SoundSynth s(7);
  // The duration is over six times the decay, so the ping has faded to about a thousandth when it
  // is cut and the end does not click.
  s.Tone({.duration = 0.12f, .frequency = ping, .envelope = Pluck(0.018f)});
  s.Tone({.duration = 0.16f, .frequency = body, .amplitude = 0.6f, .envelope = Pluck(0.03f)});
  s.Noise({.duration = 0.03f, .amplitude = crack, .brightness = 0.8f, .envelope = Pluck(0.006f)});
  // The amplitudes above only balance the layers against each other; peak sets how loud the
  // finished clip is.
  return {name, {s.Normalize(peak).Build(name)}};
}

// Sand: dark noise with a low thump; `spray` adds the grains a club throws up.
AudioItem Sand(const char* name, float spray, float peak) {
  AudioItem item{name, {}};
  // Two passes with different seeds give the item two clips of the same recipe.
  for (uint32_t seed : {11u, 12u}) {
    SoundSynth s(seed);
    s.Noise({.duration = 0.32f, .brightness = 0.06f, .endBrightness = 0.02f, .envelope = Pluck(0.07f)});
    s.Tone({.duration = 0.15f, .frequency = 110, .endFrequency = 80, .amplitude = 0.5f, .envelope = Pluck(0.04f)});
    // Impact_Sand passes 0 and goes without this layer; Hit_Bunker passes 0.35. The grains start
    // 0.02 s in, just after the thump.
    if (spray > 0) {
      s.Noise({.start = 0.02f, .duration = 0.3f, .amplitude = spray, .brightness = 0.5f, .envelope = Pluck(0.1f)});
    }
    item.clips.push_back(s.Normalize(peak).Build(name));
  }
  return item;
}

// Snow: a crunch of short grains of noise with a soft thump under them.
AudioItem Snow(const char* name, int grains, float peak) {
  AudioItem item{name, {}};
  for (uint32_t seed : {21u, 22u}) {
    SoundSynth s(seed);
    for (int g = 0; g < grains; ++g) {
      // Later grains are quieter. With 7 grains the level runs from 1.0 down to 1 - 0.6 * 6/7,
      // about 0.49, so the last grain is still heard. With no grains the loop is skipped and
      // nothing is divided by zero.
      float level = 1.0f - 0.6f * static_cast<float>(g) / static_cast<float>(grains);
      // The g % 3 term makes the spacing uneven: the first starts are 0, 0.032, 0.064 and 0.084 s.
      // Each grain lasts 0.045 s, longer than those gaps, so they overlap into one crunch.
      // Brightness cycles over four grains instead of three, so the two patterns do not repeat
      // together.
      s.Noise({.start = 0.028f * static_cast<float>(g) + 0.004f * static_cast<float>(g % 3),
               .duration = 0.045f,
               .amplitude = level,
               .brightness = 0.3f + 0.05f * static_cast<float>(g % 4),
               .envelope = Pluck(0.012f)});
    }
    // Outside the grain loop, so a clip has one thump however many grains it has.
    s.Tone({.duration = 0.12f, .frequency = 140, .endFrequency = 90, .amplitude = 0.4f, .envelope = Pluck(0.03f)});
    item.clips.push_back(s.Normalize(peak).Build(name));
  }
  return item;
}

// A ball knocking on something: a falling thump and a click.
AudioItem Knock(const char* name, float from, float to, float overtone, float peak) {
  SoundSynth s(31);
  s.Tone({.duration = 0.18f, .frequency = from, .endFrequency = to, .envelope = Pluck(0.04f)});
  // An overtone of 0 means a dull knock without the ringing partial, as for the floor and the
  // ground; the wall passes 1130.
  if (overtone > 0) {
    s.Tone({.duration = 0.08f, .frequency = overtone, .amplitude = 0.35f, .envelope = Pluck(0.015f)});
  }
  s.Noise({.duration = 0.02f, .amplitude = 0.5f, .brightness = 0.3f, .envelope = Pluck(0.005f)});
  return {name, {s.Normalize(peak).Build(name)}};
}

AudioItem Hole() {
  // The ball rattles into the plastic cup, then a little chime.
  SoundSynth s(41);
  // Start time and pitch of each knock. The gaps shrink from 0.06 to 0.05 to 0.04 s while the
  // pitch falls, like a ball settling.
  float knocks[][2] = {{0.0f, 950}, {0.06f, 820}, {0.11f, 760}, {0.15f, 700}};
  for (auto [at, pitch] : knocks) {
    s.Tone({.start = at, .duration = 0.07f, .frequency = pitch, .amplitude = 0.7f, .envelope = Pluck(0.015f)});
  }
  // The last knock ends at 0.15 + 0.07 = 0.22 s, just where the chime begins. Its notes climb a C
  // major triad, 0.07 s apart.
  s.Arpeggio({.start = 0.22f, .duration = 0.5f, .amplitude = 0.5f, .wave = Waveform::Triangle, .envelope = Pluck(0.15f)},
             0.07f, {Note(84), Note(88), Note(91)});
  return {"Hole", {s.Normalize(0.75f).Build("Hole")}};
}

// A tone with its octave above. The length also chooses the envelope, so a caller that changes the
// duration across 0.3 s changes the character of the beep too.
AudioItem Beep(const char* name, float frequency, float duration, float peak) {
  SoundSynth s;
  Envelope flat{.attack = 0.003f, .decay = 0.0f, .sustain = 1.0f, .release = 0.03f};
  Envelope ring{.attack = 0.003f, .decay = duration * 0.4f, .sustain = 0.4f, .release = duration * 0.2f};
  // Countdown, at 0.16 s, gets the flat shape; Countdown_Zero, at 0.55 s, gets the ringing one,
  // with a decay of 0.22 s and a release of 0.11 s.
  const Envelope& shape = duration > 0.3f ? ring : flat;
  s.Tone({.duration = duration, .frequency = frequency, .amplitude = 0.7f, .wave = Waveform::Triangle, .envelope = shape});
  s.Tone({.duration = duration, .frequency = frequency * 2, .amplitude = 0.2f, .envelope = shape});
  return {name, {s.Normalize(peak).Build(name)}};
}

// Noise alone makes the sweep: it swells over 0.15 s while its brightness climbs from 0.03 to
// 0.35, then dies away.
AudioItem Whoosh(const char* name) {
  SoundSynth s(51);
  s.Noise({.duration = 0.4f,
           .brightness = 0.03f,
           .endBrightness = 0.35f,
           .envelope = {.attack = 0.15f, .decay = 0.1f, .sustain = 0.0f, .release = 0.08f}});
  return {name, {s.Normalize(0.45f).Build(name)}};
}

AudioItem FreePrizes() {
  SoundSynth s(61);
  s.Noise({.duration = 0.3f,
           .amplitude = 0.3f,
           .brightness = 0.05f,
           .endBrightness = 0.4f,
           .envelope = {.attack = 0.1f, .decay = 0.08f, .sustain = 0.0f, .release = 0.05f}});
  // Starts at 0.08 s, while the noise is still swelling towards its peak at 0.1 s, so the notes
  // seem to grow out of the whoosh.
  s.Arpeggio({.start = 0.08f, .duration = 0.35f, .amplitude = 0.6f, .wave = Waveform::Triangle, .envelope = Pluck(0.1f)},
             0.06f, {Note(84), Note(88), Note(91), Note(96)});
  return {"Window_FreePrizes", {s.Normalize(0.6f).Build("Window_FreePrizes")}};
}

AudioItem Coin(const char* name, bool jingle) {
  SoundSynth s;
  if (jingle) {
    // The classic two-note coin: a short B, then a ringing E above it.
    s.Tone({.duration = 0.07f, .frequency = Note(83), .amplitude = 0.4f, .wave = Waveform::Square,
            .envelope = {.attack = 0.002f, .decay = 0.0f, .sustain = 1.0f, .release = 0.005f}});
    // Starts exactly where the first note ends; a change to that note's duration must be made here
    // as well.
    s.Tone({.start = 0.07f, .duration = 0.3f, .frequency = Note(88), .amplitude = 0.4f, .wave = Waveform::Square,
            .envelope = Pluck(0.12f)});
  } else {
    // The plain variant sounds both notes at once as soft sines instead of one after the other.
    s.Chord({.duration = 0.25f, .wave = Waveform::Sine, .envelope = Pluck(0.08f)}, {Note(91), Note(96)});
  }
  return {name, {s.Normalize(jingle ? 0.55f : 0.5f).Build(name)}};
}

// Results fanfares: a rising run into a held chord over a bass note.
AudioItem Fanfare(const char* name, std::initializer_list<float> run, std::initializer_list<float> chord, float step,
                  float hold, float peak) {
  SoundSynth s;
  Envelope brass{.attack = 0.01f, .decay = 0.3f, .sustain = 0.5f, .release = 0.25f};
  // Each note lasts 0.02 s longer than the step, so it overlaps the next and the run has no gaps.
  SynthTone runTone{.duration = step + 0.02f, .amplitude = 0.6f, .wave = Waveform::Triangle, .envelope = Pluck(0.08f)};
  s.Arpeggio(runTone, step, run);
  // The same run again as a square wave at a quarter of the amplitude, which adds an edge to the
  // triangle.
  s.Arpeggio({.duration = step + 0.02f, .amplitude = 0.15f, .wave = Waveform::Square, .envelope = Pluck(0.05f)}, step,
             run);
  // The chord falls where the next note of the run would have been: three notes at a step of 0.12
  // s put it at 0.36 s.
  float at = step * static_cast<float>(run.size());
  s.Chord({.start = at, .duration = hold, .amplitude = 1.0f, .wave = Waveform::Triangle, .envelope = brass}, chord);
  // The bass is a fixed C, which fits because both callers pass C major chords; a fanfare in
  // another key would need its own bass note.
  s.Tone({.start = at, .duration = hold, .frequency = Note(48), .amplitude = 0.4f, .envelope = brass});
  return {name, {s.Normalize(peak).Build(name)}};
}

AudioItem Loose() {
  // A slow "wah-wah-wah-waah" down by semitones, the last note sagging.
  SoundSynth s;
  Envelope sad{.attack = 0.03f, .decay = 0.2f, .sustain = 0.6f, .release = 0.08f};
  int notes[] = {67, 66, 65};
  // Notes start at 0, 0.3 and 0.6 s and last 0.28 s, leaving a short breath between them. The
  // final note follows at 0.9 s and slides down two semitones.
  for (int i = 0; i < 3; ++i) {
    s.Tone({.start = 0.3f * static_cast<float>(i), .duration = 0.28f, .frequency = Note(notes[i]),
            .wave = Waveform::Triangle, .envelope = sad});
  }
  s.Tone({.start = 0.9f, .duration = 0.7f, .frequency = Note(64), .endFrequency = Note(62), .wave = Waveform::Triangle,
          .envelope = {.attack = 0.03f, .decay = 0.4f, .sustain = 0.5f, .release = 0.25f}});
  return {"Loose", {s.Normalize(0.6f).Build("Loose")}};
}

AudioItem MenuMusic() {
  // Eight seconds at 120 bpm, C - Am - F - G; every note ends inside its bar, so the loop is seamless.
  constexpr float Bar = 2.0f;
  // The root comes first in each row, because the bass line below is built from c[0].
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  SoundSynth s;
  for (int b = 0; b < 4; ++b) {
    float at = Bar * static_cast<float>(b);
    const int* c = chords[b];
    s.Chord({.start = at, .duration = 1.9f, .amplitude = 0.35f, .wave = Waveform::Triangle,
             .envelope = {.attack = 0.15f, .decay = 0.0f, .sustain = 1.0f, .release = 0.4f}},
            {Note(c[0]), Note(c[1]), Note(c[2])});
    // The bass plays the root an octave down at the start and the middle of each bar, for example
    // 48 under the chord on 60.
    for (float beat : {0.0f, 1.0f}) {
      s.Tone({.start = at + beat, .duration = 0.45f, .frequency = Note(c[0] - 12), .amplitude = 0.5f,
              .envelope = Pluck(0.2f)});
    }
    // Eight quavers a bar run through the chord an octave up in the order 0 1 2 0 1 2 0 1. The
    // last starts at 1.75 s and ends at 1.95 s, inside the bar.
    for (int e = 0; e < 8; ++e) {
      s.Tone({.start = at + 0.25f * static_cast<float>(e), .duration = 0.2f, .frequency = Note(c[e % 3] + 12),
              .amplitude = 0.25f, .wave = Waveform::Triangle, .envelope = Pluck(0.08f)});
    }
  }
  // The last note stops at 7.95 s, so the clip is padded to the full 8 s; otherwise each repeat
  // would come in early and break the beat.
  s.Extend(Bar * 4);
  return {"MenuMusic", {s.Normalize(0.5f).Build("MenuMusic")}, 1.0f, true};
}

// Each item is synthesised on its first play; the sources are shared by every engine.
std::vector<std::shared_ptr<AudioItemSource>> Sources() {
  std::vector<std::shared_ptr<AudioItemSource>> sources;
  // The name appears twice for each sound, here for the source and again in the item its builder
  // returns; keep the two the same.
  auto add = [&sources](const char* name, std::function<AudioItem()> build) {
    sources.push_back(std::make_shared<AudioItemSource>(name, std::move(build)));
  };
  // Shots, by tension; sand and snow shots.
  add("Hit_Soft", [] { return Putt("Hit_Soft", 1900, 700, 0.3f, 0.45f); });
  // From soft to hard the ping and body get lower while the crack and the peak level rise, so a
  // harder shot sounds heavier as well as louder.
  add("Hit_Med", [] { return Putt("Hit_Med", 1700, 600, 0.5f, 0.65f); });
  add("Hit_Hard", [] { return Putt("Hit_Hard", 1500, 500, 0.8f, 0.9f); });
  add("Hit_Bunker", [] { return Sand("Hit_Bunker", 0.35f, 0.7f); });
  add("Hit_Snow", [] { return Snow("Hit_Snow", 7, 0.65f); });
  // The ball meeting the course.
  add("Impact_Sand", [] { return Sand("Impact_Sand", 0.0f, 0.5f); });
  add("Impact_Snow", [] { return Snow("Impact_Snow", 4, 0.45f); });
  add("Impact_Wall", [] { return Knock("Impact_Wall", 420, 380, 1130, 0.6f); });
  add("Impact_Floor", [] { return Knock("Impact_Floor", 160, 110, 0, 0.6f); });
  add("Ball_Impact_Ground", [] { return Knock("Ball_Impact_Ground", 240, 180, 0, 0.5f); });
  add("Hole", [] { return Hole(); });
  add("Out", [] {
    SoundSynth s;
    s.Tone({.duration = 0.55f, .frequency = 440, .endFrequency = 140, .wave = Waveform::Triangle,
            .envelope = {.attack = 0.01f, .decay = 0.3f, .sustain = 0.4f, .release = 0.1f}});
    // Exactly half the frequencies of the tone above, so this layer stays an octave below it
    // throughout the fall.
    s.Tone({.duration = 0.55f, .frequency = 220, .endFrequency = 70, .amplitude = 0.25f, .wave = Waveform::Saw,
            .envelope = {.attack = 0.01f, .decay = 0.3f, .sustain = 0.4f, .release = 0.1f}});
    return AudioItem{"Out", {s.Normalize(0.6f).Build("Out")}};
  });
  // Hole start and the Classic countdown.
  add("Start", [] {
    SoundSynth s;
    s.Arpeggio({.duration = 0.45f, .amplitude = 0.7f, .envelope = Pluck(0.15f)}, 0.1f, {Note(79), Note(84)});
    return AudioItem{"Start", {s.Normalize(0.6f).Build("Start")}};
  });
  add("Go", [] {
    SoundSynth s;
    Envelope ring{.attack = 0.005f, .decay = 0.25f, .sustain = 0.3f, .release = 0.15f};
    s.Chord({.duration = 0.6f, .wave = Waveform::Triangle, .envelope = ring}, {Note(84), Note(88), Note(91)});
    s.Tone({.duration = 0.6f, .frequency = Note(96), .amplitude = 0.25f, .envelope = ring});
    return AudioItem{"Go", {s.Normalize(0.75f).Build("Go")}};
  });
  add("Countdown", [] { return Beep("Countdown", Note(81), 0.16f, 0.55f); });
  add("Countdown_Zero", [] { return Beep("Countdown_Zero", Note(88), 0.55f, 0.7f); });
  // Menus and screens.
  add("Tap", [] {
    SoundSynth s;
    s.Tone({.duration = 0.05f, .frequency = 1250, .endFrequency = 1000, .envelope = Pluck(0.012f)});
    return AudioItem{"Tap", {s.Normalize(0.4f).Build("Tap")}};
  });
  add("Window_Whoosh", [] { return Whoosh("Window_Whoosh"); });
  add("Window_FreePrizes", [] { return FreePrizes(); });
  add("Player_Connect", [] {
    SoundSynth s;
    s.Tone({.duration = 0.14f, .frequency = 520, .endFrequency = 880, .envelope = Pluck(0.05f)});
    // Begins before the first tone has ended, so the two rising chirps run together.
    s.Tone({.start = 0.06f, .duration = 0.12f, .frequency = 1040, .endFrequency = 1320, .amplitude = 0.4f,
            .envelope = Pluck(0.04f)});
    return AudioItem{"Player_Connect", {s.Normalize(0.45f).Build("Player_Connect")}};
  });
  add("Fin_Score", [] {
    SoundSynth s;
    s.Tone({.duration = 0.12f, .frequency = 660, .wave = Waveform::Triangle, .envelope = Pluck(0.03f)});
    s.Tone({.duration = 0.08f, .frequency = 1320, .amplitude = 0.3f, .envelope = Pluck(0.02f)});
    return AudioItem{"Fin_Score", {s.Normalize(0.45f).Build("Fin_Score")}};
  });
  add("Reward_Gold", [] { return Coin("Reward_Gold", true); });
  add("Reward_Gold_Gain", [] { return Coin("Reward_Gold_Gain", false); });
  // Results, by place.
  add("Win1st", [] {
    return Fanfare("Win1st", {Note(72), Note(76), Note(79)}, {Note(72), Note(76), Note(79), Note(84)}, 0.12f, 1.0f,
                   0.8f);
  });
  // A lower run, a three-note chord, a shorter hold and a lower peak keep this below Win1st.
  add("Win2-3", [] {
    return Fanfare("Win2-3", {Note(67), Note(72), Note(76)}, {Note(72), Note(76), Note(79)}, 0.14f, 0.7f, 0.7f);
  });
  add("Loose", [] { return Loose(); });
  add("MenuMusic", [] { return MenuMusic(); });
  return sources;
}

}  // namespace

void RegisterGameSounds() {
  // Built on the first call only. Later calls, for other engines, register the same source objects
  // again rather than new ones.
  static const std::vector<std::shared_ptr<AudioItemSource>> sources = Sources();
  for (const auto& source : sources) engine::AudioController::RegisterItem(source);
}

}  // namespace golf

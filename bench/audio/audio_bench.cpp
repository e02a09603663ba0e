// The mixer runs on SDL's audio thread once per 1024-frame buffer (about 23 ms of sound); a full
// mixer must stay far below that or the sound breaks up.
#include <benchmark/benchmark.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_synth.h"

using namespace engine;

static void BM_MixFullMixerOneBuffer(benchmark::State& state) {
  auto clip = SoundSynth().Tone({.duration = 2.0f, .envelope = {}}).Build("tone");
  AudioMixer mixer;
  for (int i = 0; i < AudioMixer::MaxVoices; ++i) {
    AudioPlayRequest r;
    r.clip = clip;
    r.loop = true;
    r.volume = 0.03f;
    mixer.Play(r);
  }
  std::vector<int16_t> out(1024 * AudioMixer::Channels);
  for (auto _ : state) {
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixFullMixerOneBuffer);

// A music-bed-sized job: eight seconds of chords and plucks, as synthesised at start-up.
static void BM_SynthesiseEightSecondsOfMusic(benchmark::State& state) {
  for (auto _ : state) {
    SoundSynth s;
    for (int bar = 0; bar < 4; ++bar) {
      float at = 2.0f * static_cast<float>(bar);
      s.Chord({.start = at, .duration = 1.9f, .wave = Waveform::Triangle, .envelope = {}}, {262, 330, 392});
      for (int e = 0; e < 8; ++e) {
        s.Tone({.start = at + 0.25f * static_cast<float>(e), .duration = 0.2f, .frequency = 523, .envelope = {}});
      }
    }
    benchmark::DoNotOptimize(s.Normalize(0.5f).Build("music"));
  }
}
BENCHMARK(BM_SynthesiseEightSecondsOfMusic)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

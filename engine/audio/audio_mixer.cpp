#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace engine {
namespace {

// Largest gain change per sample: a full-scale change or a stop takes about 6 ms.
constexpr float GainStep = 1.0f / 256.0f;

}  // namespace

int AudioMixer::Play(const AudioPlayRequest& request) {
  int id = nextVoice_++;
  if (!request.clip || request.clip->samples.empty()) return id;
  // Finished voices are dropped here, on the game's side, so the audio thread never frees a clip.
  std::erase_if(voices_, [](const Voice& v) { return v.done; });
  if (static_cast<int>(voices_.size()) >= MaxVoices) {
    // A new hit matters more than the oldest one-shot; music is never cut for a sound effect.
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.music; });
    if (oldest == voices_.end()) return id;
    voices_.erase(oldest);
  }
  float volume = Mathf::Clamp01(request.volume);
  Voice v;
  v.id = id;
  v.clip = request.clip;
  v.gain = volume;
  v.target = volume;
  v.loop = request.loop;
  v.music = request.music;
  voices_.push_back(std::move(v));
  return id;
}

AudioMixer::Voice* AudioMixer::Find(int voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
  return it == voices_.end() ? nullptr : &*it;
}

const AudioMixer::Voice* AudioMixer::Find(int voice) const {
  return const_cast<AudioMixer*>(this)->Find(voice);
}

void AudioMixer::SetVolume(int voice, float volume) {
  if (Voice* v = Find(voice); v && !v->stopping) v->target = Mathf::Clamp01(volume);
}

void AudioMixer::Stop(int voice) {
  // Ramps out instead of cutting, which would click; the voice counts as stopped at once.
  if (Voice* v = Find(voice)) {
    v->stopping = true;
    v->target = 0;
  }
}

bool AudioMixer::IsPlaying(int voice) const {
  const Voice* v = Find(voice);
  return v && !v->done && !v->stopping;
}

void AudioMixer::Mix(int16_t* out, int frames) {
  accumulator_.assign(static_cast<size_t>(frames), 0.0f);
  for (Voice& v : voices_) {
    if (v.done) continue;
    const std::vector<float>& samples = v.clip->samples;
    for (int i = 0; i < frames; ++i) {
      v.gain += std::clamp(v.target - v.gain, -GainStep, GainStep);
      if (v.stopping && v.gain <= 0.0f) {
        v.done = true;
        break;
      }
      accumulator_[static_cast<size_t>(i)] += samples[v.position] * v.gain;
      if (++v.position < samples.size()) continue;
      if (!v.loop) {
        v.done = true;
        break;
      }
      v.position = 0;
    }
  }
  // Clips are mono: both channels get the same signal.
  for (int i = 0; i < frames; ++i) {
    float s = std::clamp(accumulator_[static_cast<size_t>(i)], -1.0f, 1.0f);
    auto value = static_cast<int16_t>(std::lround(s * 32767.0f));
    out[i * Channels] = value;
    out[i * Channels + 1] = value;
  }
}

}  // namespace engine

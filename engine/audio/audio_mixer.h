#pragma once
// Mixes the playing voices into 16-bit stereo frames. Not thread-safe: the device backend holds
// the device lock around every call, so the audio thread and the game never race.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class AudioMixer {
 public:
  static constexpr int Channels = 2;
  static constexpr int MaxVoices = 32;

  // A request without sound data gets an id that never plays.
  int Play(const AudioPlayRequest& request);
  void SetVolume(int voice, float volume);
  void Stop(int voice);
  bool IsPlaying(int voice) const;
  // Writes `frames` interleaved stereo frames; silence where nothing plays.
  void Mix(int16_t* out, int frames);

 private:
  struct Voice {
    int id;
    std::shared_ptr<AudioClip> clip;
    size_t position = 0;
    float gain = 0;    // applied now
    float target = 0;  // where volume changes glide to, so they do not click
    bool loop = false;
    bool music = false;
    bool stopping = false;
    bool done = false;
  };
  Voice* Find(int voice);
  const Voice* Find(int voice) const;

  std::vector<Voice> voices_;
  std::vector<float> accumulator_;
  int nextVoice_ = 1;
};

}  // namespace engine

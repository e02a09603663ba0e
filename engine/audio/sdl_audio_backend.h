#pragma once
// Plays the audio controller's sounds on the audio device through SDL2, mixed by our own mixer.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  // Null with `error` set when no audio device can be opened.
  static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
  // Installs a device backend into the audio controller, or keeps the silent recorder and logs a
  // single line saying why.
  static bool Install();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  int Play(const AudioPlayRequest& request) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;

 private:
  SdlAudioBackend() = default;
  uint32_t device_ = 0;
  AudioMixer mixer_;  // shared with the audio thread under the device lock
};

}  // namespace engine

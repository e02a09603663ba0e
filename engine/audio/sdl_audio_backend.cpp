#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>

#include "engine/audio/audio_controller.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Holds the device lock for a scope, so the audio thread is never inside Mix meanwhile.
class DeviceLock {
 public:
  explicit DeviceLock(uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  uint32_t device_;
};

void MixCallback(void* mixer, Uint8* stream, int bytes) {
  int frames = bytes / static_cast<int>(AudioMixer::Channels * sizeof(int16_t));
  static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  SDL_AudioSpec want{};
  want.freq = AudioClip::SampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = AudioMixer::Channels;
  want.samples = 1024;  // about 23 ms: short enough for a putt to sound on the frame it is hit
  want.callback = MixCallback;
  want.userdata = &backend->mixer_;
  // No allowed changes: SDL converts to whatever the hardware wants, so the mixer's format is fixed.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  backend->device_ = device;
  SDL_PauseAudioDevice(device, 0);
  return backend;
}

bool SdlAudioBackend::Install() {
  std::string error;
  auto backend = Open(error);
  if (!backend) {
    Debug::LogWarning("No audio device (" + error + "); sounds stay silent");
    return false;
  }
  AudioController::SetBackend(std::move(backend));
  return true;
}

SdlAudioBackend::~SdlAudioBackend() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::Play(const AudioPlayRequest& request) {
  DeviceLock lock(device_);
  return mixer_.Play(request);
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
  DeviceLock lock(device_);
  mixer_.SetVolume(voice, volume);
}

void SdlAudioBackend::Stop(int voice) {
  DeviceLock lock(device_);
  mixer_.Stop(voice);
}

bool SdlAudioBackend::IsPlaying(int voice) const {
  DeviceLock lock(device_);
  return mixer_.IsPlaying(voice);
}

}  // namespace engine

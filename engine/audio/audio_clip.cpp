/*
 * Loads a WAV file and converts it with SDL to the mono float samples at SampleRate that AudioClip
 * holds.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
    Debug::LogWarning("Cannot load sound " + path + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, SampleRate);
  cvt.len = static_cast<int>(length);
  // SDL converts in place, so the buffer must hold len times len_mult bytes, not just the input.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::copy(buffer, buffer + length, work.begin());
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Debug::LogWarning("Cannot convert sound " + path);
    return nullptr;
  }
  // len_cvt is set by the conversion; 1000 bytes of 16-bit mono at 44100 Hz become 2000 bytes, or
  // 500 samples.
  int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
  auto clip = std::make_shared<AudioClip>();
  clip->name = path;
  clip->samples.resize(static_cast<size_t>(bytes) / sizeof(float));
  std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(float));
  return clip;
}

}  // namespace engine

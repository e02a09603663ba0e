/*
 * Keeps a record of the requests and simulates each voice's volume and end time without making a
 * sound. Entries are never removed, so a stopped voice can still be asked for its volume.
 */
#include <algorithm>

#include "engine/audio/audio_backend.h"
#include "engine/core/time.h"

namespace engine {

int SilentAudioBackend::Play(const AudioPlayRequest& request) {
  requests_.push_back(request);
  double length = request.clip ? request.clip->length() : 0.0;
  // A clip of 44100 samples requested at 10 seconds ends at 11. Without a clip the voice ends as
  // it starts, and a loop gets an end that is never reached.
  double end = request.loop ? 1e300 : request.time + length;
  voices_.push_back({nextVoice_, request.volume, true, end});
  return nextVoice_++;
}

void SilentAudioBackend::SetVolume(int voice, float volume) {
  for (auto& v : voices_) {
    if (v.id == voice) v.volume = volume;
  }
}

void SilentAudioBackend::Stop(int voice) {
  for (auto& v : voices_) {
    if (v.id == voice) v.playing = false;
  }
}

bool SilentAudioBackend::IsPlaying(int voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
  return it != voices_.end() && it->playing && Time::unscaledTime() < it->end;
}

float SilentAudioBackend::VolumeOf(int voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
  return it == voices_.end() ? 0.0f : it->volume;
}

std::vector<std::string> SilentAudioBackend::playedItems() const {
  std::vector<std::string> out;
  for (const auto& r : requests_) out.push_back(r.item);
  return out;
}

}  // namespace engine

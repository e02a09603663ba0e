#pragma once
// Where the audio controller sends its sounds: a device, or the silent recorder.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/audio/audio_clip.h"

namespace engine {

struct AudioPlayRequest {
  std::string item;
  std::shared_ptr<AudioClip> clip;  // null when the item has no sound data
  float volume = 1.0f;
  bool loop = false;
  bool music = false;
  std::optional<Vector3> position;  // world position for positional sounds
  int64_t attachedTo = 0;           // instance id of the object the sound follows, 0 for none
  double time = 0;                  // unscaled time of the request
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Returns a voice id for later volume changes and stops.
  virtual int Play(const AudioPlayRequest& request) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
};

// Plays nothing and keeps every request, so tests can assert what would have sounded.
class SilentAudioBackend : public AudioBackend {
 public:
  int Play(const AudioPlayRequest& request) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;

  const std::vector<AudioPlayRequest>& requests() const { return requests_; }
  // Names of the requested items, in order.
  std::vector<std::string> playedItems() const;
  float VolumeOf(int voice) const;
  void Clear() { requests_.clear(); }

 private:
  struct Voice {
    int id;
    float volume;
    bool playing;
    double end;  // unscaled time the sound ends (infinite for loops)
  };
  std::vector<AudioPlayRequest> requests_;
  std::vector<Voice> voices_;
  int nextVoice_ = 1;
};

}  // namespace engine

#pragma once
// Plays named audio items: once, at a world position, or following an object; and one music
// track with fades. Items not registered still go to the backend (without sound data) so
// headless runs record them; a real device warns once per unknown name. Every play is logged at
// debug level.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_item.h"
#include "engine/core/math.h"

namespace engine {

class AudioItemSource;
class Transform;

class AudioController {
 public:
  static void RegisterItem(AudioItem item);
  // The item's data is built on its first play (see AudioItemSource).
  static void RegisterItem(std::shared_ptr<AudioItemSource> source);
  static bool HasItem(const std::string& name);

  static int Play(const std::string& item, float volume = 1.0f);
  static int Play(const std::string& item, const Vector3& worldPosition, float volume = 1.0f);
  static int Play(const std::string& item, Transform& attachTo, float volume = 1.0f);
  static void Stop(int voice);

  // Starts a music item, fading in; a running track fades out over the same time.
  static void PlayMusic(const std::string& item, float volume = 1.0f, float fadeInSeconds = 0.0f);
  static void StopMusic(float fadeOutSeconds = 0.0f);
  static const std::string& currentMusic();
  // The music track's current volume including its fade.
  static float musicVolume();

  static float masterVolume();
  static void SetMasterVolume(float volume);

  // The silent recorder when no device backend was installed.
  static SilentAudioBackend* recorder();
  // Installs a device backend (the engine keeps it); null goes back to the silent recorder.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  static AudioBackend& backend();
};

}  // namespace engine

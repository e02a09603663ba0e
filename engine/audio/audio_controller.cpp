/*
 * Turns named play requests into backend voices and runs the fades of the music tracks. The static
 * calls of AudioController go to the AudioService of the current engine, which holds the
 * registered items, the backend and the tracks. A play looks up its item, combines the volumes,
 * picks a clip and hands the request to the backend, whose voice id goes back to the caller. Music
 * also gets a MusicTrack, whose volume Advance sends to the backend on every PostUpdate. PlayMusic
 * and StopMusic call Advance with zero time as well, so that a fade of no length ends at once.
 */
#include "engine/audio/audio_controller.h"

#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "engine/audio/audio_item_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// One music voice and its fade. A target `to` of zero marks a track on its way out; PlayMusic
// fades the current track before adding another, so at most one has a target above zero.
struct MusicTrack {
  std::string name;
  int voice = 0;
  // A device's track whose sound is still being synthesised; it starts once that is done.
  std::shared_ptr<AudioItemSource> building;
  float volume = 1.0f;  // the track's own volume
  float from = 0, to = 1;
  float elapsed = 0, duration = 0;
  // The fade factor without the track's volume: from 0 to 1 over 2 seconds, it is 0.25 after 0.5
  // seconds. A duration of zero counts as finished, which also avoids the division.
  float current() const {
    float t = duration > 0 ? Mathf::Clamp01(elapsed / duration) : 1.0f;
    return Mathf::Lerp(from, to, t);
  }
};

class AudioService : public EngineService {
 public:
  AudioService() : backend(std::make_unique<SilentAudioBackend>()) {
    recorder = static_cast<SilentAudioBackend*>(backend.get());
    Engine::Current().AddHook(FrameStage::PostUpdate, [this] { Advance(Time::unscaledDeltaTime()); });
  }

  int Play(const std::string& name, float volume, bool loop, bool music, std::optional<Vector3> position,
           int64_t attached) {
    AudioPlayRequest r;
    r.item = name;
    // The master volume is fixed into the request here. Only music is updated later, by Advance,
    // so a sound effect keeps the master volume it started with.
    r.volume = volume * masterVolume;
    r.loop = loop;
    r.music = music;
    r.position = position;
    r.attachedTo = attached;
    r.time = Time::unscaledTime();
    auto it = items.find(name);
    if (it != items.end()) {
      // The first play of an item builds its data here, and the caller waits for it.
      const AudioItem& item = it->second->item();
      r.volume *= item.volume;
      r.loop = r.loop || item.loop;
      if (!item.clips.empty()) {
        std::uniform_int_distribution<size_t> pick(0, item.clips.size() - 1);
        r.clip = item.clips[pick(rng)];
      }
    } else if (!recorder && warnedUnknown.insert(name).second) {
      Debug::LogWarning("Audio item not found: " + name);
    }
    if (Debug::IsEnabled(LogLevel::Debug)) Debug::Write(LogLevel::Debug, PlayedLine(r));
    return backend->Play(r);
  }

  static std::string PlayedLine(const AudioPlayRequest& r) {
    char volume[32];
    std::snprintf(volume, sizeof volume, "%.2f", r.volume);
    std::string line = std::string(r.music ? "Music: " : "Sound: ") + r.item + ", volume " + volume;
    if (r.position) {
      char at[96];
      std::snprintf(at, sizeof at, ", at (%.2f, %.2f, %.2f)", r.position->x, r.position->y, r.position->z);
      line += at;
    }
    if (r.loop) line += ", looped";
    if (!r.clip) line += ", no sound data";
    return line;
  }

  // Time counts while a track is still being built, so one that is ready 0.5 seconds into a
  // 2-second fade starts at a quarter of its volume. Until then its voice is 0, an id the silent
  // recorder and the mixer never give out.
  void Advance(float dt) {
    for (auto& t : tracks) {
      t.elapsed += dt;
      if (t.building && t.building->built()) {
        t.building.reset();
        // No masterVolume here, because Play multiplies it in itself.
        t.voice = Play(t.name, t.current() * t.volume, true, true, std::nullopt, 0);
      }
      backend->SetVolume(t.voice, t.current() * t.volume * masterVolume);
    }
    // Runs after the volumes are set and drops tracks whose fade-out has ended. A track that fades
    // out before it is built leaves here without having sounded.
    std::erase_if(tracks, [this](const MusicTrack& t) {
      bool faded = t.to == 0.0f && t.elapsed >= t.duration;
      if (faded) backend->Stop(t.voice);
      return faded;
    });
  }

  // Null for an unknown item as well as for a built one: neither has anything to wait for.
  std::shared_ptr<AudioItemSource> Unbuilt(const std::string& name) {
    auto it = items.find(name);
    return it == items.end() || it->second->built() ? nullptr : it->second;
  }

  // Skips tracks that are fading out. The pointer leads into `tracks`, so it must not be used
  // after an erase or a push_back.
  MusicTrack* current() {
    for (auto& t : tracks) {
      if (t.to > 0.0f) return &t;
    }
    return nullptr;
  }

  void FadeOut(MusicTrack& t, float seconds) {
    // Read before the other fields change, since current() depends on them. A track only half
    // faded in goes down from 0.5, without a jump to full volume.
    t.from = t.current();
    t.to = 0.0f;
    t.elapsed = 0;
    t.duration = seconds;
  }

  std::map<std::string, std::shared_ptr<AudioItemSource>> items;
  std::unique_ptr<AudioBackend> backend;
  // Points into `backend` without owning it, and is null while a backend given to SetBackend is in
  // use.
  SilentAudioBackend* recorder = nullptr;
  std::vector<MusicTrack> tracks;
  std::set<std::string> warnedUnknown;
  // The fixed seed makes the same sequence of plays pick the same clips in each run.
  std::mt19937 rng{12345};
  float masterVolume = 1.0f;
  std::string noMusic;
};

AudioService& Service() { return Engine::Current().Service<AudioService>(); }

}  // namespace

void AudioController::RegisterItem(AudioItem item) {
  RegisterItem(std::make_shared<AudioItemSource>(std::move(item)));
}
void AudioController::RegisterItem(std::shared_ptr<AudioItemSource> source) {
  // Copied before the source is moved away. Registering a name again replaces its earlier source.
  std::string name = source->name();
  Service().items[name] = std::move(source);
}
bool AudioController::HasItem(const std::string& name) { return Service().items.contains(name); }

int AudioController::Play(const std::string& item, float volume) {
  return Service().Play(item, volume, false, false, std::nullopt, 0);
}
int AudioController::Play(const std::string& item, const Vector3& worldPosition, float volume) {
  return Service().Play(item, volume, false, false, worldPosition, 0);
}
int AudioController::Play(const std::string& item, Transform& attachTo, float volume) {
  return Service().Play(item, volume, false, false, attachTo.position(), attachTo.gameObject().GetInstanceID());
}
void AudioController::Stop(int voice) { Service().backend->Stop(voice); }

// Asking for the item that is already playing starts it again from the beginning, crossfading with
// itself.
void AudioController::PlayMusic(const std::string& item, float volume, float fadeInSeconds) {
  auto& s = Service();
  if (auto* old = s.current()) s.FadeOut(*old, fadeInSeconds);
  s.Advance(0);  // a zero fade stops the old track before the new one starts
  MusicTrack t;
  t.name = item;
  t.volume = volume;
  // Without a fade both ends are 1, so the first request already carries the full volume.
  t.from = fadeInSeconds > 0 ? 0.0f : 1.0f;
  t.to = 1.0f;
  t.duration = fadeInSeconds;
  // A device would wait tens of milliseconds on the main thread for a track's synthesis (the menu
  // music at start-up), so the track is made on a worker and starts in its fade once ready. The
  // silent recorder takes the track at once, so what headless runs record stays in order.
  if (auto unbuilt = s.recorder ? nullptr : s.Unbuilt(item)) {
    unbuilt->BuildInBackground();
    t.building = std::move(unbuilt);
  } else {
    t.voice = s.Play(item, volume * t.from, true, true, std::nullopt, 0);
  }
  s.tracks.push_back(t);
}

void AudioController::StopMusic(float fadeOutSeconds) {
  auto& s = Service();
  if (auto* t = s.current()) s.FadeOut(*t, fadeOutSeconds);
  s.Advance(0);
}

// The reference belongs to the track and lasts only as long as it does; noMusic gives the call
// something to refer to when no track is current.
const std::string& AudioController::currentMusic() {
  auto& s = Service();
  auto* t = s.current();
  return t ? t->name : s.noMusic;
}

float AudioController::musicVolume() {
  auto* t = Service().current();
  return t ? t->current() * t->volume : 0.0f;
}

float AudioController::masterVolume() { return Service().masterVolume; }
// Running music follows at the next Advance.
void AudioController::SetMasterVolume(float volume) { Service().masterVolume = Mathf::Clamp01(volume); }

SilentAudioBackend* AudioController::recorder() { return Service().recorder; }
void AudioController::SetBackend(std::unique_ptr<AudioBackend> backend) {
  auto& s = Service();
  if (backend) {
    s.backend = std::move(backend);
    s.recorder = nullptr;
  } else {
    s.backend = std::make_unique<SilentAudioBackend>();
    s.recorder = static_cast<SilentAudioBackend*>(s.backend.get());
  }
}
AudioBackend& AudioController::backend() { return *Service().backend; }

}  // namespace engine

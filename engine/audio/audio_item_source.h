#pragma once
// An audio item whose sound data is made when it is first played instead of when it is
// registered: synthesising every sound at start-up delays the start for sounds that may never
// play. One source can be registered with every engine of the process and builds its item once;
// building is thread-safe, so a worker may build an item ahead of its first play.
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>

#include "engine/audio/audio_item.h"

namespace engine {

class AudioItemSource {
 public:
  // `build` makes the item's clips, volume and loop flag; the item keeps this source's name.
  AudioItemSource(std::string name, std::function<AudioItem()> build);
  // An item whose data exists already.
  explicit AudioItemSource(AudioItem item);

  const std::string& name() const { return name_; }
  // Builds on the first call (other callers wait for it) and returns the same item afterwards.
  const AudioItem& item();
  bool built() const { return built_.load(std::memory_order_acquire); }
  // Builds on a worker thread unless built or building already; item() waits for that build.
  void BuildInBackground();

 private:
  std::string name_;
  std::function<AudioItem()> build_;
  std::once_flag once_;
  std::atomic<bool> built_{false};
  AudioItem item_;
  // Waited for when the source goes away, so a worker never outlives what it builds.
  std::future<void> background_;
};

}  // namespace engine

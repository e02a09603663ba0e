/*
 * Builds an audio item once, on the first caller of item() or on a worker; once_ makes the others
 * wait.
 */
#include "engine/audio/audio_item_source.h"

#include <system_error>

namespace engine {

AudioItemSource::AudioItemSource(std::string name, std::function<AudioItem()> build)
    : name_(std::move(name)), build_(std::move(build)) {}

AudioItemSource::AudioItemSource(AudioItem item) : name_(item.name), item_(std::move(item)) {
  // Uses up the flag, so item() never calls the empty build_.
  std::call_once(once_, [] {});
  built_.store(true, std::memory_order_release);
}

const AudioItem& AudioItemSource::item() {
  std::call_once(once_, [this] {
    item_ = build_();
    item_.name = name_;
    build_ = nullptr;
    // Set last, so a thread that sees built() true also sees the finished item.
    built_.store(true, std::memory_order_release);
  });
  return item_;
}

void AudioItemSource::BuildInBackground() {
  if (built() || background_.valid()) return;
  try {
    background_ = std::async(std::launch::async, [this] { item(); });
  } catch (const std::system_error&) {
    // No thread to spare: the first play builds it.
  }
}

}  // namespace engine

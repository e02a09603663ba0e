#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/audio/audio_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Reads what the driver appended since the last call: the file grows for as long as the device
// runs, so reading it whole on every look would cost more with each attempt.
class PcmTail {
 public:
  explicit PcmTail(const std::string& path) : path_(path) {}
  const std::vector<int16_t>& Read() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return pcm_;
    in.seekg(static_cast<std::streamoff>(pcm_.size() * sizeof(int16_t)));
    char buffer[4096];
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
      const auto got = static_cast<size_t>(in.gcount()) / sizeof(int16_t);
      const size_t at = pcm_.size();
      pcm_.resize(at + got);
      std::memcpy(pcm_.data() + at, buffer, got * sizeof(int16_t));
      if (in.gcount() % sizeof(int16_t) != 0) break;  // a half-written sample is read next time
    }
    return pcm_;
  }

 private:
  std::string path_;
  std::vector<int16_t> pcm_;
};

TEST(SdlAudioBackendTest, MissingDeviceKeepsTheSilentRecorderWithOneLogLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  HeadlessRunner runner;
  ScopedLogCapture log;
  EXPECT_FALSE(SdlAudioBackend::Install());
  ASSERT_EQ(log->Entries().size(), 1u);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "No audio device"));
  ASSERT_NE(AudioController::recorder(), nullptr);
  AudioController::Play("Tap");
  EXPECT_EQ(AudioController::recorder()->playedItems(), (std::vector<std::string>{"Tap"}));
  EXPECT_EQ(log->Entries().size(), 1u) << "playing on the silent backend adds nothing";
}

TEST(SdlAudioBackendTest, InstalledDeviceReplacesTheRecorder) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  HeadlessRunner runner;
  ScopedLogCapture log;
  ASSERT_TRUE(SdlAudioBackend::Install());
  EXPECT_EQ(AudioController::recorder(), nullptr);
  EXPECT_EQ(log->Entries().size(), 0u);
}

// The disk driver writes what the device would hear; SDL's own thread writes it, so this one test
// waits on the file (bounded) instead of calling the mixer directly like the mixer tests do.
TEST(SdlAudioBackendTest, ATonePlayedOnTheDeviceReachesItsOutput) {
  std::string path = ::testing::TempDir() + "golf_audio_" + std::to_string(getpid()) + ".raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", path);
  std::string error;
  auto backend = SdlAudioBackend::Open(error);
  ASSERT_TRUE(backend) << error;

  constexpr size_t ToneFrames = 2205;  // 50 ms
  auto clip = std::make_shared<AudioClip>();
  clip->samples.assign(ToneFrames, 0.5f);
  AudioPlayRequest request;
  request.item = "Beep";
  request.clip = clip;
  request.volume = 0.5f;
  int voice = backend->Play(request);
  EXPECT_TRUE(backend->IsPlaying(voice));

  // Frames (left channel) from the first non-silent one, once the tone and some silence after it are written.
  // Bounded by what was written, not by attempts: ten seconds of stereo output without the tone
  // means it never came.
  constexpr size_t GiveUpSamples = 2 * 44100 * 10;
  std::vector<int16_t> heard;
  PcmTail tail(path);
  for (;;) {
    const auto& pcm = tail.Read();
    auto first = std::find_if(pcm.begin(), pcm.end(), [](int16_t s) { return s != 0; });
    if (pcm.end() - first >= static_cast<std::ptrdiff_t>(2 * (ToneFrames + 1024))) {
      for (auto it = first; it < pcm.end(); it += 2) heard.push_back(*it);
      break;
    }
    if (pcm.size() > GiveUpSamples) break;
    SDL_Delay(5);
  }
  backend.reset();
  std::filesystem::remove(path);
  ASSERT_FALSE(heard.empty()) << "the disk driver wrote no tone";
  for (size_t i = 0; i < ToneFrames; ++i) ASSERT_NEAR(heard[i], 8192, 1) << "frame " << i;
  for (size_t i = ToneFrames; i < ToneFrames + 1024; ++i) ASSERT_EQ(heard[i], 0) << "frame " << i;
}

}  // namespace

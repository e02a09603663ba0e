#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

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

std::vector<int16_t> ReadPcm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> pcm(bytes.size() / sizeof(int16_t));
  std::memcpy(pcm.data(), bytes.data(), pcm.size() * sizeof(int16_t));
  return pcm;
}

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
  ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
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
  std::vector<int16_t> heard;
  for (int attempt = 0; attempt < 2000 && heard.empty(); ++attempt) {
    auto pcm = ReadPcm(path);
    auto first = std::find_if(pcm.begin(), pcm.end(), [](int16_t s) { return s != 0; });
    if (pcm.end() - first >= static_cast<std::ptrdiff_t>(2 * (ToneFrames + 1024))) {
      for (auto it = first; it < pcm.end(); it += 2) heard.push_back(*it);
    } else {
      SDL_Delay(2);
    }
  }
  backend.reset();
  std::filesystem::remove(path);
  ASSERT_FALSE(heard.empty()) << "the disk driver wrote no tone";
  for (size_t i = 0; i < ToneFrames; ++i) ASSERT_NEAR(heard[i], 8192, 1) << "frame " << i;
  for (size_t i = ToneFrames; i < ToneFrames + 1024; ++i) ASSERT_EQ(heard[i], 0) << "frame " << i;
}

}  // namespace

#pragma once
// Sound data: mono float samples at a fixed rate.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int SampleRate = 44100;
  std::string name;
  std::vector<float> samples;  // mono, -1..1
  float length() const { return static_cast<float>(samples.size()) / SampleRate; }
  // Reads a WAV file through SDL; null (with a log line) when it cannot be read.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
};

}  // namespace engine

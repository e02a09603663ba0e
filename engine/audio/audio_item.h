#pragma once
// A named sound the game plays: one or more clips (one is picked at random per play), its own
// volume and whether it loops.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

struct AudioItem {
  std::string name;
  std::vector<std::shared_ptr<AudioClip>> clips;  // one is picked at random per play
  float volume = 1.0f;
  bool loop = false;
};

}  // namespace engine

#pragma once
// The game's interface pictures, drawn in code into one atlas (the game ships no third-party art):
// "White", "RoundedPanel" (nine-sliced), "RoundedOutline", "Circle", "Ring", "Coin", "Gem", "Cup",
// "Lock", "Flag", "ArrowLeft", "ArrowRight", "Star", "Glow", "Segment". The pictures are painted
// when the atlas is first drawn or read, so a run that draws nothing never paints them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite.h"

namespace engine {

class SpriteAtlas {
 public:
  // The shared atlas, drawn on first use.
  static SpriteAtlas& Default();
  // The named sprite; null (with a warning) when the atlas has none of that name.
  std::shared_ptr<Sprite> Get(const std::string& name) const;
  std::vector<std::string> names() const;
  std::shared_ptr<Texture2D> texture() const { return texture_; }

 private:
  SpriteAtlas();
  std::shared_ptr<Texture2D> texture_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine

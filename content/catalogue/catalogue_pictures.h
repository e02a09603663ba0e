#pragma once
// The catalogue's pictures, drawn in code: ball and item icons, club icons, the players'
// avatars, the settings' header images and the bag's card backgrounds.
#include <memory>

#include "engine/core/math.h"

namespace engine {
struct Sprite;
}

namespace golf::CataloguePictures {

constexpr int IconSize = 96;

// A shaded ball in its colour.
std::shared_ptr<engine::Sprite> Ball(const engine::Color& color);
// A putter on a disc of the setting's colour.
std::shared_ptr<engine::Sprite> Club(const engine::Color& color);
// A burst of sparks, for trails and hole effects.
std::shared_ptr<engine::Sprite> Sparks(const engine::Color& color);
// A round face in the avatar's colour.
std::shared_ptr<engine::Sprite> Avatar(const engine::Color& color);
// A landscape strip: sky above, land below.
std::shared_ptr<engine::Sprite> Header(const engine::Color& sky, const engine::Color& land);
// A rounded card, lighter at its top.
std::shared_ptr<engine::Sprite> Card(const engine::Color& color);

}  // namespace golf::CataloguePictures

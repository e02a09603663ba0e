#pragma once
// Items of the ball bag (balls, trails, hole effects) and its panels, one per section.
#include <memory>
#include <string>

#include "model/ball_section.h"
#include "model/custom_basic_data.h"

namespace engine {
class Material;
}

namespace golf {

struct BallBasicData : CustomBasicData {
  golf::BallSection BallSection = golf::BallSection::Balls;
};

struct BallData : BallBasicData {
  BallData() = default;
  BallData(std::string name, std::shared_ptr<engine::Material> material) : Material(std::move(material)) {
    Name = std::move(name);
  }
  // Applied to a ball that uses this skin.
  std::shared_ptr<engine::Material> Material;
};

struct TrailData : BallBasicData {};
struct HoleEffectData : BallBasicData {};

struct BallGroupData {
  std::string Name;
  golf::BallSection BallSection = golf::BallSection::Balls;
  std::shared_ptr<engine::Sprite> BackgroundSprite;
};

}  // namespace golf

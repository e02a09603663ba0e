/*
 * Builds the contents of the bag in code, so screen tests need no asset files. Small helpers fill
 * one club or one ball-like item each and draw its icon, and TestBagContent gathers them into the
 * lists the club menu is built from. The data mixes active, inactive and locked entries so that
 * the different looks appear together.
 */
#include "tests/economy/test_catalogue.h"

#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_atlas.h"

namespace golf::testing {
namespace {

// A shaded disc of the colour, standing in for the designers' item pictures.
std::shared_ptr<engine::Sprite> Disc(engine::Color color) {
  // Pixel positions are scaled to -0.5..0.5 around the middle, taken at pixel centres: column 0
  // gives -0.492 and column 63 gives 0.492, so the disc is symmetric.
  constexpr int size = 64;
  auto texture = engine::Texture2D::Create(size, size, engine::Color::Clear());
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / size - 0.5f, dy = (static_cast<float>(y) + 0.5f) / size - 0.5f;
      const float r = std::sqrt(dx * dx + dy * dy);
      // Pixels beyond about 30.7 of the 32 pixels of half width keep the clear colour, which
      // leaves a thin transparent rim.
      if (r > 0.48f) continue;
      // Full brightness lies at (-0.15, 0.15) and falls off with distance: about 0.87 in the
      // middle and 0.59 at the far edge, so the factor stays positive.
      const float light = 1.0f - 0.6f * std::sqrt((dx + 0.15f) * (dx + 0.15f) + (dy - 0.15f) * (dy - 0.15f));
      texture->SetPixel(x, y, engine::Color(color.r * light, color.g * light, color.b * light, 1));
    }
  }
  // The pixels written above take effect with this call, so it follows the loops.
  texture->Apply();
  return engine::Sprite::Create(texture, {0, 0, size, size});
}

ClubData Club(const char* name, SettingType setting, engine::Color color, int level, int cards, bool active,
              bool locked = false) {
  ClubData club;
  club.Name = name;
  club.Icon = Disc(color);
  club.LevelSetting = setting;
  club.Level = level;
  club.Cards = cards;
  club.IsActive = active;
  club.IsLocked = locked;
  // The figures come from the letters, so they are varied but the same in each run. "Rain" gives
  // 82 % 5 + 1 = 3, 97 % 5 + 1 = 3 and 105 % 5 + 1 = 1. The range is 1 to 5, and a name needs
  // three letters.
  club.Power = 1 + static_cast<int>(name[0]) % 5;
  club.Accuracy = 1 + static_cast<int>(name[1]) % 5;
  club.Guideline = 1 + static_cast<int>(name[2]) % 5;
  return club;
}

// One filler for balls, trails and hole effects, which share these field names; the section tells
// the menu's groups apart.
template <class T>
T Item(const char* name, BallSection section, engine::Color color, bool active, bool locked = false) {
  T item;
  item.Name = name;
  item.Icon = Disc(color);
  item.BallSection = section;
  item.IsActive = active;
  item.IsLocked = locked;
  return item;
}

}  // namespace

ClubMenuContent TestBagContent() {
  ClubMenuContent content;
  auto panel = engine::SpriteAtlas::Default().Get("RoundedPanel");
  content.clubGroupList = std::make_shared<ClubGroupList>();
  content.clubGroupList->List = {{"Green Park", SettingType::GreenPark, panel},
                                 {"Death Valley", SettingType::DeathValley, panel},
                                 {"Winterland", SettingType::Winterland, panel}};
  content.clubList = std::make_shared<ClubList>();
  // "Frost" appears in all three settings, so a club is identified by name and setting together.
  // Each setting has exactly one active club.
  content.clubList->List = {
      Club("Rain", SettingType::GreenPark, {0.3f, 0.6f, 1.0f}, 2, 5, true),
      Club("Frost", SettingType::GreenPark, {0.7f, 0.9f, 1.0f}, 1, 1, false),
      Club("Golden", SettingType::GreenPark, {1.0f, 0.8f, 0.2f}, 1, 0, false, true),
      Club("Dune", SettingType::DeathValley, {0.9f, 0.6f, 0.3f}, 1, 2, true),
      Club("Frost", SettingType::DeathValley, {0.7f, 0.9f, 1.0f}, 1, 0, false),
      Club("Frost", SettingType::Winterland, {0.7f, 0.9f, 1.0f}, 1, 1, true),
      Club("Ice", SettingType::Winterland, {0.5f, 0.8f, 0.9f}, 1, 0, false),
  };
  content.ballGroupList = std::make_shared<BallGroupList>();
  content.ballGroupList->List = {{"Balls", BallSection::Balls, panel},
                                 {"Trails", BallSection::Trails, panel},
                                 {"Hole Effects", BallSection::HoleEffects, panel}};
  content.ballList = std::make_shared<BallList>();
  // "Speed" and "Heavy" are also the balls in the catalogue ScreenTest gives the service; "Spiky"
  // is the locked one.
  content.ballList->List = {Item<BallData>("Speed", BallSection::Balls, {0.95f, 0.95f, 0.95f}, true),
                            Item<BallData>("Heavy", BallSection::Balls, {0.4f, 0.4f, 0.45f}, false),
                            Item<BallData>("Spiky", BallSection::Balls, {0.9f, 0.3f, 0.3f}, false, true)};
  content.ballTrailList = std::make_shared<TrailList>();
  content.ballTrailList->List = {Item<TrailData>("Fire", BallSection::Trails, {1.0f, 0.5f, 0.1f}, true)};
  content.ballHoleEffectList = std::make_shared<HoleEffectList>();
  content.ballHoleEffectList->List = {
      Item<HoleEffectData>("Confetti", BallSection::HoleEffects, {0.8f, 0.4f, 0.9f}, true)};
  return content;
}

}  // namespace golf::testing

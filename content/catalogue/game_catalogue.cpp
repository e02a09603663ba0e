/*
 * Reads the catalogue's JSON text into lists of items and gives them pictures drawn in code. Load
 * fetches the packed text and hands it to Parse, which checks the version and then fills one list
 * after another through ReadList and a small reader per kind of entry. Club icons need a second
 * pass over the filled club list, because their colour is written with the club panels and not
 * with the clubs. An error met while parsing leaves Parse as a CatalogueError, so callers have one
 * type to catch.
 */
#include "content/catalogue/game_catalogue.h"

#include <nlohmann/json.hpp>

#include "common/common_utils.h"
#include "content/catalogue/catalogue_pictures.h"
#include "engine/core/resources.h"
#include "engine/render/material.h"

namespace golf {

using nlohmann::json;
using engine::Color;

namespace {

// Colours are arrays of red, green and blue. Only a missing key gives the fallback: an array with
// fewer than three entries makes at() throw, which ends the whole parse.
Color ReadColor(const json& j, const char* key, Color fallback = Color::White()) {
  if (!j.contains(key)) return fallback;
  const json& c = j.at(key);
  return {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>()};
}

// The fallback stands in for a missing key only; a value that is not a string throws from get.
template <class E>
E ReadEnum(const json& j, const char* key, E fallback) {
  return j.contains(key) ? CommonUtils::ParseEnum<E>(j.at(key).get<std::string>()) : fallback;
}

// The part every ownable item shares.
void ReadItem(const json& j, CustomBasicData& item) {
  // The name is the one member an item must have, since at() throws without it; the others have
  // defaults.
  item.Name = j.at("name").get<std::string>();
  item.Rarity = ReadEnum(j, "rarity", Rarity::Standard);
  item.IsActive = j.value("active", false);
  item.IsLocked = j.value("locked", false);
}

// A list asset filled from the file: the designers' list replaces the default entry.
template <class List, class Read>
void ReadList(const json& root, const char* key, List& list, Read read) {
  list.List.clear();
  // The list's key must be present, even if its array is empty, because at() throws for a missing
  // one.
  for (const json& j : root.at(key)) {
    // The entry is created in place first, so members that the reader does not set keep their
    // defaults. The reader must not keep the reference, as the next entry may move the list's
    // storage.
    list.List.emplace_back();
    read(j, list.List.back());
  }
}

}  // namespace

GameCatalogue GameCatalogue::Parse(std::string_view text) {
  try {
    const json root = json::parse(text);
    // A missing version reads as 0, which is not Version (1), so such a text is refused like one
    // of another version.
    if (root.value("version", 0) != Version) throw CatalogueError("catalogue: unknown version");
    GameCatalogue c;
    ReadList(root, "clubs", c.clubs, [](const json& j, ClubData& club) {
      ReadItem(j, club);
      club.LevelSetting = ReadEnum(j, "setting", SettingType::GreenPark);
      club.Power = j.value("power", 1);
      club.Accuracy = j.value("accuracy", 1);
      club.Guideline = j.value("guideline", 1);
      club.Level = j.value("level", 1);
      club.Cards = j.value("cards", 1);
    });
    ReadList(root, "clubGroups", c.clubGroups, [](const json& j, ClubGroupData& group) {
      group.Name = j.at("name").get<std::string>();
      group.LevelSetting = ReadEnum(j, "setting", SettingType::GreenPark);
      group.BackgroundSprite = CataloguePictures::Card(ReadColor(j, "background"));
    });
    // Club icons take their panel's colour.
    for (ClubData& club : c.clubs.List) {
      // This grey stays when no panel has the club's setting.
      Color color(0.6f, 0.6f, 0.6f);
      // The panels are read from the JSON again because their reader above turns the colour
      // straight into a card and does not store it. The loop runs to its end, so if two panels
      // share a setting the later one decides the colour.
      for (const json& g : root.at("clubGroups")) {
        if (ReadEnum(g, "setting", SettingType::GreenPark) == club.LevelSetting) color = ReadColor(g, "background");
      }
      club.Icon = CataloguePictures::Club(color);
    }
    ReadList(root, "balls", c.balls, [](const json& j, BallData& ball) {
      ReadItem(j, ball);
      ball.BallSection = BallSection::Balls;
      const Color color = ReadColor(j, "color");
      // Material and icon are made from the same colour, so the ball in play matches its picture
      // in the bag.
      ball.Material = engine::Material::Create(engine::Shaders::Lit);
      ball.Material->SetColor(color);
      ball.Icon = CataloguePictures::Ball(color);
    });
    ReadList(root, "trails", c.trails, [](const json& j, TrailData& trail) {
      ReadItem(j, trail);
      trail.BallSection = BallSection::Trails;
      trail.Icon = CataloguePictures::Sparks(Color(0.55f, 0.75f, 1.0f));
    });
    ReadList(root, "holeEffects", c.holeEffects, [](const json& j, HoleEffectData& effect) {
      ReadItem(j, effect);
      effect.BallSection = BallSection::HoleEffects;
      effect.Icon = CataloguePictures::Sparks(Color(1.0f, 0.8f, 0.3f));
    });
    ReadList(root, "ballGroups", c.ballGroups, [](const json& j, BallGroupData& group) {
      group.Name = j.at("name").get<std::string>();
      group.BallSection = ReadEnum(j, "section", BallSection::Balls);
      group.BackgroundSprite = CataloguePictures::Card(ReadColor(j, "background"));
    });
    ReadList(root, "avatars", c.avatars, [](const json& j, PlayerAvatarData& avatar) {
      avatar.Id = j.at("id").get<std::string>();
      avatar.Avatar = CataloguePictures::Avatar(ReadColor(j, "color"));
    });
    ReadList(root, "levels", c.levels, [](const json& j, LevelData& level) {
      level.Type = ReadEnum(j, "setting", SettingType::GreenPark);
      level.Name = j.at("name").get<std::string>();
      level.Prize = j.value("prize", 0);
      level.Pay = j.value("pay", 0);
      level.Locked = j.value("locked", false);
      const Color sky = ReadColor(j, "sky", Color(0.45f, 0.65f, 0.95f));
      const Color land = ReadColor(j, "land", Color(0.4f, 0.7f, 0.35f));
      // One generated picture serves both members, and in the next line one card in the land's
      // colour serves three.
      level.HeaderImage = level.LevelImage = CataloguePictures::Header(sky, land);
      level.BgImage = level.FrameImage = level.PlateImage = CataloguePictures::Card(land);
      level.PrizeBgImage = CataloguePictures::Card(Color(0.95f, 0.75f, 0.25f));
      level.LockBgImage = CataloguePictures::Card(Color(0.3f, 0.3f, 0.35f));
    });
    return c;
  } catch (const CatalogueError&) {
    // This handler has to come before the general one, which would also match a CatalogueError and
    // put a second "catalogue: " in front of its message.
    throw;
  } catch (const std::exception& e) {
    throw CatalogueError(std::string("catalogue: ") + e.what());
  }
}

GameCatalogue GameCatalogue::Load() {
  auto text = engine::Resources::LoadText(ResourcePath);
  // This is thrown outside Parse, so the message is just "no catalogue/catalogue.json", which
  // tells a missing resource from a malformed one.
  if (!text) throw CatalogueError(std::string("no ") + ResourcePath);
  return Parse(*text);
}

}  // namespace golf

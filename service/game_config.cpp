/*
 * Turns the configuration text into a GameConfig in one pass and answers lookups on the result.
 * Parse copies each section into typed members through the small helpers above it and throws at
 * the first broken rule, so a caller never receives a half-filled object. The order of the
 * sections matters: the ads must be loaded before the free-coins entry and the ladder are checked,
 * because both checks look ids up with Ad. The lookups scan their vectors from the front.
 */
#include "service/game_config.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace golf::service {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("game configuration: " + what); }

std::int32_t Int(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return 0;
  std::int64_t value = 0;
  if (it->is_number_integer()) {
    value = it->get<std::int64_t>();
  } else if (it->is_string()) {
    try {
      std::size_t used = 0;
      // used receives how many characters stoll consumed. For "12x" it is 2 against a size of 3,
      // so the trailing text is refused instead of being dropped.
      value = std::stoll(it->get<std::string>(), &used);
      if (used != it->get<std::string>().size()) Fail(where + "." + key + " is not a whole number");
    } catch (const std::logic_error&) {
      Fail(where + "." + key + " is not a whole number");
    }
  } else {
    Fail(where + "." + key + " is not a whole number");
  }
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    Fail(where + "." + key + " does not fit 32 bits");
  }
  return static_cast<std::int32_t>(value);
}

std::string TextMember(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) Fail(where + "." + key + " must be a text");
  return it->get<std::string>();
}

// The returned reference points into doc, which must outlive it. The elements are checked here so
// that the loops in Parse can search each one by key at once.
const json& Array(const json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_array()) Fail(std::string("\"") + key + "\" must be an array");
  for (const auto& e : *it) {
    if (!e.is_object()) Fail(std::string("every element of \"") + key + "\" must be an object");
  }
  return *it;
}

}  // namespace

GameConfig GameConfig::Parse(const std::string& text) {
  auto doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) Fail("not a JSON object");
  GameConfig c;
  // The text is written again from the parsed tree, so it loses the input's whitespace but still
  // holds all sections, "Srv" included.
  c.text_ = doc.dump();
  static const std::vector<std::string> settings{"GreenPark", "DeathValley", "Winterland", "ComingSoon"};
  for (const auto& e : Array(doc, "Courses")) {
    CourseRule r{TextMember(e, "Course", "Courses"), Int(e, "EntryFee", "Courses"), Int(e, "Prize", "Courses")};
    if (std::find(settings.begin(), settings.end(), r.course) == settings.end()) Fail("unknown course " + r.course);
    if (r.entryFee < 0 || r.prize < 0) Fail("course " + r.course + " has a negative fee or prize");
    c.courses_.push_back(r);
  }
  for (const auto& e : Array(doc, "AwardByPlace")) {
    PlaceAward a{Int(e, "Place", "AwardByPlace"), Int(e, "PrizeShare", "AwardByPlace"), Int(e, "Cups", "AwardByPlace")};
    if (a.prizeShare < 0 || a.cups < 0) Fail("a place award is negative");
    c.awards_.push_back(a);
  }
  for (const auto& e : Array(doc, "Ads")) {
    AdReward a{TextMember(e, "AdsID", "Ads"), Int(e, "Coins", "Ads"), Int(e, "Gems", "Ads")};
    if (a.coins < 0 || a.gems < 0) Fail("ad " + a.id + " has a negative reward");
    c.ads_.push_back(a);
  }
  auto timers = doc.find("Timers");
  if (timers == doc.end() || !timers->is_object()) Fail("\"Timers\" must be an object");
  c.freeCoinsPeriod_ = Int(*timers, "AdFreeCoins", "Timers");
  c.adsLadderPeriod_ = Int(*timers, "AdsLadder", "Timers");
  // Int gives 0 for a missing key, so this test also catches a timer that is absent.
  if (c.freeCoinsPeriod_ <= 0 || c.adsLadderPeriod_ <= 0) Fail("both timer periods must be positive");
  if (!c.Ad(FreeCoinsAd)) Fail(std::string("\"Ads\" needs an entry for ") + FreeCoinsAd);

  auto srv = doc.find("Srv");
  if (srv == doc.end() || !srv->is_object()) Fail("\"Srv\" must be an object");
  auto ladder = srv->find("Ladder");
  if (ladder == srv->end() || !ladder->is_array() || ladder->empty() || ladder->size() > 4) {
    Fail("\"Srv\".\"Ladder\" must list one to four placements");
  }
  for (const auto& id : *ladder) {
    // The type test comes first because get would throw a JSON exception on a non-string id.
    if (!id.is_string() || !c.Ad(id.get<std::string>())) Fail("every ladder placement needs an entry in \"Ads\"");
    c.ladder_.push_back(id.get<std::string>());
  }
  auto np = srv->find("NewProfile");
  if (np == srv->end() || !np->is_object()) Fail("\"Srv\".\"NewProfile\" must be an object");
  c.newProfile_.coins = Int(*np, "Coins", "NewProfile");
  c.newProfile_.gems = Int(*np, "Gems", "NewProfile");
  c.newProfile_.currentBall = TextMember(*np, "CurrentBall", "NewProfile");
  for (const auto& club : Array(*np, "Clubs")) {
    c.newProfile_.clubs.push_back(OwnedClub{TextMember(club, "ClubId", "NewProfile.Clubs"), Int(club, "Level", "NewProfile.Clubs")});
  }
  auto selected = np->find("SelectedClubs");
  if (selected == np->end() || !selected->is_object()) Fail("\"NewProfile\".\"SelectedClubs\" must be an object");
  for (const auto& [setting, club] : selected->items()) {
    if (!club.is_string()) Fail("selected clubs are texts");
    c.newProfile_.selectedClubs.emplace_back(setting, club.get<std::string>());
  }
  return c;
}

// The pointer leads into courses_, so it must not be used after this object is gone; Award and Ad
// work the same way.
const CourseRule* GameConfig::Course(const std::string& name) const {
  for (const auto& c : courses_) {
    if (c.course == name) return &c;
  }
  return nullptr;
}

const PlaceAward* GameConfig::Award(std::int32_t place) const {
  for (const auto& a : awards_) {
    if (a.place == place) return &a;
  }
  return nullptr;
}

const AdReward* GameConfig::Ad(const std::string& id) const {
  for (const auto& a : ads_) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

// The position is the index plus one, which leaves 0 free to mean "not on the ladder": the third
// entry, at index 2, gives 3.
int GameConfig::LadderPosition(const std::string& id) const {
  for (std::size_t i = 0; i < ladder_.size(); ++i) {
    if (ladder_[i] == id) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace golf::service

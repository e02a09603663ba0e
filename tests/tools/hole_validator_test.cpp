/*
 * Checks the hole validator by feeding it one hole that passes and then the same hole with a
 * single thing spoilt at a time. Expected problems are recognised by a fragment of their text, so
 * rewording a message in the validator can fail these tests. The last test builds small records by
 * hand and checks them against the hole, first one that passes and then two that don't.
 */
#include "tools/hole_validator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/holes/hole_file.h"
#include "match/ball_level_record.h"
#include "match/records_dictionary.h"

namespace golf {
namespace {

// A sound little hole: a floor, a wall across its middle, six starts, the cup.
std::shared_ptr<HoleDefinition> Sound(const std::string& name) {
  // The floor spans x from -1.5 to 1.5 and its top lies at y = -0.1 + 0.1 = 0, just under the
  // starts. The wall spans x from -0.5 to 1.5, which leaves a gap one unit wide on the left as the
  // way to the cup.
  return std::make_shared<HoleDefinition>(HoleFile::Parse(R"({"version": 2, "name": "Sound",
    "pieces": [{"surface": "ground", "position": [0, -0.1, 0], "size": [3, 0.2, 6]},
               {"surface": "walls", "position": [0.5, 0.15, 0], "size": [2, 0.3, 0.3]}],
    "startPositions": [[-1, 0.05, -2], [-0.6, 0.05, -2], [-0.2, 0.05, -2], [0.2, 0.05, -2], [0.6, 0.05, -2], [1, 0.05, -2]],
    "cup": {"position": [0, 0, 4.5]}})", name + ".json"));
}

// True when at least one problem contains the text; other problems in the list don't matter.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const auto& p : problems) {
    if (p.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(HoleValidatorTest, ASoundHolePasses) {
  auto hole = Sound("Sound");
  EXPECT_TRUE(HoleValidator::Validate({hole}).empty());
}

TEST(HoleValidatorTest, ReportsEachFault) {
  struct Case {
    const char* fault;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*spoil)(HoleDefinition&);
    const char* says;
  };
  // Each case must break the rule its text names. The start over the void, for example, moves to x
  // = 5, well past the floor's edge at 1.5.
  const Case cases[] = {
      {"five starts", [](HoleDefinition& h) { h.startPositions.pop_back(); }, "5 start positions"},
      {"start in a wall", [](HoleDefinition& h) { h.startPositions[0] = {0.5f, 0.05f, 0}; }, "inside a solid"},
      {"start over the void", [](HoleDefinition& h) { h.startPositions[1] = {5, 0.05f, 0}; }, "no ground under it"},
      {"no time", [](HoleDefinition& h) { h.levelTime = 0; }, "time limit"},
      {"flat cup", [](HoleDefinition& h) { h.cup.dip = 0; }, "dip"},
      {"hole wider than its dip", [](HoleDefinition& h) { h.cup.holeRadius = 1; }, "hole radius"},
      {"cup walled off", [](HoleDefinition& h) {
         // Three units wide and centred on x = 0, this wall closes the full width of the floor, so
         // there is no gap like the one beside the first wall.
         HolePiece wall;
         wall.surface = HoleSurface::Walls;
         wall.position = {0, 0.15f, 2};
         wall.size = {3, 0.3f, 0.3f};
         h.pieces.push_back(wall);
       }, "no way to the cup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // A new hole for every case, so one fault doesn't leak into the next.
    auto hole = Sound("Spoilt");
    c.spoil(*hole);
    auto problems = HoleValidator::Validate({hole});
    EXPECT_TRUE(Mentions(problems, c.says)) << (problems.empty() ? "no problem found" : problems.front());
  }
  // Both holes are sound on their own; the clash shows up only when they are validated in one
  // call.
  auto problems = HoleValidator::Validate({Sound("Twice"), Sound("Twice")});
  EXPECT_TRUE(Mentions(problems, "used by another hole"));
}

TEST(HoleValidatorTest, RecordsMustEndInTheCupOfAHoleThatExists) {
  auto hole = Sound("Sound");
  // The validator judges a run by its last sample, so the first one merely has to exist.
  auto record = [](std::string level, engine::Vector3 last) {
    auto r = std::make_shared<BallLevelRecord>();
    r->SetLevelName(level);
    r->SetMetaData(GameMode::Classic, "Guest_0", 0);
    r->Add({0, 0.1f, -2});
    r->Add(last);
    r->SetLevelFinished(2);
    return r;
  };
  RecordsDictionary records;
  records.AddRecord("Sound", record("Sound", {0.05f, -0.2f, 4.5f}));
  EXPECT_TRUE(HoleValidator::ValidateRecords({hole}, records).empty());
  // This run ends 0.6 to the side of the cup's centre. It joins the good run under the same name,
  // so the check must look at every run of a hole.
  records.AddRecord("Sound", record("Sound", {0.6f, 0.1f, 4.5f}));
  records.AddRecord("Gone", record("Gone", {0, 0, 0}));
  auto problems = HoleValidator::ValidateRecords({hole}, records);
  EXPECT_TRUE(Mentions(problems, "outside the cup"));
  EXPECT_TRUE(Mentions(problems, "Gone: records of a hole that does not exist"));
}

}  // namespace
}  // namespace golf

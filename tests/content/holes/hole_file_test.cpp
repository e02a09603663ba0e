/*
 * Checks how HoleFile::Parse turns JSON text into a HoleDefinition: which defaults fill the gaps,
 * how the older tee format is converted and which texts are refused. The second argument names the
 * source, and every error has to repeat it.
 */
#include "content/holes/hole_file.h"

#include <gtest/gtest.h>

#include <string>

using golf::HoleDefinition;
using golf::HoleFile;
using golf::HoleFileError;
using golf::HoleSurface;
using golf::PieceShape;

namespace {

TEST(HoleFileTest, MissingValuesTakeTheirDefaults) {
  HoleDefinition hole = HoleFile::Parse(R"({"version": 2, "name": "Short",
    "pieces": [{"shape": "ramp", "surface": "ice", "size": [2, 0.5, 3]}, {}],
    "cup": {"position": [0, 0, 4]}})", "short.json");
  EXPECT_EQ(hole.name, "Short");
  EXPECT_EQ(hole.levelTime, HoleDefinition::DefaultLevelTime);
  ASSERT_EQ(hole.pieces.size(), 2u);
  EXPECT_EQ(hole.pieces[0].shape, PieceShape::Ramp);
  EXPECT_EQ(hole.pieces[0].surface, HoleSurface::Ice);
  EXPECT_EQ(hole.pieces[0].size, engine::Vector3(2, 0.5f, 3));
  EXPECT_EQ(hole.pieces[1].shape, PieceShape::Box);
  EXPECT_EQ(hole.pieces[1].surface, HoleSurface::Ground);
  // A piece without a name is called after its index in the list, here 1.
  EXPECT_EQ(hole.pieces[1].name, "piece1");
  EXPECT_FALSE(hole.pieces[1].color.has_value());
  EXPECT_EQ(hole.cup.position, engine::Vector3(0, 0, 4));
  // Compared with a fresh HoleCup and not with a number, so the test still holds when the default
  // changes.
  EXPECT_EQ(hole.cup.holeRadius, golf::HoleCup{}.holeRadius);
  EXPECT_EQ(hole.camera.heading, 0);
}

TEST(HoleFileTest, AVersion1TeeBecomesSixStartPositionsInARow) {
  HoleDefinition hole = HoleFile::Parse(
      R"({"version": 1, "name": "Old", "tee": {"center": [1, 0.2, -5], "across": [0.4, 0, 0]},
          "cup": {"position": [0, 0, 4]}})", "old.json");
  ASSERT_EQ(hole.startPositions.size(), static_cast<size_t>(HoleDefinition::StartPositionCount));
  // Six positions 0.4 apart are centred on x = 1, so they run from 1 - 2.5 * 0.4 = 0 to 1 + 2.5 *
  // 0.4 = 2.
  EXPECT_FLOAT_EQ(hole.startPositions.front().x, 0.0f);
  EXPECT_FLOAT_EQ(hole.startPositions.back().x, 2.0f);
  for (const auto& p : hole.startPositions) {
    EXPECT_FLOAT_EQ(p.y, 0.2f);
    EXPECT_FLOAT_EQ(p.z, -5.0f);
  }
}

TEST(HoleFileTest, RefusesWhatItCannotRead) {
  // The second text is a fragment the error message must contain, so a refusal for some other
  // reason does not pass.
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"not json", "bad.json"},
      {"[1, 2]", "not a JSON object"},
      {R"({"name": "x"})", "no \"version\""},
      {R"({"version": 0})", "unknown version 0"},
      {R"({"version": 3})", "newer"},
      {R"({"version": 2, "levelTime": "long", "cup": {"position": [0, 0, 4]}})", "bad.json"},
      {R"({"version": 2, "pieces": [{"surface": "lava"}]})", "lava"},
      {R"({"version": 2, "pieces": [{"shape": "cone"}]})", "cone"},
      {R"({"version": 2, "startPositions": [[1, 2]]})", "[x, y, z]"},
      // A hole nobody could finish.
      {R"({"version": 2, "name": "NoCup", "pieces": [{}]})", "no \"cup\""},
      {R"({"version": 1, "name": "NoCup", "cup": {"depth": 0.3}})", "cup: no \"position\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A plain EXPECT_THROW would not be enough, because the message is checked as well. Parse
    // returning normally is the failure reported by ADD_FAILURE.
    try {
      HoleFile::Parse(c.text, "bad.json");
      ADD_FAILURE() << "accepted";
    } catch (const HoleFileError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace

/*
 * Checks the life of a recorded run: sampled from a rolling ball, written to bytes or a file, read
 * back and replayed on an opponent. BallLevelRecord holds one position per step, BallRecordPlayer
 * turns its clock into a position and raises visibility, trail and hole events, and
 * RecordsDictionary groups runs by hole and guards the file format. The format tests patch bytes
 * at computed offsets, so they depend on the field order of a record. The last tests compare a
 * whole replay with the physics it came from and check how a row of results adds up its holes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "match/ball_level_record.h"
#include "match/ball_record_player.h"
#include "match/ball_record_writer.h"
#include "match/player_data.h"
#include "match/records_dictionary.h"
#include "test_course.h"

using namespace golf;
using engine::Vector3;

namespace {

// Sample i lies at x = i, so an x read back is the time in steps: 2.5 means halfway between
// samples 2 and 3. The finish time comes to samples / 60 seconds, and the start position also
// names the player, as in "Guest_3".
std::shared_ptr<BallLevelRecord> Record(const std::string& level, int start, int samples, int turns = 1) {
  auto r = std::make_shared<BallLevelRecord>();
  r->SetLevelName(level);
  for (int i = 0; i < samples; ++i) r->Add({static_cast<float>(i), 0, 0});
  r->SetLevelFinished(turns);
  r->SetMetaData(GameMode::Race, "Guest_" + std::to_string(start), start);
  return r;
}

// Holds a replay player, the ball it moves and a tally of its events. The runner is built first,
// before the objects are created. The handlers capture this, so a harness must stay where it was
// built.
struct ReplayHarness {
  engine::HeadlessRunner runner;
  engine::GameObject* ball = engine::GameObject::Create("ball");
  BallRecordPlayer* player = engine::GameObject::Create("opponent")->AddComponent<BallRecordPlayer>();
  std::vector<bool> visibility;
  int holeReached = 0, trailCleared = 0;
  // Declared last, so it is destroyed first, while the vector and counters that the handlers write
  // to still exist.
  engine::CompositeDisposable subs;
  ReplayHarness() {
    // Subscribed before any test calls Init, because Init itself already reports the ball as
    // hidden.
    subs.Add(player->VisibilityChanged.Subscribe([this](bool v) { visibility.push_back(v); }));
    subs.Add(player->HoleReached.Subscribe([this] { ++holeReached; }));
    subs.Add(player->ClearTrail.Subscribe([this] { ++trailCleared; }));
  }
};

}  // namespace

TEST(BallLevelRecordTest, PositionAtTimeInterpolatesAndClampsToTheEnds) {
  auto r = Record("h", 0, 4);
  const float F = BallLevelRecord::FrameTime;
  struct Case {
    float time;
    float x;
  } cases[] = {{-3, 0}, {0, 0}, {0.5f * F, 0.5f}, {1.25f * F, 1.25f}, {3 * F, 3}, {10, 3}};
  // 1.25 steps falls between samples 1 and 2 and gives 1 + 0.25 × (2 − 1) = 1.25. Times before the
  // start take the first sample, and times past the end take the last.
  for (auto c : cases) EXPECT_NEAR(r->GetPosition(c.time).x, c.x, 1e-4f) << c.time;
  EXPECT_NEAR(Record("h", 0, 600)->LevelFinishTime(), 10.0f, 1e-4f);
  BallLevelRecord empty;
  // With no samples there is no end to clamp to, so asking for a position is an error.
  EXPECT_THROW(empty.GetPosition(0), std::logic_error);
}

TEST(BallRecordPlayerTest, ClassicOpponentVisibleDuringStartThenHolesOutOnce) {
  ReplayHarness h;
  auto record = std::make_shared<BallLevelRecord>();
  for (int i = 0; i < 600; ++i) record->Add({2.0f * i, 0, 0});
  record->SetLevelFinished(1);
  // The clock starts at -3 s, the length of the start sequence. The last argument decides whether
  // the ball stays hidden while the clock is negative; here it does not.
  h.player->Init(&h.ball->transform(), record, -3, false);
  EXPECT_EQ(h.visibility, std::vector<bool>{false});
  h.runner.Frame();
  EXPECT_EQ(h.visibility, (std::vector<bool>{false, true}));  // waiting at its start, visible
  EXPECT_EQ(h.ball->transform().position(), Vector3(0, 0, 0));
  // t passes 10 s at 13 s after the start.
  ASSERT_TRUE(h.runner.RunUntil([&] { return h.holeReached > 0; }, 2000));
  EXPECT_GT(engine::Time::time(), 13.0f);
  EXPECT_LT(engine::Time::time(), 13.0f + 2 * BallLevelRecord::FrameTime);
  EXPECT_EQ(h.visibility.back(), false);
  h.runner.Frames(60);
  // A second more of frames after the end must not report the hole again.
  EXPECT_EQ(h.holeReached, 1);
  // The ball stays at the last sample: 2 × 599 = 1198.
  EXPECT_EQ(h.ball->transform().position(), Vector3(1198, 0, 0));
  // Two units per sample: every frame of the run is a jump.
  EXPECT_GE(h.trailCleared, 599);
}

TEST(BallRecordPlayerTest, RaceOpponentHiddenUntilItsTimeAndSmallMovesKeepTheTrail) {
  ReplayHarness h;
  auto slow = std::make_shared<BallLevelRecord>();
  // These samples end at x = 1.19, so the extra one at 5 is a step of 3.81 and the only one of a
  // unit or more.
  for (int i = 0; i < 120; ++i) slow->Add({i * 0.01f, 0, 0});
  slow->Add({5, 0, 0});  // one recorded jump
  slow->SetLevelFinished(1);
  h.player->Init(&h.ball->transform(), slow, -0.5f, true);
  // The clock stands at -0.05 s here and at 0.05 s after the next advance, so the two checks lie
  // on either side of zero.
  h.runner.Advance(0.45);
  EXPECT_EQ(h.visibility, std::vector<bool>{false});
  h.runner.Advance(0.1);
  EXPECT_EQ(h.visibility, (std::vector<bool>{false, true}));
  EXPECT_EQ(h.trailCleared, 0);
  // This takes the clock to about 2.15 s, past the end of the 121 samples at 2.02 s, so the jump
  // has been played.
  h.runner.Advance(2.1);
  EXPECT_EQ(h.trailCleared, 1);
}

TEST(BallRecordPlayerTest, AJumpOfOneUnitOrMoreClearsTheTrail) {
  struct Case {
    float jump;
    int cleared;
  } cases[] = {{0.999f, 0}, {1.0f, 1}, {1.5f, 1}};
  for (auto c : cases) {
    // A new harness for each case starts the clear count at zero.
    ReplayHarness h;
    auto still = std::make_shared<BallLevelRecord>();
    for (int i = 0; i < 10; ++i) still->Add({0, 0, 0});
    still->SetLevelFinished(1);
    // The ball stands that far from where the record puts it on the first frame.
    h.ball->transform().SetPosition({c.jump, 0, 0});
    h.player->Init(&h.ball->transform(), still, 0, false);
    // All samples are at the origin, so the first frame moves the ball by exactly the case's
    // distance. The limit is inclusive: 1.0 clears the trail and 0.999 does not.
    h.runner.Frame();
    EXPECT_EQ(h.ball->transform().position(), Vector3(0, 0, 0)) << c.jump;
    EXPECT_EQ(h.trailCleared, c.cleared) << c.jump;
  }
}

TEST(BallRecordPlayerTest, RecordWithoutSamplesIsNeverPlayed) {
  ReplayHarness h;
  engine::ScopedLogCapture capture;
  h.ball->transform().SetPosition({7, 7, 7});
  h.player->Init(&h.ball->transform(), std::make_shared<BallLevelRecord>(), -3, false);
  // Five seconds, well past the three that the clock would need to reach zero, so a replay that
  // merely started late would show.
  h.runner.Frames(300);
  EXPECT_EQ(h.player->GetLevelRecord(), nullptr);
  EXPECT_EQ(h.ball->transform().position(), Vector3(7, 7, 7));
  EXPECT_EQ(h.holeReached, 0);
  EXPECT_TRUE(capture.sink().Contains(engine::LogLevel::Warning, "no samples"));
}

TEST(RecordsDictionaryTest, BinaryRoundTripKeepsRecordsGroupsAndOrder) {
  RecordsDictionary d;
  // Hole B goes in before Hole A, so a dictionary that sorted its names would fail the order
  // check.
  d.AddRecord("Hole B", Record("Hole B", 2, 3, 4));
  d.AddRecord("Hole A", Record("Hole A", 0, 5, 2));
  // Added after Hole A yet stored with the first Hole B run, which makes it index 1 of that group.
  d.Add("Hole B", Record("Hole B", 5, 1, 7));
  auto bytes = d.Serialize();
  auto back = RecordsDictionary::Deserialize(bytes);
  EXPECT_EQ(back.LevelNames(), (std::vector<std::string>{"Hole B", "Hole A"}));
  ASSERT_NE(back.Find("Hole B"), nullptr);
  ASSERT_EQ(back.Find("Hole B")->size(), 2u);
  EXPECT_EQ(back.Find("Hole C"), nullptr);
  const BallLevelRecord& r = *back.Find("Hole B")->at(1);
  const BallLevelRecord& original = *d.Find("Hole B")->at(1);
  EXPECT_EQ(r.levelName, original.levelName);
  EXPECT_EQ(r.playerId, "Guest_5");
  EXPECT_EQ(r.startPositionIndex, 5);
  EXPECT_EQ(r.GetGameMode(), GameMode::Race);
  EXPECT_EQ(r.levelFinishTime, original.levelFinishTime);
  EXPECT_EQ(r.levelTurnsCount, 7);
  EXPECT_EQ(r.positions, original.positions);
  // Writing the loaded data again gives the same bytes, so fields not compared above are covered
  // as well.
  EXPECT_EQ(back.Serialize(), bytes);
}

TEST(RecordsDictionaryTest, FileRoundTripAndWriteFailuresAreReported) {
  RecordsDictionary d;
  d.AddRecord("Hole", Record("Hole", 3, 4, 2));
  const std::string path = ::testing::TempDir() + "records_dictionary_file_test.bin";
  d.SaveToFile(path);
  auto back = RecordsDictionary::LoadFromFile(path);
  std::remove(path.c_str());
  ASSERT_NE(back.Find("Hole"), nullptr);
  EXPECT_EQ(back.Find("Hole")->at(0)->positions, d.Find("Hole")->at(0)->positions);
  // The file was removed just above, so this is the error for a file that is not there.
  EXPECT_THROW(RecordsDictionary::LoadFromFile(path), std::runtime_error);
  // A full disk shows only when the buffered bytes are written out: that must not pass as saved.
  if (std::FILE* full = std::fopen("/dev/full", "wb")) {
    // Opening was only a probe. On Linux this device opens normally and then refuses written data
    // for lack of space; where it cannot be opened the check is skipped.
    std::fclose(full);
    EXPECT_THROW(d.SaveToFile("/dev/full"), std::runtime_error);
  }
}

TEST(RecordsDictionaryTest, RefusesDamagedFiles) {
  RecordsDictionary d;
  d.AddRecord("Hole", Record("Hole", 1, 2));
  auto good = d.Serialize();
  // Every truncation fails cleanly.
  for (size_t n = 0; n < good.size(); ++n) {
    // Lengths run from an empty file to one byte short of the whole.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    EXPECT_THROW(RecordsDictionary::Deserialize(cut), RecordsFormatError) << n;
  }
  // Works on a copy, so each damaged file differs from the good one in a single place.
  auto patched = [&](size_t at, uint8_t value) {
    auto b = good;
    b[at] = value;
    return b;
  };
  // The file ends with the two samples and the checksum.
  const size_t samplesCount = good.size() - 4 - 2 * 12 - 4;
  // Counted back from the end: 4 bytes of checksum, 24 of samples and 4 of count, then strokes and
  // finish time at 4 bytes each. For this file of 79 bytes the sample count is at 47 and the
  // finish time at 39.
  const size_t finishTime = samplesCount - 8;
  auto withFloat = [&](size_t at, float value) {
    auto b = good;
    std::memcpy(&b[at], &value, sizeof value);
    return b;
  };
  // Numbers are stored low byte first, so patching one byte is enough: at 8 the record count goes
  // from 1 to 200, and at 12 the length of "Hole" goes from 4 to 255. Eight bytes before the end
  // lies the z of the second sample.
  std::vector<std::vector<uint8_t>> bad = {
      patched(0, 'X'),             // magic
      patched(4, 9),               // version
      patched(8, 200),             // record count beyond the data
      patched(12, 0xFF),           // name length
      patched(samplesCount, 50),   // sample count beyond the data
      // A finish time that is no number would hide the opponent for good and upset the order.
      withFloat(finishTime, std::numeric_limits<float>::quiet_NaN()),
      withFloat(finishTime, std::numeric_limits<float>::infinity()),
      withFloat(finishTime, -std::numeric_limits<float>::infinity()),
      withFloat(good.size() - 8, std::numeric_limits<float>::quiet_NaN()),  // a sample
      withFloat(good.size() - 8, 3.5f),                                     // a sample changed: the checksum
  };
  auto trailing = good;
  trailing.push_back(0);
  bad.push_back(trailing);
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_THROW(RecordsDictionary::Deserialize(bad[i]), RecordsFormatError) << i;
}

TEST(RecordsDictionaryTest, LeavesOutOnlyRecordsItCannotPlayAndKeepsNoSpareRoom) {
  // This game never writes such records: the file is patched as an older or newer game's would be.
  RecordsDictionary mixed;
  mixed.AddRecord("Hole", Record("Hole", 1, 1));
  mixed.AddRecord("Hole", Record("Hole", 2, 3));
  mixed.AddRecord("Hole", Record("Hole", 3, 4));
  mixed.AddRecord("Other", Record("Other", 4, 5));
  auto bytes = mixed.Serialize();
  // Record layout: name, player id ("Guest_N"), start, mode, time, strokes, sample count, samples.
  constexpr size_t FileHeader = 12, Names = 4 + 4 + 4 + 7, ModeAt = Names + 4, CountAt = Names + 4 * 4, Sample = 12;
  // Steps over the records before the wanted one, sized by the unpatched dictionary. Names is
  // worked out for a four-letter hole, so this holds up to index 3; "Other" is longer and
  // therefore comes last. Example: record 2 starts at 12 + 51 + 75 = 138.
  auto recordAt = [&](int index) {
    size_t at = FileHeader;
    for (int i = 0; i < index; ++i) at += CountAt + 4 + Sample * mixed.values[i]->positions.size();
    return at;
  };
  auto put = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
  // The third record's mode becomes a newer game's; the first record loses its only sample.
  put(recordAt(2) + ModeAt, 7);
  // The third record was patched first because recordAt measures the bytes as they were written.
  // Once the first record's sample is cut out, everything after it lies 12 bytes earlier and the
  // offsets no longer fit.
  const size_t firstCount = recordAt(0) + CountAt;
  put(firstCount, 0);
  bytes.erase(bytes.begin() + static_cast<long>(firstCount + 4), bytes.begin() + static_cast<long>(firstCount + 4 + Sample));
  // Saved as the first version, which has no checksum to mend after the patches.
  put(4, 1);
  // Drops the checksum, which the first version does not have. Left in place, its four bytes would
  // count as extra data after the last record.
  bytes.resize(bytes.size() - 4);
  engine::ScopedLogCapture capture;
  auto loaded = RecordsDictionary::Deserialize(bytes);
  ASSERT_NE(loaded.Find("Hole"), nullptr);
  // Of the three runs, the first has no samples and the third has a mode this game does not know,
  // so only the one from start position 2 is left.
  ASSERT_EQ(loaded.Find("Hole")->size(), 1u);
  EXPECT_EQ(loaded.Find("Hole")->at(0)->startPositionIndex, 2);
  ASSERT_NE(loaded.Find("Other"), nullptr);
  // This record follows the one with the unknown mode. Reading it whole shows that a record left
  // out is still stepped over by its full length.
  EXPECT_EQ(loaded.Find("Other")->at(0)->positions.size(), 5u);
  EXPECT_TRUE(capture.sink().Contains(engine::LogLevel::Warning, "no samples"));
  EXPECT_TRUE(capture.sink().Contains(engine::LogLevel::Warning, "unknown game mode 7"));
  // A loaded run holds its samples and no room to record more.
  for (const auto& r : loaded.values) EXPECT_EQ(r->positions.capacity(), r->positions.size()) << r->levelName;
}

// A file of the first version, written out byte by byte: no checksum after the last record.
TEST(RecordsDictionaryTest, ReadsTheFirstVersionAndSavesTheCurrentOneAndRefusesNewerOnesClearly) {
  std::vector<uint8_t> v1;
  auto u32 = [&](uint32_t v) {
    // Shifts out the low byte first, so the layout does not depend on the machine: 1 becomes 01 00
    // 00 00.
    for (int i = 0; i < 4; ++i) v1.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // Copies the bits of the float instead of converting its value, then writes them in the same
  // byte order.
  auto f32 = [&](float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32(bits);
  };
  // A length and then the characters, with no terminator: "Meadow" takes 4 + 6 bytes.
  auto text = [&](const std::string& t) {
    u32(static_cast<uint32_t>(t.size()));
    v1.insert(v1.end(), t.begin(), t.end());
  };
  v1.insert(v1.end(), {'G', 'R', 'P', 'L'});
  u32(1);  // version
  u32(1);  // records
  text("Meadow");
  text("Guest_2");
  u32(2);        // start position
  u32(0);        // Classic
  f32(2 / 60.0f);  // finish time
  u32(3);        // strokes
  u32(2);        // samples
  for (float x : {1.0f, 2.0f}) {
    f32(x);
    f32(0.5f);
    f32(-x);
  }

  RecordsDictionary read = RecordsDictionary::Deserialize(v1);
  ASSERT_NE(read.Find("Meadow"), nullptr);
  const BallLevelRecord& r = *read.Find("Meadow")->at(0);
  EXPECT_EQ(r.playerId, "Guest_2");
  EXPECT_EQ(r.startPositionIndex, 2);
  EXPECT_EQ(r.GetGameMode(), GameMode::Classic);
  EXPECT_EQ(r.levelTurnsCount, 3);
  EXPECT_FLOAT_EQ(r.levelFinishTime, 2 / 60.0f);
  EXPECT_EQ(r.positions, (std::vector<Vector3>{{1, 0.5f, -1}, {2, 0.5f, -2}}));

  // Saved again, it is a file of the current version holding the same run.
  std::vector<uint8_t> saved = read.Serialize();
  uint32_t savedVersion;
  std::memcpy(&savedVersion, &saved[4], 4);
  EXPECT_EQ(savedVersion, RecordsDictionary::FormatVersion);
  // Nothing else grew: the current version differs from the first by its number and the four bytes
  // at the end.
  EXPECT_EQ(saved.size(), v1.size() + 4) << "the checksum";
  EXPECT_EQ(RecordsDictionary::Deserialize(saved).Find("Meadow")->at(0)->positions, r.positions);

  // Zero was never a version, and one above the current belongs to a newer game. The checksum is
  // left stale, so getting these messages also shows that the version is looked at first.
  for (uint32_t version : {0u, RecordsDictionary::FormatVersion + 1}) {
    auto other = saved;
    std::memcpy(&other[4], &version, 4);
    try {
      RecordsDictionary::Deserialize(other);
      // Reported without leaving the loop, so the other version is still tried.
      ADD_FAILURE() << "version " << version << " accepted";
    } catch (const RecordsFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(version ? "is newer than this game reads" : "unknown replay file version"),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(RecordsDictionaryTest, RefusesToSaveWhatCouldNotBeLoadedBack) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Each entry spoils one field of a run that is otherwise fine, so the refusal can only come from
  // that field. The run has three samples, which is why positions[1] exists.
  const std::vector<std::pair<const char*, std::function<void(BallLevelRecord&)>>> cases = {
      {"name too long", [](BallLevelRecord& r) { r.levelName = std::string(2000, 'h'); }},
      {"player id too long", [](BallLevelRecord& r) { r.playerId = std::string(2000, 'p'); }},
      {"unknown mode", [](BallLevelRecord& r) { r.gameMode = 7; }},
      {"no samples", [](BallLevelRecord& r) { r.positions.clear(); }},
      {"time not a number", [nan](BallLevelRecord& r) { r.levelFinishTime = nan; }},
      {"infinite time", [inf](BallLevelRecord& r) { r.levelFinishTime = inf; }},
      {"sample not a number", [nan](BallLevelRecord& r) { r.positions[1].y = nan; }},
  };
  const std::string path = ::testing::TempDir() + "records_dictionary_refused_test.bin";
  for (const auto& [what, damage] : cases) {
    RecordsDictionary d;
    d.AddRecord("Hole", Record("Hole", 1, 3));
    // Puts a good file in place first, so there is something that a refused save could destroy.
    d.SaveToFile(path);
    auto bad = Record("Hole", 2, 3);
    damage(*bad);
    d.AddRecord("Hole", bad);
    EXPECT_THROW(d.Serialize(), std::invalid_argument) << what;
    // The refusal must come before the file is opened for writing, since opening it would already
    // empty the earlier save.
    EXPECT_THROW(d.SaveToFile(path), std::invalid_argument) << what;
    // The file saved before stays as it was.
    ASSERT_NE(RecordsDictionary::LoadFromFile(path).Find("Hole"), nullptr) << what;
    // One run, not two: the good one saved before, without the damaged one added since.
    EXPECT_EQ(RecordsDictionary::LoadFromFile(path).Find("Hole")->size(), 1u) << what;
  }
  std::remove(path.c_str());
}

namespace {
// Notes the body's position at each physics step, as a second witness beside the record writer. rb
// has to be set before the first step runs.
struct PositionLog : engine::Behaviour {
  engine::Rigidbody* rb = nullptr;
  std::vector<Vector3> positions;
  void FixedUpdate() override { positions.push_back(rb->position()); }
};
}  // namespace

// Records a real run in an inner scope, so that its runner and course are gone before the replay
// harness starts an engine of its own. The record is shared and the positions are copied out, so
// both outlast that scope.
TEST(RecordAndPlaybackTest, ReplayedPositionsEqualRecordedOnesAtEveryStep) {
  std::shared_ptr<BallLevelRecord> record;
  std::vector<Vector3> truth;
  {
    engine::HeadlessRunner runner;
    golf::testing::TestCourse course;
    course.PlaceBall(course.Tee(golf::testing::TestCourse::GroundLane, 2));
    auto* writer = course.ball->gameObject().AddComponent<BallRecordWriter>();
    // Writer and log join the ball together, before any step has run, so their lists start at the
    // same step and can be compared index by index.
    auto* log = course.ball->gameObject().AddComponent<PositionLog>();
    log->rb = course.ball->Rigidbody();
    writer->Init(course.ball->Rigidbody());
    writer->SetLevelName("Test Hole");
    // Three shots: at the wall, back across the ice lane, into the sand.
    struct Shot {
      Vector3 direction;
      float tension;
    } shots[] = {{{0, 0, 1}, 1.0f}, {{0.5f, 0, -1}, 0.7f}, {{1, 0, 0.3f}, 0.9f}};
    int turns = 0;
    for (const Shot& shot : shots) {
      course.ball->HitBall(shot.direction, shot.tension);
      ++turns;
      runner.Frame();
      ASSERT_TRUE(runner.RunUntil([&] { return !course.ball->IsMoving(); }, 1000));
      // Resting steps are recorded too, so the replay also has to hold the ball still between
      // shots.
      runner.Frames(10);
    }
    writer->OnLevelFinished(turns, GameMode::Classic, "Guest_0", 0);
    record = writer->GetLastLevelRecord();
    truth = log->positions;
  }
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->levelTurnsCount, 3);
  EXPECT_EQ(record->levelName, "Test Hole");
  ASSERT_EQ(record->positions, truth);  // bit for bit
  // Keeps the comparison from passing on an empty or very short run.
  ASSERT_GT(truth.size(), 100u);

  ReplayHarness h;
  h.player->Init(&h.ball->transform(), record, 0, false);
  // Frame k draws time k × FrameTime, which is sample k.
  for (size_t k = 1; k < truth.size(); ++k) {
    h.runner.Frame();
    // The recording matched exactly, but here the position comes from a clock and interpolation,
    // so rounding is allowed for.
    ASSERT_LT(engine::Distance(h.ball->transform().position(), truth[k]), 1e-4f) << k;
  }
}

TEST(PlayerDataTest, TotalsForOpponentAndPlayerRows) {
  PlayerData opponent("Ann", nullptr, false);
  EXPECT_EQ(opponent.PreTotalTurns(), 0);
  EXPECT_EQ(opponent.PreTotalTime(), 0);
  opponent.AddLevelRecord(Record("h1", 0, 60, 7));
  opponent.AddLevelRecord(Record("h2", 0, 120, 4));
  EXPECT_EQ(opponent.Turns(), 7);  // the current hole counts once holed out
  // The record added last is the current hole. Holing out adds its 4 strokes to the 7 from before
  // and gives 11.
  opponent.SetIsHoleReached(true);
  EXPECT_EQ(opponent.Turns(), 11);
  // 60 and 120 samples last 1 s and 2 s. The total takes both, while PreTotalTime leaves out the
  // current hole and stays at 1 s.
  EXPECT_NEAR(opponent.TotalTime(), 3.0f, 1e-4f);
  EXPECT_NEAR(opponent.PreTotalTime(), 1.0f, 1e-4f);

  PlayerData you("You", nullptr, true);
  you.SetPlayerTurns(9);
  you.SetPlayerTime(42.5f);
  // The match gives the player's row no records; whatever it holds, every total is the
  // accumulated value, holed out or not (a timed-out Classic hole is not holed out).
  for (int records : {0, 1}) {
    // This run has 2 strokes and lasts 1 s, so adding it in by mistake would show as 11 strokes or
    // 43.5 s.
    if (records > 0) you.AddLevelRecord(Record("h1", 0, 60, 2));
    for (bool holed : {false, true}) {
      you.SetIsHoleReached(holed);
      EXPECT_EQ(you.TotalTurns(), 9) << records << holed;
      EXPECT_EQ(you.PreTotalTurns(), 9) << records << holed;
      EXPECT_EQ(you.ShownTotalTurns(), 9) << records << holed;
      EXPECT_EQ(you.TotalTime(), 42.5f) << records << holed;
      EXPECT_EQ(you.PreTotalTime(), 42.5f) << records << holed;
    }
  }
}

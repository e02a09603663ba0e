#include "content/bot/bot_golfer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "match/ball_level_record.h"
#include "match/ball_physics.h"
#include "match/ball_record_writer.h"
#include "content/bot/course_distance_field.h"

namespace golf {

using engine::Vector3;

namespace {

// Candidate shots that end in the cup beat every other; among them the quicker one.
constexpr float HoledScore = -1000;
constexpr float OutScore = 1e6f;
// How many of the best shots are checked for a miss, and the least miss every golfer allows for.
constexpr size_t RobustCandidates = 6;
constexpr float MinAimMargin = 1.0f;
constexpr float MinTensionMargin = 0.02f;

Vector3 Heading(float degrees) {
  const float r = degrees * engine::Mathf::Deg2Rad;
  return {std::sin(r), 0, std::cos(r)};
}

struct Candidate {
  float degrees = 0;
  float tension = 0;
  float score = OutScore;
};

}  // namespace

BotSkill BotSkill::Level(int level) {
  switch (std::clamp(level, 0, 3)) {
    case 0:
      return {.aimErrorDegrees = 0, .tensionError = 0, .minThinkSeconds = 0.5f, .maxThinkSeconds = 1.0f};
    case 1:
      return {.aimErrorDegrees = 1.5f, .tensionError = 0.02f, .minThinkSeconds = 0.6f, .maxThinkSeconds = 1.4f};
    case 2:
      return {.aimErrorDegrees = 3.5f, .tensionError = 0.05f, .minThinkSeconds = 0.8f, .maxThinkSeconds = 1.8f};
    default:
      return {.aimErrorDegrees = 7, .tensionError = 0.1f, .minThinkSeconds = 1.0f, .maxThinkSeconds = 2.2f};
  }
}

BotGolfer::BotGolfer(BotSkill skill, uint32_t seed) : skill(skill), random(seed) {}

float BotGolfer::Uniform(float lo, float hi) {
  // From the generator's raw output, so a seed plays the same round with any standard library.
  const float unit = static_cast<float>(random() - std::mt19937::min()) /
                     static_cast<float>(std::mt19937::max() - std::mt19937::min());
  return lo + (hi - lo) * unit;
}

Shot BotGolfer::ChooseShot(HoleSimulation& simulation, const CourseDistanceField& field) {
  BallPhysics& ball = simulation.Ball();
  const Vector3 from = simulation.BallPosition();
  auto evaluate = [&](float degrees, float tension) {
    Candidate c{degrees, std::clamp(tension, 0.05f, 1.0f), OutScore};
    const ShotOutcome outcome = simulation.Play({Heading(c.degrees), c.tension});
    if (outcome.holed) {
      c.score = HoledScore + static_cast<float>(outcome.frames) / 1000;
    } else if (!outcome.out) {
      c.score = field.DistanceToCup(outcome.rest);
    }
    ball.SetIsPhysicsActive(false);
    ball.SetPosition(from, false);
    if (outcome.holed) simulation.LetTheCupSettle();
    simulation.Idle(1);
    return c;
  };
  auto better = [](const Candidate& a, const Candidate& b) { return a.score < b.score; };

  const Vector3 toCup = simulation.Hole().cup.position - from;
  const float aim = std::atan2(toCup.x, toCup.z) * engine::Mathf::Rad2Deg;
  // Straight at the cup first: near it, one of these usually drops and the search can stop.
  std::vector<Candidate> tried;
  for (float offset : {0.0f, -2.0f, 2.0f}) {
    for (float tension = 0.1f; tension <= 1.001f; tension += 0.05f) tried.push_back(evaluate(aim + offset, tension));
  }
  if (std::min_element(tried.begin(), tried.end(), better)->score > HoledScore + 100) {
    // A fan all round (banks and detours), then a closer look around the three best of it.
    std::vector<Candidate> fan;
    for (int k = 0; k < 24; ++k) {
      for (float tension : {0.15f, 0.3f, 0.45f, 0.6f, 0.8f, 1.0f}) fan.push_back(evaluate(aim + 15.0f * k, tension));
    }
    std::sort(fan.begin(), fan.end(), better);
    for (size_t i = 0; i < 3 && i < fan.size(); ++i) {
      for (float dd : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f}) {
        for (float dt : {-0.08f, -0.04f, 0.0f, 0.04f, 0.08f}) {
          tried.push_back(evaluate(fan[i].degrees + dd, fan[i].tension + dt));
        }
      }
    }
    tried.insert(tried.end(), fan.begin(), fan.end());
  }
  // A golfer knows its hand: of the best shots it takes the first that stays on the course when
  // it misses by as much as it may.
  std::sort(tried.begin(), tried.end(), better);
  const float aimMargin = std::max(skill.aimErrorDegrees, MinAimMargin);
  const float tensionMargin = std::max(skill.tensionError, MinTensionMargin);
  for (size_t i = 0; i < RobustCandidates && i < tried.size(); ++i) {
    const Candidate& c = tried[i];
    bool safe = c.score < OutScore;
    for (auto [dd, dt] : {std::pair{-aimMargin, 0.0f}, {aimMargin, 0.0f}, {0.0f, -tensionMargin}, {0.0f, tensionMargin}}) {
      if (!safe) break;
      safe = evaluate(c.degrees + dd, c.tension + dt).score < OutScore;
    }
    if (safe) return {Heading(c.degrees), c.tension};
  }
  return {Heading(tried.front().degrees), tried.front().tension};
}

Shot BotGolfer::WithHandOf(Shot shot) {
  const float error = Uniform(-skill.aimErrorDegrees, skill.aimErrorDegrees) * engine::Mathf::Deg2Rad;
  shot.direction = Vector3(shot.direction.x * std::cos(error) + shot.direction.z * std::sin(error), 0,
                           shot.direction.z * std::cos(error) - shot.direction.x * std::sin(error));
  shot.tension = std::clamp(shot.tension + Uniform(-skill.tensionError, skill.tensionError), 0.05f, 1.0f);
  return shot;
}

BotRound BotGolfer::Play(HoleSimulation& simulation, int startPositionIndex, GameMode mode) {
  const HoleDefinition& hole = simulation.Hole();
  simulation.PlaceBall(hole.startPositions.at(static_cast<size_t>(startPositionIndex)));
  const CourseDistanceField field(simulation);
  BallRecordWriter& writer = simulation.Writer();
  writer.Init(simulation.Ball().Rigidbody());
  writer.SetLevelName(hole.name);

  BotRound round;
  while (round.strokes < MaxStrokes && !round.holed) {
    writer.SetEnabled(true);
    simulation.Idle(static_cast<int>(60 * Uniform(skill.minThinkSeconds, skill.maxThinkSeconds)));
    writer.SetEnabled(false);
    const Shot shot = WithHandOf(ChooseShot(simulation, field));
    writer.SetEnabled(true);
    round.holed = simulation.Play(shot).holed;
    ++round.strokes;
  }
  if (round.holed) {
    writer.OnLevelFinished(round.strokes, mode, "Guest_" + std::to_string(startPositionIndex), startPositionIndex);
    round.record = writer.GetLastLevelRecord();
    round.seconds = round.record->LevelFinishTime();
  }
  writer.SetEnabled(false);
  return round;
}

}  // namespace golf

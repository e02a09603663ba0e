/*
 * Makes the callbacks that hand the input driver a bot's shot. Each callback keeps one golfer for
 * all its calls, so the random misses run on from stroke to stroke instead of starting again at
 * the seed. On a call the ball's position is read from the game's world, the game's engine is set
 * aside, and a simulation of the same hole searches for the shot.
 */
#include "content/bot/bot_shot_planner.h"

#include <string>
#include <vector>

#include "content/bot/course_distance_field.h"
#include "content/bot/hole_simulation.h"
#include "content/holes/hole_library.h"
#include "content/holes/match_content.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "match/ball_physics.h"
#include "match/course.h"
#include "match/game_controller.h"
#include "match/level.h"

namespace golf {

namespace {

// Plans in a world of its own while the game's engine waits.
std::optional<ShotInputDriver::Shot> PlanBesideTheGame(std::shared_ptr<const HoleDefinition> hole, const BallPhysics& ball,
                                                       BotGolfer& golfer) {
  // Read while the game's engine is still current; only this plain vector is carried into the
  // other world.
  const engine::Vector3 at = ball.transform().position();
  Shot shot;
  {
    // The block bounds the time the game is set aside. The simulation is local to Plan, so its
    // world is already gone when this object ends.
    engine::EngineSetAside game;
    shot = BotShotPlanner::Plan(std::move(hole), at, golfer);
  }
  return ShotInputDriver::Shot{shot.direction, shot.tension};
}

}  // namespace

Shot BotShotPlanner::Plan(std::shared_ptr<const HoleDefinition> hole, const engine::Vector3& ball, BotGolfer& golfer) {
  // A fresh world for every shot: a reused one drifts.
  HoleSimulation simulation(std::move(hole));
  // PlaceBall takes a point on the ground and adds the radius again: a centre at height 0.1 goes
  // in as 0 and ends at 0.1.
  simulation.PlaceBall(ball - engine::Vector3(0, HoleSimulation::BallRadius, 0));
  const CourseDistanceField field(simulation);
  return golfer.WithHandOf(golfer.ChooseShot(simulation, field));
}

ShotInputDriver::ShotPlanner BotShotPlanner::For(std::shared_ptr<const HoleDefinition> hole, BotSkill skill, uint32_t seed) {
  auto golfer = std::make_shared<BotGolfer>(skill, seed);
  return [hole = std::move(hole), golfer](const BallPhysics& ball) { return PlanBesideTheGame(hole, ball, *golfer); };
}

ShotInputDriver::ShotPlanner BotShotPlanner::ForMatch(const GameController& match, BotSkill skill, uint32_t seed) {
  std::vector<std::shared_ptr<const HoleDefinition>> holes;
  for (SettingType setting : MatchContent::PlayableSettings) {
    for (auto& hole : HoleLibrary::Load(setting)) holes.push_back(std::move(hole));
  }
  auto golfer = std::make_shared<BotGolfer>(skill, seed);
  // Checked on each call, because the driver may keep the planner longer than the match lives;
  // once the controller is gone, the planner answers with no shot.
  engine::ObjectPtr<const GameController> controller = &match;
  return [holes = std::move(holes), golfer, controller](const BallPhysics& ball) -> std::optional<ShotInputDriver::Shot> {
    const GameController* game = controller.get();
    if (!game || !game->CurrentCourse()) return std::nullopt;
    const std::string& name = game->CurrentCourse()->CurrentLevel().LevelName();
    // The level's name is the only link between the running match and the loaded holes; the first
    // hole with that name is taken.
    for (const auto& hole : holes) {
      if (hole->name == name) return PlanBesideTheGame(hole, ball, *golfer);
    }
    return std::nullopt;
  };
}

}  // namespace golf

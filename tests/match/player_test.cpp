/*
 * Runs participants headless on a test course and checks what they count, show and play. The
 * fixture builds the runner, the course and a player around the course's ball; the tests then push
 * shots, bounce events, profile changes or replays through it and read the outcome from the ball,
 * label, particles, trail, sounds or finished record. Opponents are further participants on replay
 * balls of their own, fed by a straight-line record. The sound recorder, profile and time scale
 * are reached through static access and outlive a test, so tests clear or restore what they touch
 * there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_controller.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/wait.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/text_mesh.h"
#include "model/profile.h"
#include "test_course.h"
#include "test_player.h"

using namespace golf;
using golf::testing::TestCourse;
using golf::testing::TestPlayer;
using engine::Vector3;

namespace {

// The ball moves 0.05 units per sample along z, well under the one-unit step that counts as a jump
// in a replay. The samples go in before SetLevelFinished because the finish time follows from
// their number: 30 samples last 0.5 s.
std::shared_ptr<BallLevelRecord> StraightRecord(int samples, int turns) {
  auto r = std::make_shared<BallLevelRecord>();
  r->SetLevelName("Hole 1");
  for (int i = 0; i < samples; ++i) r->Add({20, 0.1f, 0.05f * static_cast<float>(i)});
  r->SetLevelFinished(turns);
  r->SetMetaData(GameMode::Classic, "Guest_1", 1);
  return r;
}

class PlayerTest : public ::testing::Test {
 protected:
  // The fixture's members are built before this runs, so sounds from setting up the course and the
  // player are dropped along with those of earlier tests.
  void SetUp() override {
    if (auto* r = engine::AudioController::recorder()) r->Clear();
  }
  const std::vector<engine::AudioPlayRequest>& Sounds() { return engine::AudioController::recorder()->requests(); }
  bool Played(const std::string& item) {
    for (const auto& r : Sounds()) {
      if (r.item == item) return true;
    }
    return false;
  }
  // The assertion returns from this helper only, so a ball that never stops fails the test but
  // does not end it. Callers run a frame after the hit first: a ball that does not count as moving
  // yet would end the wait at once.
  void RollToRest() { ASSERT_TRUE(runner.RunUntil([&] { return !course.ball->IsMoving(); }, 1000)); }

  // Members are built from top to bottom and destroyed in reverse. The player needs the course's
  // ball, so the course comes before it, and the runner outlives both.
  engine::HeadlessRunner runner;
  TestCourse course;
  TestPlayer you{*course.ball};
};

}  // namespace

TEST_F(PlayerTest, CountsStrokesAndHandsTheStrokesReallyPlayedToTheRecording) {
  you.player->SetStartPositionIndex(2);
  you.player->StartRecording();
  you.player->SetLevelName("Hole 1");
  you.player->SetPosition(course.Tee(TestCourse::GroundLane, 2) + Vector3(0, 1, 0));
  runner.Frames(2);
  for (int shot = 1; shot <= 2; ++shot) {
    course.ball->HitBall({0, 0, 1}, 0.3f);
    EXPECT_EQ(you.player->Turns(), shot);
    EXPECT_EQ(you.player->LevelTurns(), shot);
    runner.Frame();
    RollToRest();
  }
  // A Classic time-out scores a failure count; the recording keeps what was played.
  you.player->SetTurns(6);
  // SetTurns changed only the score. The strokes of this hole are counted separately and still
  // stand at 2, and that is the number the record receives.
  you.player->OnLevelFinished(0, GameMode::Classic, false, nullptr);
  auto record = you.player->GetLevelRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->levelTurnsCount, 2);
  // The id is made from the start position given at the top: index 2 becomes "Guest_2".
  EXPECT_EQ(record->playerId, "Guest_2");
  EXPECT_EQ(record->startPositionIndex, 2);
  EXPECT_EQ(record->levelName, "Hole 1");
  EXPECT_EQ(record->GetGameMode(), GameMode::Classic);
  // Finishing clears the hole's own strokes but leaves the score at 6, so it can still be read
  // until the next StartRecording.
  EXPECT_EQ(you.player->LevelTurns(), 0);
  EXPECT_EQ(you.player->Turns(), 6);

  // The next hole starts from nothing.
  you.player->StartRecording();
  EXPECT_EQ(you.player->Turns(), 0);
  EXPECT_EQ(you.player->LevelTurns(), 0);
}

TEST_F(PlayerTest, RespawnReturnsToWhereTheLastShotStarted) {
  std::vector<Vector3> respawns, hardMoves;
  auto a = you.player->BallRespawned.Subscribe([&](Vector3 p) { respawns.push_back(p); });
  auto b = you.player->BallPositionHardChanged.Subscribe([&](Vector3 p) { hardMoves.push_back(p); });
  you.player->StartRecording();

  // Dropped from above: the remembered start is where the ball landed, not where it was let go.
  const Vector3 tee = course.Tee(TestCourse::GroundLane, 2);
  you.player->SetPosition(tee + Vector3(0, 1, 0));
  runner.Frames(2);
  course.ball->HitBall({0, 0, 1}, 0.4f);
  runner.Frames(5);
  you.player->Respawn();
  EXPECT_LT(engine::Distance(course.ball->Rigidbody()->position(), tee), 1e-3f);
  // One entry also shows that the SetPosition above did not count as a respawn.
  ASSERT_EQ(respawns.size(), 1u);
  EXPECT_LT(engine::Distance(respawns[0], tee), 1e-3f);

  // After a shot that came to rest, the next respawn goes back to that resting place.
  runner.Frames(3);
  course.ball->HitBall({0, 0, 1}, 0.4f);
  runner.Frame();
  RollToRest();
  const Vector3 rest = course.ball->Rigidbody()->position();
  // Without this distance the check below could not tell a return to the resting place from a
  // return to the tee.
  ASSERT_GT(rest.z, tee.z + 1);
  course.ball->HitBall({1, 0, 0}, 0.8f);
  // The ball is still under way when Respawn is called, so the respawn has to take away its speed
  // as well as move it.
  runner.Frames(10);
  you.player->Respawn();
  EXPECT_LT(engine::Distance(course.ball->Rigidbody()->position(), rest), 1e-3f);
  // No frame has run since Respawn: the visible ball is moved in the same call and does not wait
  // for its next update.
  EXPECT_LT(engine::Distance(you.graphics->transform().position(), rest), 1e-3f);
  EXPECT_EQ(engine::Magnitude(course.ball->Rigidbody()->velocity()), 0.0f);
  // The shot that went out still counts.
  EXPECT_EQ(you.player->Turns(), 3);
  // One from SetPosition and one from each of the two respawns.
  EXPECT_EQ(hardMoves.size(), 3u);
  // The handlers write to vectors local to this test while the player lives on in the fixture, so
  // they are removed before the vectors go.
  a.Dispose();
  b.Dispose();
}

TEST_F(PlayerTest, HoleTimeRunsPerPhysicsStepUntilTheReplayHolesOut) {
  you.player->InitYourTime();
  // Each frame of the runner advances the hole time by one step, so 30 frames make 30 × FrameTime.
  runner.Frames(30);
  EXPECT_NEAR(you.player->Time(), 30 * Player::FrameTime, 1e-4f);
  you.player->InitYourTime();
  EXPECT_EQ(you.player->Time(), 0.0f);

  // The opponent gets a ball of its own, so its replay does not move the one on the course.
  TestPlayer opponent{golf::testing::MakeReplayBall(TestCourse::BallRadius), "Ann"};
  int holeReached = 0;
  auto sub = opponent.player->HoleReached.Subscribe([&] { ++holeReached; });
  opponent.player->StartPlayingLevelRecord(StraightRecord(30, 4), 0, false);
  ASSERT_TRUE(runner.RunUntil([&] { return opponent.player->IsHoleReached(); }, 100));
  const float atFinish = opponent.player->Time();
  // The record has 30 samples and starts at offset 0, so the hole is reached about 30 steps in.
  // Three steps of slack cover the frames at either end.
  EXPECT_NEAR(atFinish, 30 * Player::FrameTime, 3 * Player::FrameTime);
  runner.Frames(20);
  // Holing out stops the clock: 20 more frames add nothing, and the event is not raised again.
  EXPECT_EQ(opponent.player->Time(), atFinish);
  EXPECT_EQ(holeReached, 1);
  EXPECT_TRUE(Played("Hole"));
  sub.Dispose();
}

TEST_F(PlayerTest, OpponentLabelShowsOnlyWhileVisibleAndThePlayersNever) {
  // The label turns by the main camera. This one stands off to the side, so facing away from it
  // differs from facing along an axis.
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->transform().SetPosition({20, 5, -10});

  TestPlayer opponent{golf::testing::MakeReplayBall(TestCourse::BallRadius), "Ann"};
  EXPECT_FALSE(opponent.labelObject().activeSelf());
  // 60 samples last 1 s. Started at -0.5 s the ball appears after about 30 frames and is gone
  // about 60 frames later, inside the limits of 60 and 120 used below.
  auto record = StraightRecord(60, 3);
  // Later Race holes: hidden until its clock passes zero.
  opponent.player->StartPlayingLevelRecord(record, -0.5f, true);
  EXPECT_FALSE(opponent.player->BallPhysics->gameObject().activeSelf());
  EXPECT_EQ(opponent.player->GetLevelRecord(), record);
  EXPECT_EQ(opponent.label->textMesh->text, "Ann");
  runner.Frame();
  EXPECT_FALSE(opponent.player->IsVisible());
  EXPECT_FALSE(opponent.labelObject().activeSelf());
  ASSERT_TRUE(runner.RunUntil([&] { return opponent.player->IsVisible(); }, 60));
  EXPECT_TRUE(opponent.labelObject().activeSelf());
  runner.Frames(5);
  // Floats above the replayed ball, facing straight away from the camera.
  const Vector3 labelPos = opponent.label->transform().position();
  EXPECT_LT(engine::Distance(labelPos, opponent.graphics->transform().position() + Vector3(0, 0.6f, 0)), 1e-4f);
  const Vector3 away = engine::Normalized(labelPos - cameraObject->transform().position());
  EXPECT_LT(engine::Distance(opponent.label->transform().forward(), away), 1e-4f);
  ASSERT_TRUE(runner.RunUntil([&] { return !opponent.player->IsVisible(); }, 120));
  EXPECT_FALSE(opponent.labelObject().activeSelf());
  EXPECT_TRUE(opponent.player->IsHoleReached());

  // The player's own ball shows and hides without ever showing its label.
  you.player->StartRecording();
  for (bool visible : {false, true}) {
    you.player->SetIsVisible(visible);
    EXPECT_EQ(you.player->IsVisible(), visible);
    EXPECT_FALSE(you.labelObject().activeSelf());
  }
  // An opponent's hole end neither closes a recording nor plays the cup effect.
  opponent.player->OnLevelFinished(1, GameMode::Race, true, &course.finish->transform());
  EXPECT_EQ(opponent.replay->LevelIndex(), 1);
  EXPECT_EQ(opponent.player->GetLevelRecord(), record);
  // The same arguments, hole reached and a cup given, do start the particles for the player's own
  // participant.
  EXPECT_FALSE(opponent.finishParticles->isPlaying());
}

TEST_F(PlayerTest, BouncesAndTheCupPlayTheirEffects) {
  you.player->StartRecording();
  struct Case {
    engine::Event<Vector3, Vector3>& event;
    const char* sound;
  } cases[] = {{course.ball->BallWallBounced, "Impact_Wall"}, {course.ball->BallGroundBounced, "Impact_Floor"}};
  // The normal is two units long on purpose. The particles must sit 0.05 along its direction, at z
  // 2.95; scaling the raw vector would put them at 2.9.
  const Vector3 point{1, 0.2f, 3}, normal{0, 0, -2};
  for (auto& c : cases) {
    engine::AudioController::recorder()->Clear();
    // Particles left over from the wall bounce would make the floor case pass without its event
    // doing anything.
    you.bounceParticles->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    c.event(point, normal);
    EXPECT_TRUE(you.bounceParticles->isPlaying()) << c.sound;
    EXPECT_LT(engine::Distance(you.bounceParticles->transform().position(), point + Vector3(0, 0, -0.05f)), 1e-5f);
    EXPECT_LT(engine::Distance(you.bounceParticles->transform().forward(), Vector3(0, 0, -1)), 1e-5f);
    ASSERT_EQ(Sounds().size(), 1u) << c.sound;
    EXPECT_EQ(Sounds()[0].item, c.sound);
    ASSERT_TRUE(Sounds()[0].position.has_value());
    // The sound comes from the contact point itself, without the small offset the particles get.
    EXPECT_EQ(*Sounds()[0].position, point);
  }

  // Finish particles only when the hole was really reached through a cup.
  const engine::Component* cup = &course.finish->transform();
  // Each of these two calls lacks one condition: first the hole was not reached, then there is no
  // cup.
  you.player->OnLevelFinished(0, GameMode::Classic, false, cup);
  you.player->OnLevelFinished(0, GameMode::Classic, true, nullptr);
  EXPECT_FALSE(you.finishParticles->isPlaying());
  you.player->OnLevelFinished(0, GameMode::Classic, true, cup);
  EXPECT_TRUE(you.finishParticles->isPlaying());
  EXPECT_LT(engine::Distance(you.finishParticles->transform().position(), course.finish->transform().position()), 1e-5f);
}

TEST_F(PlayerTest, SkinFollowsTheProfileOnlyWhileSynced) {
  auto red = engine::Material::Create(), blue = engine::Material::Create(), own = engine::Material::Create();
  auto list = std::make_shared<BallList>();
  list->List = {{"Red", red}, {"Blue", blue}};
  // The list must be in place before the profile is handed over, because the skin is looked up
  // during that call.
  you.skin->ballList = list;
  you.renderer->SetSharedMaterial(own);
  Profile& profile = Profile::Instance();
  // The profile is one shared instance that may have other handlers, so the test compares counts
  // instead of expecting zero.
  const size_t handlersBefore = profile.ProfileChanged.HandlerCount();
  profile.CurrentBall = "Blue";

  // The match gives the player's participant the profile; its ball follows it.
  you.player->SetSkinProfile(&profile);
  EXPECT_TRUE(you.graphics->SyncSkinWithProfile());
  EXPECT_EQ(you.renderer->sharedMaterial(), blue);  // applied at once
  profile.CurrentBall = "Red";
  profile.ProfileChanged();
  EXPECT_EQ(you.renderer->sharedMaterial(), red);
  profile.CurrentBall = "NoSuchBall";
  profile.ProfileChanged();
  // A name that is not in the list leaves the last skin on the ball.
  EXPECT_EQ(you.renderer->sharedMaterial(), red);
  you.player->SetSkinProfile(nullptr);
  EXPECT_FALSE(you.graphics->SyncSkinWithProfile());
  profile.CurrentBall = "Blue";
  profile.ProfileChanged();
  EXPECT_EQ(you.renderer->sharedMaterial(), red);
  EXPECT_EQ(profile.ProfileChanged.HandlerCount(), handlersBefore);
  // The profile outlives this test, so the chosen ball is taken back.
  profile.CurrentBall.clear();

  // Opponents: any catalogue skin and one trail colour at both ends, all of them reachable.
  engine::Random::InitState(7);
  std::set<engine::Material*> skins;
  std::set<std::vector<float>> trails;
  // With a fixed seed the 60 draws are the same on each run, and they are plenty to meet both
  // skins and all three trail colours.
  for (int i = 0; i < 60; ++i) {
    you.graphics->RandomizeSkinAndTrail();
    skins.insert(you.renderer->sharedMaterial().get());
    const engine::Color start = you.trail->colorGradient.Evaluate(0), end = you.trail->colorGradient.Evaluate(1);
    EXPECT_EQ(start, end);
    trails.insert({start.r, start.g, start.b});
  }
  EXPECT_EQ(skins, (std::set<engine::Material*>{red.get(), blue.get()}));
  EXPECT_EQ(trails, (std::set<std::vector<float>>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
}

TEST_F(PlayerTest, VisibleBallFollowsAndRollsForwardAtACappedSpeed) {
  BallPhysics& ball = golf::testing::MakeReplayBall(TestCourse::BallRadius);
  ball.gameObject().SetActive(false);
  // The ball is switched off so that only this test moves it. The effects are reset after the
  // swap, so the distance between the two balls does not count as rolling.
  you.graphics->ballPhysics = &ball;
  you.graphics->ResetEffects();
  // 0.01 units per frame on a 0.1 ball: 5.73° per frame, far under the cap.
  for (int i = 0; i < 120; ++i) {
    ball.transform().SetPosition(ball.transform().position() + Vector3(0, 0, 0.01f));
    runner.Frame();
  }
  EXPECT_EQ(you.graphics->transform().position(), ball.transform().position());
  // The distance over half the circumference, times 180, gives degrees: 0.01 / 0.314 × 180 = 5.73
  // per frame, about 344 per second.
  EXPECT_NEAR(you.graphics->AngleSpeed(), 0.01f / (0.1f * engine::Mathf::PI) * 180 * 60, 1.0f);
  // Rolling forward turns the top of the ball forward.
  const engine::Quaternion before = you.graphics->transform().rotation();
  ball.transform().SetPosition(ball.transform().position() + Vector3(0, 0, 0.01f));
  runner.Frame();
  const engine::Quaternion after = you.graphics->transform().rotation();
  // Multiplying by the inverse of the old rotation leaves this frame's turn in world space. A turn
  // of 5.73° carries the top forward by about 0.1, so 0.05 separates it clearly from a turn the
  // wrong way.
  const Vector3 top = after * engine::Quaternions::Inverse(before) * Vector3(0, 1, 0);
  EXPECT_GT(top.z, 0.05f);
  EXPECT_NEAR(engine::Quaternions::Angle(before, after), you.graphics->AngleSpeed() / 60, 0.05f);

  // A ball flying along at a unit per frame turns no faster than the cap.
  for (int i = 0; i < 60; ++i) {
    ball.transform().SetPosition(ball.transform().position() + Vector3(1, 0, 0));
    runner.Frame();
  }
  const engine::Quaternion r0 = you.graphics->transform().rotation();
  ball.transform().SetPosition(ball.transform().position() + Vector3(1, 0, 0));
  runner.Frame();
  // One unit on a 0.1 ball would be 10 radians, or 573°, per frame. The cap of 2160° per second
  // allows 36°.
  EXPECT_NEAR(engine::Quaternions::Angle(r0, you.graphics->transform().rotation()), 2160.0f / 60, 0.05f);

  // A paused frame (no time passes) leaves the rolling speed usable.
  engine::Time::SetTimeScale(0);
  runner.Frame();
  // The scale is global, so it goes back to 1 before anything else runs. With no time passing, a
  // speed taken as angle over time would divide by zero.
  engine::Time::SetTimeScale(1);
  EXPECT_TRUE(std::isfinite(you.graphics->AngleSpeed()));

  you.graphics->ResetEffects();
  EXPECT_EQ(you.graphics->AngleSpeed(), 0.0f);
  EXPECT_EQ(you.trail->positionCount(), 0);
}

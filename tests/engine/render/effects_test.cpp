/*
 * Checks the geometry and timing of lines, trails and particle systems without drawing them. Lines
 * and particles are asked for the mesh they would give a camera, and vertex counts, widths and
 * colours are read from it. Trails and particles depend on time, so those tests advance frames or
 * simulate fixed steps and compare the number of live points or particles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

using namespace engine;

namespace {

// The camera hangs 10 units up and looks straight down, so a strip that runs along z and faces it
// spreads along x.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* go = GameObject::Create("Cam");
    go->transform().SetPosition({0, 10, 0});
    go->transform().SetRotation(Quaternions::Euler(90, 0, 0));
    cam = go->AddComponent<Camera>();
  }
  HeadlessRunner runner;
  Camera* cam = nullptr;
};

TEST_F(EffectsTest, LineWidthAndColourFollowTheGradients) {
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  line->SetWidth(2.0f, 0.0f);
  line->SetColors(Color::Red(), Color(0, 0, 1, 0));
  RenderGeometry g;
  ASSERT_TRUE(line->GetGeometry(*cam, g));
  const Mesh& m = *g.mesh;
  // Each position yields a pair of vertices, one on either side of the line: 0 and 1, 2 and 3, 4
  // and 5.
  ASSERT_EQ(m.vertices.size(), 6u);
  // Seen from above, the strip spreads along x: full width at the start, half way at the middle.
  EXPECT_NEAR(Distance(m.vertices[0], m.vertices[1]), 2.0f, 1e-4f);
  EXPECT_NEAR(Distance(m.vertices[2], m.vertices[3]), 1.0f, 1e-4f);
  EXPECT_NEAR(Distance(m.vertices[4], m.vertices[5]), 0.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(m.vertices[0].x), 1.0f, 1e-4f);
  EXPECT_EQ(m.colors[0], Color::Red());
  // The middle position is half way from opaque red to transparent blue, so blue and alpha are
  // both 0.5.
  EXPECT_NEAR(m.colors[2].b, 0.5f, 1e-4f);
  EXPECT_NEAR(m.colors[2].a, 0.5f, 1e-4f);

  line->useWorldSpace = false;
  line->transform().SetPosition({3, 0, 0});
  // Positions now count from the object, so the line starts at x = 3. The mean of the first pair
  // gives the centre line whatever the width.
  ASSERT_TRUE(line->GetGeometry(*cam, g));
  EXPECT_NEAR((g.mesh->vertices[0].x + g.mesh->vertices[1].x) * 0.5f, 3.0f, 1e-4f);
}

TEST_F(EffectsTest, TrailKeepsPointsForItsTimeAndClears) {
  auto* go = GameObject::Create("Ball");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.1f;
  // Each frame moves the ball 0.2, more than minVertexDistance, so each frame can add a point.
  for (int i = 0; i < 30; ++i) {
    go->transform().SetPosition({0, 0, 0.2f * static_cast<float>(i)});
    runner.Frame();
  }
  // 0.5 s at 60 frames per second keeps about 30 frames' worth, minus the ones already expired.
  EXPECT_GE(trail->positionCount(), 29);
  // This is one more step beyond the last position, 5.8. The second of rest that follows is twice
  // the trail's time, so the points left on the way expire.
  go->transform().SetPosition({0, 0, 6});
  runner.Advance(1.0);
  EXPECT_EQ(trail->positionCount(), 1) << "only the point added where the ball now rests";
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  // With emitting off, even a move of 3 units adds no point.
  trail->emitting = false;
  go->transform().SetPosition({0, 0, 9});
  runner.Frame();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(EffectsTest, ParticlesEmitBurstsAndRateThenStop) {
  auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.loop = false;
  ps->main.duration = 1.0f;
  ps->main.startLifetime = 0.5f;
  ps->emission.rateOverTime = 60.0f;
  ps->emission.bursts = {{0.0f, 10}};
  runner.Frame();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  runner.Frame();
  EXPECT_TRUE(ps->isPlaying());
  // At 60 frames a second, a rate of 60 gives one particle per frame, on top of the 10 of the
  // burst at time 0.
  EXPECT_EQ(ps->particleCount(), 11) << "the burst and one particle of the rate";
  RenderGeometry g;
  ASSERT_TRUE(ps->GetGeometry(*cam, g));
  // Each particle is a quad of 4 vertices: 11 * 4 = 44.
  EXPECT_EQ(g.mesh->vertices.size(), 44u);
  // About 0.32 s have then passed since Play, less than the 0.5 s lifetime, so the count is the 10
  // of the burst plus about 20 from the rate.
  runner.Advance(0.3);
  EXPECT_NEAR(ps->particleCount(), 30, 2) << "bursts expired, the rate keeps about 0.5 s of particles";
  // A plain Stop ends emission but lets live particles finish. The system counts as playing until
  // the last one has died, which 0.6 s covers.
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  runner.Advance(0.6);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  runner.Frame();
  // This variant removes the particles at once, without waiting for a frame.
  ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(EffectsTest, LoopingParticlesRepeatTheirBurstsEveryCycle) {
  auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.duration = 1.0f;
  ps->main.startLifetime = 0.5f;
  // Without a rate, the count shows the bursts alone.
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {{0.0f, 10}};
  ps->Play();
  std::vector<int> counts;
  // Entry i holds the count after (i + 1) * 0.1 s. Entry 7 is at 0.8 s, past the 0.5 s lifetime,
  // while entries 12 and 22 are at 1.3 s and 2.3 s, shortly after the bursts of the second and
  // third cycle.
  for (int step = 0; step < 25; ++step) {
    ps->Simulate(0.1f);
    counts.push_back(ps->particleCount());
  }
  EXPECT_EQ(counts[0], 10) << "first cycle";
  EXPECT_EQ(counts[7], 0) << "the first burst has died";
  EXPECT_EQ(counts[12], 10) << "second cycle bursts again";
  EXPECT_EQ(counts[22], 10) << "third cycle too";
}

}  // namespace

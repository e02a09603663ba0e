/*
 * Steps the camera brain frame by frame and checks which virtual camera it picks and what picture
 * it shows on the way from one to the next. A typical test lets one camera go live, sets
 * DefaultBlend, switches to another and compares the shown position with the share of the blend
 * that has run. The frame of the switch shows weight 0, so n further frames at 60 per second give
 * n / 60 of a one-second blend. Positions are round numbers, so each expected point can be worked
 * out by hand.
 */
#include <functional>
#include <vector>

#include "camera_fixture.h"
#include "engine/core/time.h"

namespace engine::testing_camera {
namespace {

using BrainTest = CameraTest;

TEST(BlendDefinitionTest, CurvesAndDurations) {
  struct Case {
    BlendDefinition definition;
    float duration;
    float atQuarter;
    float atHalf;
  };
  // At a quarter the eased curve gives 3 × 0.0625 − 2 × 0.015625 = 0.15625. A cut ignores its time
  // of 2 and is complete from the start; a negative time counts as 0, but the curve itself is
  // unchanged.
  const Case cases[] = {
      {{BlendStyle::EaseInOut, 2.0f}, 2.0f, 0.15625f, 0.5f},  // 3t² − 2t³
      {{BlendStyle::Linear, 1.5f}, 1.5f, 0.25f, 0.5f},
      {{BlendStyle::Cut, 2.0f}, 0.0f, 1.0f, 1.0f},
      {{BlendStyle::EaseInOut, -1.0f}, 0.0f, 0.15625f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.definition.Style));
    EXPECT_FLOAT_EQ(c.definition.Duration(), c.duration);
    EXPECT_FLOAT_EQ(c.definition.Evaluate(0.25f), c.atQuarter);
    EXPECT_FLOAT_EQ(c.definition.Evaluate(0.5f), c.atHalf);
    EXPECT_FLOAT_EQ(c.definition.Evaluate(1.0f), 1.0f);
  }
}

TEST_F(BrainTest, BlendEasesInAndOutAndKeepsTheOutgoingCameraLiveUntilItEnds) {
  auto* a = MakeVcam("A", {0, 0, 0});
  auto* b = MakeVcam("B", {10, 0, 0});
  a->Lens.FieldOfView = 40;
  b->Lens.FieldOfView = 80;
  b->gameObject().transform().SetRotation(Quaternions::Euler(0, 90, 0));
  // Switched off before the first frame, so that A goes live alone.
  b->gameObject().SetActive(false);
  std::vector<std::pair<VirtualCamera*, VirtualCamera*>> activations;
  auto subscription = brain->CameraActivated.Subscribe(
      [&](VirtualCamera* in, VirtualCamera* out) { activations.emplace_back(in, out); });
  runner.Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_FALSE(brain->IsBlending()) << "the first camera has nothing to blend from";
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);

  // Set after A went live and before the switch.
  brain->DefaultBlend = {BlendStyle::EaseInOut, 1.0f};
  SwitchTo(b, {a, b});
  runner.Frame();
  ASSERT_TRUE(brain->IsBlending());
  EXPECT_EQ(brain->ActiveBlend()->From(), a);
  EXPECT_EQ(brain->ActiveBlend()->To(), b);
  EXPECT_FLOAT_EQ(brain->ActiveBlend()->Duration(), 1.0f);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(brain->IsLive(a)) << "switched off, but still blended from";
  EXPECT_TRUE(brain->IsLive(b));
  // The first frame of the blend has weight 0, so the picture has not moved yet.
  EXPECT_TRUE(Near(Shown(), {0, 0, 0}));

  // Frames after the switch → the eased share of the way (3t² − 2t³).
  const std::pair<int, float> progress[] = {{15, 0.15625f}, {15, 0.5f}, {15, 0.84375f}};
  // The frames add up over the rounds: 15, 30 and 45 of 60. Position, field of view and rotation
  // share one weight, so at 0.15625 x is 1.5625, the field of view 46.25 and the yaw about 14
  // degrees.
  for (auto [frames, weight] : progress) {
    runner.Frames(frames);
    SCOPED_TRACE(weight);
    EXPECT_NEAR(brain->ActiveBlend()->Weight(), weight, 1e-4f);
    EXPECT_TRUE(brain->IsLive(a));
    EXPECT_TRUE(Near(Shown(), {10 * weight, 0, 0}));
    EXPECT_NEAR(camera->fieldOfView, 40 + 40 * weight, 1e-3f);
    EXPECT_NEAR(brain->transform().eulerAngles().y, 90 * weight, 0.05f);
  }

  // Frame 60 completes the second, and only now does A stop being live.
  runner.Frames(15);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_FALSE(brain->IsLive(a));
  EXPECT_TRUE(brain->IsLive(b));
  EXPECT_TRUE(Near(Shown(), {10, 0, 0}));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0f);
  // One event for A on the first frame and one for B at the switch; the end of the blend adds
  // none.
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[1], std::make_pair(static_cast<VirtualCamera*>(b), static_cast<VirtualCamera*>(a)));
}

TEST_F(BrainTest, PriorityThenMostRecentActivationPicksTheLiveCamera) {
  // Without blend time each change shows in full after a single frame.
  brain->DefaultBlend.Time = 0;
  auto* a = MakeVcam("A", {1, 0, 0});
  auto* b = MakeVcam("B", {2, 0, 0});
  auto* c = MakeVcam("C", {3, 0, 0}, 20);
  c->gameObject().SetActive(false);
  runner.Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), b) << "equal priorities: the later activation";

  struct Step {
    const char* what;
    std::function<void()> change;
    VirtualCamera* live;
  };
  // The steps build on each other: C stays active at priority 5 after the second one, which is why
  // B and not C takes over when A goes off at the end.
  const Step steps[] = {
      {"higher priority activated", [&] { c->gameObject().SetActive(true); }, c},
      {"priority lowered", [&] { c->Priority = 5; }, b},
      {"A enabled again is newest",
       [&] {
         // Off and on again without a frame in between still counts as a new activation and puts A
         // ahead of B at equal priority.
         a->SetEnabled(false);
         a->SetEnabled(true);
       },
       a},
      {"A raised above the rest", [&] { a->Priority = 11; }, a},
      {"A off", [&] { a->gameObject().SetActive(false); }, b},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    runner.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), s.live);
    for (auto* v : {a, b, c}) EXPECT_EQ(brain->IsLive(v), v == s.live) << v->name();
    EXPECT_TRUE(Near(Shown(), s.live->transform().position()));
  }

  // A is already off from the last step, so now no candidate is left and the view stays where B
  // had it.
  b->gameObject().SetActive(false);
  c->gameObject().SetActive(false);
  runner.Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_TRUE(Near(Shown(), {2, 0, 0})) << "with no camera left the view stays";
}

TEST_F(BrainTest, ZeroTimeOrCutStyleCuts) {
  auto* a = MakeVcam("A", {0, 0, 0});
  auto* b = MakeVcam("B", {10, 0, 0});
  b->gameObject().SetActive(false);
  runner.Frame();
  // Two separate reasons for a cut: an easing style without time, and a cut style whose time of 2
  // must be ignored.
  const BlendDefinition cuts[] = {{BlendStyle::EaseInOut, 0.0f}, {BlendStyle::Cut, 2.0f}};
  VirtualCamera* from = a;
  VirtualCamera* to = b;
  for (const auto& definition : cuts) {
    SCOPED_TRACE(static_cast<int>(definition.Style));
    brain->DefaultBlend = definition;
    SwitchTo(to, {a, b});
    runner.Frame();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FALSE(brain->IsLive(from));
    EXPECT_TRUE(Near(Shown(), to->transform().position()));
    // The next definition then cuts back the other way, from B to A.
    std::swap(from, to);
  }
}

TEST_F(BrainTest, SwitchingDuringABlendBlendsFromWhatIsShown) {
  auto* a = MakeVcam("A", {0, 0, 0});
  auto* b = MakeVcam("B", {10, 0, 0});
  auto* c = MakeVcam("C", {0, 0, 10});
  b->gameObject().SetActive(false);
  c->gameObject().SetActive(false);
  runner.Frame();
  brain->DefaultBlend = {BlendStyle::Linear, 1.0f};
  SwitchTo(b, {a, b, c});
  // One frame at weight 0 and thirty more make half of the second.
  runner.Frames(31);  // half way: (5, 0, 0)
  EXPECT_TRUE(Near(Shown(), {5, 0, 0}));

  // The new blend starts from the running A to B blend, not from B, which would make the picture
  // jump from x = 5 to x = 10.
  SwitchTo(c, {a, b, c});
  runner.Frame();
  // No jump: the picture moves on by one frame of the old blend, then turns towards C.
  EXPECT_TRUE(Near(Shown(), {5 + 10.0f / 60, 0, 0}));
  EXPECT_TRUE(brain->IsLive(a) && brain->IsLive(b) && brain->IsLive(c));

  // The old blend has run out and stands at B, (10, 0, 0). The new one is half way from there to C
  // at (0, 0, 10), which gives (5, 0, 5).
  runner.Frames(30);  // the inner A→B blend is over: B, then on to C
  EXPECT_FALSE(brain->IsLive(a));
  EXPECT_TRUE(brain->IsLive(b));
  EXPECT_TRUE(Near(Shown(), {5, 0, 5}));
  runner.Frames(30);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_FALSE(brain->IsLive(b));
  EXPECT_TRUE(Near(Shown(), {0, 0, 10}));
}

TEST_F(BrainTest, ACameraDestroyedMidBlendHoldsItsLastPose) {
  auto* a = MakeVcam("A", {0, 0, 0});
  auto* b = MakeVcam("B", {10, 0, 0});
  b->gameObject().SetActive(false);
  runner.Frame();
  brain->DefaultBlend = {BlendStyle::Linear, 1.0f};
  SwitchTo(b, {a, b});
  runner.Frames(31);
  // A is still needed as the starting point at this moment. Its last position keeps the blend on
  // course: after 45 of 60 frames x is 7.5.
  Destroy(&a->gameObject());
  runner.Frames(15);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_TRUE(Near(Shown(), {7.5f, 0, 0}));
  runner.Frames(15);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_TRUE(Near(Shown(), {10, 0, 0}));
}

TEST_F(BrainTest, BlendsRunInScaledTime) {
  auto* a = MakeVcam("A", {0, 0, 0});
  auto* b = MakeVcam("B", {10, 0, 0});
  b->gameObject().SetActive(false);
  runner.Frame();
  brain->DefaultBlend = {BlendStyle::Linear, 1.0f};
  Time::SetTimeScale(0.5f);
  SwitchTo(b, {a, b});
  // One frame at weight 0, then sixty that each count half: 60 × 0.5 / 60 = 0.5 of the blend.
  runner.Frames(61);
  EXPECT_TRUE(brain->IsLive(a)) << "one real second is half a blend at half speed";
  EXPECT_TRUE(Near(Shown(), {5, 0, 0}));
  Time::SetTimeScale(0.0f);
  // At scale 0 frames still run but add no time, so the blend neither moves on nor ends.
  runner.Frames(10);
  EXPECT_TRUE(Near(Shown(), {5, 0, 0})) << "paused";
}

}  // namespace
}  // namespace engine::testing_camera

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "SceneTestSupport.h"
#include "platform/scene/Animator.h"

namespace platform {
namespace {

using testing::ErrorCapture;
using testing::SteppedWorld;

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_LT(math::Distance(actual, expected), 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
}

float Yaw(const SceneObject& object) {
    return object.GetTransform().LocalEulerAngles().y;
}

AnimationTrack Swing(const std::string& path, Vec3 from, Vec3 to, float fromYaw, float toYaw) {
    return {path, {{0.f, from, math::Euler(0.f, fromYaw, 0.f)}, {1.f, to, math::Euler(0.f, toYaw, 0.f)}}};
}

// A figure with two arms; "Reach" moves the left arm out and turns it, "Wave"
// swings the right arm through three keys.
struct AnimatorTest : ::testing::Test {
    SteppedWorld stepped;
    SceneObject& figure = stepped.world.CreateObject("Figure");
    SceneObject& arms = stepped.world.CreateObject("Arms", figure);
    SceneObject& left = stepped.world.CreateObject("Left", arms);
    SceneObject& right = stepped.world.CreateObject("Right", arms);
    Animator& animator = figure.AddComponent<Animator>();

    AnimatorTest() {
        animator.AddState({"Reach", 0, 2.f, false, {Swing("Arms/Left", Vec3(0.f), Vec3(2.f, 0.f, 0.f), 0.f, 90.f)}});
        AnimationTrack wave{"Arms/Right",
                            {{0.f, Vec3(0.f), math::Identity()},
                             {0.25f, Vec3(0.f, 1.f, 0.f), math::Identity()},
                             {1.f, Vec3(0.f, 4.f, 0.f), math::Identity()}}};
        animator.AddState({"Wave", 0, 1.f, true, {wave}});
    }
};

TEST_F(AnimatorTest, PlayPosesAtOnceBlendingBetweenKeysAndHoldingPastTheEnds) {
    animator.Play("Reach", Animator::ALL_LAYERS, 0.5f);
    ExpectNear(left.GetTransform().LocalPosition(), Vec3(1.f, 0.f, 0.f));
    EXPECT_NEAR(Yaw(left), 45.f, 1e-3f);
    EXPECT_EQ(animator.CurrentStateHash(), Animator::HashOf("Reach"));

    animator.Play("Reach", 0, 3.f);  // beyond the end of a state that does not loop
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.f);
    ExpectNear(left.GetTransform().LocalPosition(), Vec3(2.f, 0.f, 0.f));
    animator.Play("Reach", 0, std::numeric_limits<float>::quiet_NaN());
    ExpectNear(left.GetTransform().LocalPosition(), Vec3(0.f));

    // Three keys: each stretch blends between its own two.
    for (const auto& [t, height] : {std::pair{0.125f, 0.5f}, {0.25f, 1.f}, {0.625f, 2.5f}}) {
        animator.Play("Wave", 0, t);
        ExpectNear(right.GetTransform().LocalPosition(), Vec3(0.f, height, 0.f));
    }
    // Another state leaves the left arm where it was.
    ExpectNear(left.GetTransform().LocalPosition(), Vec3(0.f));
    animator.Play("Wave", 0, 1.25f);  // a looping state wraps
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, AnUnknownStateOrLayerChangesNothing) {
    animator.Play("Reach", 0, 0.5f);
    ErrorCapture quiet;
    animator.Play("Jump", Animator::ALL_LAYERS, 1.f);
    animator.Play("Reach", 3, 1.f);
    EXPECT_EQ(animator.CurrentStateHash(), Animator::HashOf("Reach"));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
    EXPECT_EQ(animator.CurrentStateHash(3), 0);
    ExpectNear(left.GetTransform().LocalPosition(), Vec3(1.f, 0.f, 0.f));
}

TEST_F(AnimatorTest, TimeRunsAtThePlaybackSpeedFromTheFrameAfterPlay) {
    stepped.Frames(1, 0.05f);
    animator.Play("Reach", 0, 0.f);
    stepped.Frames(10, 0.05f);  // 0.5 s of a 2 s state
    EXPECT_NEAR(animator.NormalizedTime(), 0.25f, 1e-5f);
    ExpectNear(left.GetTransform().LocalPosition(), Vec3(0.5f, 0.f, 0.f));
    stepped.Frames(40, 0.05f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.f) << "holds at the end";

    animator.SetSpeed(2.f);
    animator.Play("Wave", 0, 0.f);
    stepped.Frames(12, 0.05f);  // 0.6 s at double speed: once round and 0.2 on
    EXPECT_NEAR(animator.NormalizedTime(), 0.2f, 1e-5f);

    // A play with the time kept goes on; a new state starts at 0.
    animator.Play("Wave");
    EXPECT_NEAR(animator.NormalizedTime(), 0.2f, 1e-5f);
    animator.Play("Reach");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.f);
}

TEST_F(AnimatorTest, AtSpeedZeroThePoseFollowsOnlyWhatIsPlayed) {
    animator.SetSpeed(0.f);
    animator.Play("Reach", 0, 0.5f);
    stepped.Frames(20, 0.05f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
    ExpectNear(left.GetTransform().LocalPosition(), Vec3(1.f, 0.f, 0.f));
    // Something else moving the arm is not undone while nothing plays.
    left.GetTransform().SetLocalPosition(Vec3(7.f));
    stepped.Frames(1);
    ExpectNear(left.GetTransform().LocalPosition(), Vec3(7.f));
    animator.Play("Reach", 0, 0.25f);
    ExpectNear(left.GetTransform().LocalPosition(), Vec3(0.5f, 0.f, 0.f));
}

TEST_F(AnimatorTest, EveryLayerWithTheStatePlaysItAndTheHigherLayerWins) {
    animator.AddState({"Reach", 1, 1.f, false, {Swing("Arms/Left", Vec3(0.f, 0.f, 0.f), Vec3(0.f, 0.f, 4.f), 0.f, -90.f)}});
    animator.AddState({"Rest", 1, 1.f, false, {Swing("", Vec3(0.f), Vec3(0.f, -1.f, 0.f), 0.f, 0.f)}});
    animator.Play("Reach", Animator::ALL_LAYERS, 0.5f);
    EXPECT_EQ(animator.CurrentStateHash(0), Animator::HashOf("Reach"));
    EXPECT_EQ(animator.CurrentStateHash(1), Animator::HashOf("Reach"));
    ExpectNear(left.GetTransform().LocalPosition(), Vec3(0.f, 0.f, 2.f));
    EXPECT_NEAR(Yaw(left), 360.f - 45.f, 1e-3f);

    // The upper layer's "Rest" poses the figure itself and no longer holds the arm,
    // which the lower layer poses again.
    animator.Play("Rest", 1, 1.f);
    EXPECT_EQ(animator.CurrentStateHash(0), Animator::HashOf("Reach"));
    ExpectNear(figure.GetTransform().LocalPosition(), Vec3(0.f, -1.f, 0.f));
    ExpectNear(left.GetTransform().LocalPosition(), Vec3(1.f, 0.f, 0.f));

    // A state added again under the same name and layer replaces the old one.
    animator.AddState({"Reach", 0, 1.f, false, {Swing("Arms/Left", Vec3(0.f), Vec3(0.f, 8.f, 0.f), 0.f, 0.f)}});
    EXPECT_EQ(animator.States().size(), 4u);
    animator.Play("Reach", 0, 0.5f);
    ExpectNear(left.GetTransform().LocalPosition(), Vec3(0.f, 4.f, 0.f));
}

TEST_F(AnimatorTest, APartMadeAgainIsFoundByItsPath) {
    animator.Play("Reach", 0, 1.f);
    stepped.world.Destroy(left);
    stepped.Frames(1);
    animator.Play("Reach", 0, 0.5f);  // nothing to pose: harmless
    SceneObject& newLeft = stepped.world.CreateObject("Left", arms);
    animator.Play("Reach", 0, 0.5f);
    ExpectNear(newLeft.GetTransform().LocalPosition(), Vec3(1.f, 0.f, 0.f));
}

}  // namespace
}  // namespace platform

/*
 * Checks that a driver figure's steering pose follows the front wheels of a car kit. One plain
 * test feeds angle pairs to the static helpers that choose the side and the share of lock. The
 * fixture tests build a figure from a template under a car, step the world and read back the
 * animator's state, its time and the arm's position. The same figure with one reference left out
 * shows what incomplete wiring leads to, and a last test pins the default gauge settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/car_kit/CarKitTestSupport.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Animator.h"
#include "platform/storage/LogCapture.h"
#include "vehicle/KALDCarHUDSettings.h"
#include "vehicle/PilotAnimator.h"

namespace {

using platform::Animator;
using platform::SceneObject;
using platform::Vec3;
namespace math = platform::math;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// At full lock "Right" swings the figure's arm to x = 1 and "Left" to x = -1.
platform::AnimationState Swing(std::string_view name, float side) {
    // The two keys sit at 0 and 1 with the arm starting at the origin, so its x reads as side
    // times normalised time: "Left" at 0.5 puts it at -0.5. A test can therefore check the pose
    // from one number.
    return {
        std::string(name), 0, 1.f, false, {{"Arm", {{0.f, Vec3(0.f), math::Identity()}, {1.f, Vec3(side, 0.f, 0.f), math::Identity()}}}}};
}

struct PilotAnimatorTest : platform::testing::CarKitFixture {
    platform::CarKit* kit = nullptr;

    PilotAnimatorTest() {
        FlatGround();
        kit = &Car(platform::CarKitPresets::WingedSprint(), {0.f, 0.6f, 0.f});
    }

    /// A driver figure under the car, wired as the car templates wire it; `wire` may
    /// leave a reference out.
    SceneObject& Figure(const std::function<void(PilotAnimator&, Animator&, platform::MeshRenderer&)>& wire) {
        // The wiring happens inside the template's build callback, so the references are set
        // before Instantiate returns and the caller gets a figure that has already met its
        // creation checks.
        platform::Template figure{"Driver", [&](SceneObject& root) {
                                      root.GetWorld().CreateObject("Arm", root);
                                      auto& helmet = root.GetWorld().CreateObject("Helmet", root).AddComponent<platform::MeshRenderer>();
                                      auto& animator = root.AddComponent<Animator>();
                                      // The states are registered under the component's own key
                                      // constants, while the tests look for the literal "Right"
                                      // and "Left"; a changed constant would make them fail.
                                      animator.AddState(Swing(PilotAnimator::RIGHT_ANIMATION_KEY, 1.f));
                                      animator.AddState(Swing(PilotAnimator::LEFT_ANIMATION_KEY, -1.f));
                                      wire(root.AddComponent<PilotAnimator>(), animator, helmet);
                                  }};
        return world.Instantiate(figure, Vec3(0.f), math::Identity(), &kit->Owner());
    }
    SceneObject& WiredFigure() {
        return Figure([this](PilotAnimator& pilot, Animator& animator, platform::MeshRenderer& helmet) {
            pilot.AnimatorInstance = &animator;
            pilot.PilotHelmetMeshRenderer = &helmet;
            pilot.CarController = kit;
        });
    }
};

TEST(PilotAnimatorSteering, TheStateAndTimeFollowTheShareOfFullLock) {
    struct Case {
        float angle, max;
        bool right;
        float share;
    };
    // The sign picks the side and the size gives the share: -15 of 30 is left at 0.5, and -45 of
    // 30 would be 1.5 but is held at 1. A zero maximum or a NaN angle falls back to "Right" at 0,
    // so no undefined share comes out.
    const Case cases[] = {
        {0.f, 30.f, true, 0.f},                                 // straight: "Right" at the start
        {-15.f, 30.f, false, 0.5f},                             // half lock to the left
        {30.f, 30.f, true, 1.f},    {-45.f, 30.f, false, 1.f},  // past the maximum holds at full lock
        {5.f, 0.f, true, 0.f},                                  // no maximum to measure by
        {NaN, 30.f, true, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + " of " + std::to_string(c.max));
        EXPECT_EQ(PilotAnimator::IsRight(c.angle, c.max), c.right);
        EXPECT_FLOAT_EQ(PilotAnimator::SteerShare(c.angle, c.max), c.share);
    }
}

TEST_F(PilotAnimatorTest, TheFigureFollowsTheFrontWheelsWithoutRunningOnItsOwn) {
    SceneObject& figure = WiredFigure();
    Animator& animator = *figure.GetComponent<Animator>();
    // Checked before any step: with a speed of 0 the animator does not advance by itself, so later
    // times can only come from the wheel angle.
    EXPECT_FLOAT_EQ(animator.Speed(), 0.f);
    SceneObject& arm = *figure.FindChild("Arm");

    Steps(5);
    EXPECT_EQ(animator.CurrentStateHash(), Animator::HashOf("Right"));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.f);

    kit->SetSteer(-0.5f);
    Steps(StepsIn(1.f));
    // The share is taken from the angle the wheels really reached, not from the commanded -0.5, so
    // the test does not depend on how the kit turns a command into an angle. Left angles are
    // negative, hence the minus sign.
    const float share = -kit->SteerAngle() / kit->MaxSteerAngle();
    // Stops the test if the wheels hardly moved, as the comparisons below would then say little.
    ASSERT_GT(share, 0.3f) << "the wheels turned left";
    EXPECT_EQ(animator.CurrentStateHash(), Animator::HashOf("Left"));
    EXPECT_NEAR(animator.NormalizedTime(), share, 1e-5f);
    EXPECT_NEAR(arm.GetTransform().LocalPosition().x, -share, 1e-5f);

    // Going straight from left to right lock also proves that the state changes sides when the
    // angle crosses the centre.
    kit->SetSteer(1.f);
    Steps(StepsIn(1.f));
    EXPECT_EQ(animator.CurrentStateHash(), Animator::HashOf("Right"));
    EXPECT_NEAR(arm.GetTransform().LocalPosition().x, kit->SteerAngle() / kit->MaxSteerAngle(), 1e-5f);
}

TEST_F(PilotAnimatorTest, AMissingReferenceFailsTheFigureAtCreation) {
    platform::testing::LogCapture log;
    // The error is expected here, so it is kept out of the test's output while the capture still
    // records it. Echo is switched back on straight after creation, because the setting is global
    // to the log.
    platform::Log::SetEcho(false);
    SceneObject& figure = Figure([this](PilotAnimator& pilot, Animator& animator, platform::MeshRenderer&) {
        pilot.AnimatorInstance = &animator;
        pilot.CarController = kit;
    });
    platform::Log::SetEcho(true);
    EXPECT_TRUE(log.Mentions("Reference of type")) << "the helmet was not given";
    EXPECT_TRUE(log.Mentions("MeshRenderer' is missing"));
    Steps(2);
    // Even after two steps the hash is still 0, so the failed component did not put the animator
    // into either state.
    EXPECT_EQ(figure.GetComponent<Animator>()->CurrentStateHash(), 0) << "nothing was posed";
}

TEST(KALDCarHUDSettingsTest, GaugesStartAtTheirLayoutDefaults) {
    const KALDCarHUDSettings hud;
    EXPECT_FLOAT_EQ(hud.gearOffSetX, 762.f);
    EXPECT_FLOAT_EQ(hud.speedOffSetY, 510.f);
    EXPECT_FLOAT_EQ(hud.tachobarBKOverSize, 0.1f);
    EXPECT_EQ(hud.digitalOdometerType, KALDCarGUI::DigitalOdometerType::KPH);
    EXPECT_EQ(hud.dialSpeedoTexture, nullptr);
    EXPECT_FALSE(hud.analogSpeed);
}

}  // namespace

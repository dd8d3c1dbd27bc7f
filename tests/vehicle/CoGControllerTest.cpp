/*
 * Spins a free-floating car at set rates and checks, after one physics step each, where the
 * controller has put the centre of mass.
 */
#include <gtest/gtest.h>

#include "platform/car_kit/CarKitTestSupport.h"
#include "vehicle/CoGController.h"

namespace {

using CoGControllerTest = platform::testing::CarKitFixture;

TEST_F(CoGControllerTest, TheCentreOfMassFollowsTheSquaredRotationRate) {
    // High above any ground, without gravity or spin damping, so the rate stays as set.
    platform::CarKit& kit = Car(platform::CarKitPresets::WingedSprint(), {0.f, 100.f, 0.f});
    platform::Rigidbody& body = *kit.Body();
    body.SetUseGravity(false);
    body.SetAngularDrag(0.f);
    auto& cog = kit.Owner().AddComponent<CoGController>();
    cog.TargetCOGPosition = 0.3f;
    struct Case {
        float squaredRate;  ///< rad²/s²
        float position;
        float height;
    };
    // Between the outer cases both values blend linearly: 2.5 lies halfway, so position is (0.4 +
    // 0.3) / 2 = 0.35 and height (0.4 - 0.095) / 2 = 0.1525.
    for (const Case c : {Case{0.5f, 0.4f, 0.4f}, Case{2.5f, 0.35f, 0.1525f}, Case{9.f, 0.3f, -0.095f}}) {
        body.SetAngularVelocity({0.f, std::sqrt(c.squaredRate), 0.f});
        Steps(1);
        EXPECT_NEAR(kit.CenterOfMassPosition(), c.position, 1e-4f) << c.squaredRate;
        EXPECT_NEAR(kit.CenterOfMassHeight(), c.height, 1e-4f) << c.squaredRate;
    }
}

}  // namespace

/*
 * Checks the defaults of a newly built control set and that its steer, throttle, brake and clutch
 * filters hold separate values.
 */
#include "vehicle/KALDControlAsigment.h"

#include <gtest/gtest.h>

TEST(KALDControlAsigment, DefaultsAndFourSeparateFilters) {
    KALDControlAsigment controls;
    EXPECT_EQ(controls.veloSteerReleaseTime, 0.f);
    EXPECT_EQ(controls.controlType, KALDControlAsigment::ControlType::Old_Previus_Version);
    EXPECT_EQ(controls.throttleKey, platform::Key::Up);
    EXPECT_EQ(controls.altThrottleKey, platform::Key::LeftShift);
    EXPECT_EQ(controls.handbrakeButton, "Jump");
    EXPECT_FLOAT_EQ(controls.steerRawInput.updateInterval, 1.f / 60.f);
    EXPECT_FALSE(controls.useCarInputControls);

    // Two filters are changed, each in another field; the throttle's dead zone staying at 0.01
    // shows that the steer filter's 0.2 did not leak.
    controls.steerRawInput.deadZone = 0.2f;
    controls.throttleRawInput.lowPassValue = 0.7f;
    EXPECT_EQ(controls.brakeRawInput.deadZone, 0.01f);
    EXPECT_EQ(controls.clutchRawInput.lowPassValue, 0.f);
    EXPECT_EQ(controls.throttleRawInput.deadZone, 0.01f);
}

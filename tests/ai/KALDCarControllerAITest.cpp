/*
 * Checks that a player's car standing still is put back on track, but only between the start and
 * the finish. SecondsToRespawn steps the world until the driver raises onRespawn and turns the
 * step count into seconds.
 */
#include <gtest/gtest.h>

#include "vehicle/VehicleControlFixture.h"

namespace {

using PlayerRespawnTest = VehicleControlFixture;

/// s of game time from now until the car's first respawn request, or -1 within `limit`.
float SecondsToRespawn(KALDCarControllerAI& ai, VehicleControlFixture& fixture, float limit) {
    int requests = 0;
    ai.onRespawn.Add([&] { ++requests; });
    for (int step = 1; step <= VehicleControlFixture::StepsIn(limit); ++step) {
        fixture.Steps(1);
        if (requests > 0) return float(step) * platform::Time::PHYSICS_STEP;
    }
    return -1.f;
}

TEST_F(PlayerRespawnTest, APlayersCarBelowOneMetreASecondForThreeSecondsIsRespawned) {
    ControlledCar car = MakeCar(true);
    car.ai->SetRespawnTimer(3.f);
    KALDStatistics::SetCanRace(true);
    Steps(1);  // the start release
    ASSERT_TRUE(car.ai->Released());
    const float seconds = SecondsToRespawn(*car.ai, *this, 5.f);
    // The lower bound shows that the full respawn time is waited out, and the upper one allows
    // only a short delay beyond it.
    EXPECT_GT(seconds, 3.f);
    EXPECT_LT(seconds, 3.1f);
}

TEST_F(PlayerRespawnTest, MovingBeforeTheStartOrAfterTheFinishTheCarIsLeftAlone) {
    ControlledCar waiting = MakeCar(true);
    waiting.ai->SetRespawnTimer(3.f);
    EXPECT_EQ(SecondsToRespawn(*waiting.ai, *this, 4.f), -1.f) << "before the green";

    KALDStatistics::SetCanRace(true);
    Steps(1);
    waiting.ai->SetEndRace(true);
    EXPECT_EQ(SecondsToRespawn(*waiting.ai, *this, 4.f), -1.f) << "after the finish";

    waiting.ai->SetEndRace(false);
    InputAxes::SetAxis(InputAxes::VERTICAL, 1.f);
    // Gets the car moving under full throttle before the measurement starts, so it is not still
    // standing when the count begins.
    Steps(25);
    EXPECT_EQ(SecondsToRespawn(*waiting.ai, *this, 4.f), -1.f) << "driving";
}

}  // namespace

/*
 * Checks how AIAPI presents a rival car: its shortened name, its outline shading, its lap times
 * and its race position. Each test spawns a car through the fixture, adds the component, and then
 * feeds it through the car's driver, with CrossLine for laps and a position event for places. Run
 * advances the game time that the shading limit and the position update depend on. The fixture's
 * car and driver stand for the car spawned last, so a test with two cars must keep the earlier
 * driver itself.
 */
#include "online/AIAPI.h"

#include <gtest/gtest.h>

#include <string>

#include "CarFacadeFixture.h"

namespace {

class RivalFacade : public CarFacadeFixture {
protected:
    /// A rival car as the race assistant sets one up, named after its driver.
    AIAPI& SpawnRival(const std::string& name) {
        // The name is set before the component is added, so it is already there whenever AIAPI
        // first reads it.
        SpawnCar().SetName(name);
        return car->AddComponent<AIAPI>();
    }
    std::string ShortName(const std::string& name) {
        AIAPI& rival = SpawnRival(name);
        rival.ShortenName();
        return rival.ShortenedName();
    }
};

TEST_F(RivalFacade, TheNameTagTakesTheFirstInitialAndTheNextTwoWords) {
    EXPECT_EQ(ShortName("Brisvane"), "Brisvane");
    EXPECT_EQ(ShortName("Dusty Rhodes"), "D. Rhodes");
    // Words after the third are dropped.
    EXPECT_EQ(ShortName("Mary Jo Van Dyke"), "M. Jo Van");
    EXPECT_EQ(ShortName("Ada  Byron"), "A.  Byron") << "two blanks make an empty second word";
    EXPECT_EQ(ShortName(" Ada Byron"), " Ada Byron") << "no initial to take";
    // É takes two bytes in UTF-8, so cutting after one byte would leave a broken character.
    EXPECT_EQ(ShortName("Élodie Brun"), "É. Brun") << "the whole first character";
}

// The name tags ask every frame for the outline while the car is near, else for the normal shading.
TEST_F(RivalFacade, ShadingSwitchesAtMostOnceASecondAndNotInTheFirstSecond) {
    AIAPI& rival = SpawnRival("Dusty Rhodes");
    const CarVisuals& visuals = *car->GetComponent<CarVisuals>();
    int switches = 0;
    bool outline = false;
    // Far enough back that the gap check cannot fail on the first switch, which is then bound only
    // by the first-second rule.
    double lastSwitch = -10.0;
    for (int frame = 0; frame * FRAME < 6.f; ++frame) {
        // Frames 0 to 6 ask for the normal shading, 7 to 13 for the outline, 14 to 20 for the
        // normal one again.
        const bool near = frame / 7 % 2 == 1;  // the distance condition changes every seven frames
        if (near)
            rival.SetOutlineShader();
        else
            rival.SetDirtShader();
        if (visuals.IsOnOutlineShader() != outline) {
            const double now = World().GetTime().time;
            EXPECT_GT(now, 1.0) << "none in the first second of game time";
            EXPECT_GT(now - lastSwitch, 1.0) << "at most one a second";
            outline = !outline;
            lastSwitch = now;
            ++switches;
        }
        Run(FRAME, FRAME);
    }
    // Without this a rival that never switched would pass; two switches show it going to the
    // outline and back.
    EXPECT_GE(switches, 2);
}

TEST_F(RivalFacade, LapsAndPositionComeFromTheDriversReports) {
    AIAPI& rival = SpawnRival("Dusty Rhodes");
    // The number is the lap being started, so reporting 2 stores lap 1 and reporting 1 stores
    // nothing. The second report of 5 closes lap 5 with 9 seconds.
    CrossLine(2.f, 1);
    for (int reported = 2; reported <= 5; ++reported) CrossLine(10.f + static_cast<float>(reported), reported);
    CrossLine(9.f, 5);
    ASSERT_EQ(rival.LapTimes().size(), 5u);
    EXPECT_NEAR(rival.LapTimes().at(1), 12.f, 1e-3f);
    EXPECT_NEAR(rival.LapTimes().at(5), 9.f, 1e-3f);
    // The asked lap is included: 12 for lap 1 plus 13 for lap 2.
    EXPECT_NEAR(rival.GetTimeUntilLap(2), 25.f, 1e-3f);
    EXPECT_EQ(rival.GetTimeUntilLap(0), 0.f);

    driver->racePosition = 2;
    driver->TriggerOnPositionChanged();
    // The event alone does not change the position; it shows after the next frame.
    EXPECT_EQ(rival.RacePosition(), 0);
    Run(FRAME, FRAME);
    EXPECT_EQ(rival.RacePosition(), 2);
}

TEST_F(RivalFacade, AMissingLapAddsNothingAndIsLogged) {
    AIAPI& rival = SpawnRival("Dusty Rhodes");
    CrossLine(10.f, 2);
    CrossLine(11.f, 4);  // lap 2 never reported
    // The two reported times, 10 and 11, are all that is summed.
    EXPECT_NEAR(rival.GetTimeUntilLap(3), 21.f, 1e-3f);
    EXPECT_EQ(CountLines("Trying to get lap time for lap 3 when dict has 2 entries on Dusty Rhodes."), 1);
}

TEST_F(RivalFacade, TheSecondCarsLapStopsTheLeadersDeltaTimer) {
    PlayerAPI& player = SpawnPlayer();
    // Kept because spawning the rival makes driver point to the rival's.
    KALDCarControllerAI* playerDriver = driver;
    AIAPI& rival = SpawnRival("Dusty Rhodes");
    playerDriver->racePosition = 1;
    playerDriver->TriggerOnPositionChanged();
    driver->racePosition = 2;
    driver->TriggerOnPositionChanged();
    Run(FRAME, FRAME);
    ASSERT_EQ(player.RacePosition(), 1);
    ASSERT_EQ(rival.RacePosition(), 2);
    // Switched on first, so finding it off can only come from the rival's line crossing.
    display->ShouldUpdateLapDeltaTime = true;
    CrossLine(12.f, 2);
    EXPECT_FALSE(display->ShouldUpdateLapDeltaTime);
}

}  // namespace

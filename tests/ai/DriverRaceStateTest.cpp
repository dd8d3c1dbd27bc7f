/*
 * Checks the race bookkeeping of one driver: clocks, lap count and events, time texts, car name
 * and speed restriction. The world runs on a clock the fixture advances by hand, so the times are
 * exact up to float rounding. The tests take the part of the lap line and call getEllapsedTime,
 * then TimerStart, then add the lap to the total, in that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "race/KALDStatistics.h"

namespace {

/// One driver on a bare object, on a clock the test steps.
struct DriverRaceStateTest : ::testing::Test {
    // Declared before the world, whose clock reads it through the captured `this`.
    double now = 0.0;
    platform::World world{[this] { return now; }};
    KALDCarControllerAI& ai = world.CreateObject("Car7(Clone)").AddComponent<KALDCarControllerAI>();
    // The lap count is static and outlives the test, so the destructor puts the old value back for
    // whichever test runs next.
    int savedLaps = KALDStatistics::totalLaps;

    ~DriverRaceStateTest() override {
        KALDStatistics::totalLaps = savedLaps;
        world.Quit();
    }

    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest whole step: 2 s gives int(40.5) = 40 steps. Plain
        // truncation could lose a step when the quotient lands just below 40.
        for (int i = 0; i < int(seconds / 0.05f + 0.5f); ++i) {
            now += 0.05;
            world.Step();
        }
    }
    float Now() const { return float(world.GetTime().time); }
};

TEST_F(DriverRaceStateTest, LapAndRaceClocksRunUntilTheFinishAndThenFreezeAtTheDrivenTimes) {
    Seconds(1.f);
    ai.SetStartTime(Now());
    EXPECT_EQ(ai.raceStartTime, ai.GetStartTime());
    EXPECT_EQ(ai.GetFastestLapTime(), 0.f);

    Seconds(2.f);
    EXPECT_NEAR(ai.GetCurrentLapTime(), 2.f, 1e-4f);
    EXPECT_NEAR(ai.GetCurrentTotalRaceTime(), 2.f, 1e-4f);

    // The lap line: the lap just driven becomes the last lap, then the next one starts.
    ai.getEllapsedTime();
    // Has to come after getEllapsedTime, which keeps the 2 s just driven. Restarting the lap clock
    // first would leave a lap of about zero to record.
    ai.TimerStart();
    EXPECT_NEAR(ai.GetEllapsedTime(), 2.f, 1e-4f);
    EXPECT_NEAR(ai.GetCurrentLapTime(), 0.f, 1e-4f);
    ai.SetTotalTime(ai.GetTotalTime() + ai.GetEllapsedTime());

    Seconds(3.f);
    ai.getEllapsedTime();
    ai.TimerStart();
    ai.SetTotalTime(ai.GetTotalTime() + ai.GetEllapsedTime());
    ai.SetEndRace(true);
    // Clocks still running would now read 10 s for the lap and 15 s for the race instead of 3 s
    // and 5 s.
    Seconds(10.f);
    EXPECT_NEAR(ai.GetCurrentLapTime(), 3.f, 1e-4f) << "the last lap, not the time since the line";
    EXPECT_NEAR(ai.GetCurrentTotalRaceTime(), 5.f, 1e-4f) << "the sum of the laps, not the span since the start";
}

TEST_F(DriverRaceStateTest, TheLapReadsCappedAtTheRaceLapCountAndTheLapEventCarriesTheCappedLap) {
    KALDStatistics::totalLaps = 3;
    std::vector<std::string> raised;
    ai.onLapCompleted.Add([&] { raised.push_back("lap"); });
    ai.onLapCompletedValue.Add([&](int lap) { raised.push_back("value " + std::to_string(lap)); });
    ai.onLapCompletedValue.Add([&](int lap) { raised.push_back("again " + std::to_string(lap)); });

    ai.SetLap(3);
    ai.TriggerOnLapCompleted();
    ai.SetLap(4);  // past the last line, before the finish rule puts it back
    EXPECT_EQ(ai.GetLap(), 3);
    ai.TriggerOnLapCompleted();
    // The plain event comes before the one with a value, and listeners run in the order they were
    // added. Both rounds carry 3, since lap 4 is capped at the race's three laps.
    EXPECT_EQ(raised, (std::vector<std::string>{"lap", "value 3", "again 3", "lap", "value 3", "again 3"}));

    KALDCarControllerAI& quiet = world.CreateObject("Quiet").AddComponent<KALDCarControllerAI>();
    // This driver has no listeners, so raising its events must simply do nothing.
    quiet.TriggerOnLapCompleted();
    quiet.TriggerOnPositionChanged();
    EXPECT_EQ(quiet.GetLap(), 1);
}

TEST_F(DriverRaceStateTest, RaceClockTextsCutEveryFieldAndShowHoursInFiveFields) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fields are cut, not rounded: 75.456 s is 1 min, 15 s and 45 hundredths, and 59.999 s stays
    // at 00:59:99 instead of rolling over to a minute. From 3600 s on the text grows to five
    // fields, and NaN reads as zero.
    for (const Case c : {Case{0.f, "00:00:00"}, Case{75.456f, "01:15:45"}, Case{59.999f, "00:59:99"}, Case{3600.f, "00:01:00:00:00"},
                         Case{3725.5f, "00:01:02:05:50"}, Case{std::nanf(""), "00:00:00"}}) {
        EXPECT_EQ(KALDCarControllerAI::FormatTime(c.seconds), c.text) << c.seconds;
    }
    ai.SetTotalTime(75.456f);
    EXPECT_EQ(ai.GetTotalTimeString(), "01:15:45");
}

TEST_F(DriverRaceStateTest, TheCarNameDropsEveryCloneMarkAndASpeedRestrictionClearsAsOne) {
    EXPECT_EQ(ai.GetCarName(), "Car7");
    ai.EnableSpeedRestriction(10, 20, true, 12.f);
    ai.DisableSpeedRestriction();
    EXPECT_FALSE(ai.yellowFlag);
    EXPECT_EQ(ai.firstWaypointSpdRest, 0);
    EXPECT_EQ(ai.lastWaypointSpdRest, 0);
    EXPECT_EQ(ai.spdLimit, 0.f);
}

}  // namespace

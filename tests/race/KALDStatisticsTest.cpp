/*
 * Runs the standings keeper frame by frame on a clock the fixture moves by hand, and checks car
 * order, positions, the start countdown, changes of the followed car and the time text. Cars are
 * registered with the keeper but do not drive; a test sets their race state, steps the world and
 * reads the results from fields and raised events. Whether racing is allowed and which car is
 * followed are set through static calls, so they are shared across the process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"
#include "race/KALDStatistics.h"
#include "vehicle/KALDCarCamera.h"

namespace {

class KALDStatisticsTest : public ::testing::Test {
protected:
    // Both flags are static and could carry over from an earlier test, so they are set before the
    // keeper exists.
    KALDStatisticsTest() {
        platform::Log::SetEcho(false);
        KALDCarCamera::SetInitialView(false);
        KALDStatistics::SetCanRace(false);
        keeper = &world.CreateObject("Standings").AddComponent<KALDStatistics>();
    }
    ~KALDStatisticsTest() override {
        world.Quit();
        KALDCarCamera::SetInitialView(true);
        KALDStatistics::SetCanRace(false);
        platform::Log::SetEcho(true);
    }

    // A lower ranking value means further ahead, so -300 stands before -100.
    KALDCarControllerAI& Car(const std::string& name, float ranking) {
        auto& car = world.CreateObject(name).AddComponent<KALDCarControllerAI>();
        car.SetEnabled(false);  // no driving, only race state
        car.SetPosition(ranking);
        keeper->AddOpponent(&car);
        return car;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& car : keeper->OpponentsVar) names.push_back(car->Owner().Name());
        return names;
    }
    /// Frames of `dt` until the clock reaches `until` s.
    void RunUntil(double until, double dt) {
        // `until` is a point on the clock, not a duration. The small margin keeps a final frame
        // that rounding would push just past it, as sums of 0.05 can. The clock moves before the
        // step, so the frame sees its new time.
        while (now + dt <= until + 1e-9) {
            now += dt;
            world.Step(static_cast<float>(dt));
        }
    }

    // Declared before the world, whose clock callback reads it: members are built in this order,
    // so the value is ready before any read.
    double now = 0.0;
    platform::World world{[this] { return now; }};
    KALDStatistics* keeper = nullptr;
};

TEST_F(KALDStatisticsTest, FinishersLeadByTotalTimeThenTheRestByRankingStablyWithNotANumberLast) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Car("Slow", -100.f);
    Car("Lost", nan);
    Car("Tied1", -300.f);
    Car("Tied2", -300.f);
    KALDCarControllerAI& second = Car("Second", -900.f);
    // First ranks far behind Second, at -50 against -900, yet leads because both have finished and
    // 90 s beats 95 s.
    KALDCarControllerAI& first = Car("First", -50.f);
    Car("Tied3", -300.f);
    second.SetEndRace(true);
    second.SetTotalTime(95.f);
    first.SetEndRace(true);
    first.SetTotalTime(90.f);
    // Repeated frames show that sorting an already sorted list does not shuffle the three equal
    // cars.
    for (int frame = 0; frame < 3; ++frame) {
        now += 0.02;
        world.Step(0.02f);
        EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second", "Tied1", "Tied2", "Tied3", "Slow", "Lost"}));
    }
}

TEST_F(KALDStatisticsTest, PositionsComeWithAFollowedCarAndRaiseTheirEvents) {
    KALDCarControllerAI& behind = Car("Behind", -10.f);
    KALDCarControllerAI& ahead = Car("Ahead", -20.f);
    std::vector<std::pair<int, int>> changes;
    int anyCar = 0, followed = 0;
    keeper->onRacePositionChanged.Add([&](int from, int to) { changes.emplace_back(from, to); });
    keeper->onRacePositionChangedAnyCar.Add([&] { ++anyCar; });
    keeper->onCurrentCarPositionChange.Add([&](int position) { followed = position; });
    now += 0.02;
    world.Step(0.02f);
    EXPECT_EQ(behind.racePosition, 0);  // sorted, but no position without a followed car
    KALDStatistics::SetCurrentCar(&behind);
    now += 0.02;
    world.Step(0.02f);
    EXPECT_EQ(ahead.racePosition, 1);
    EXPECT_EQ(behind.racePosition, 2);
    // Both cars had no position yet, so each comes from 0, reported in order of position. The
    // any-car event is raised once for the frame, not once per car.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}}));
    EXPECT_EQ(anyCar, 1);
    EXPECT_EQ(followed, 2);
    world.SetTimeScale(0.f);  // paused: nothing moves
    // -30 would put this car ahead of the one at -20 if the standings were still updated.
    behind.SetPosition(-30.f);
    now += 0.02;
    world.Step(0.02f);
    EXPECT_EQ(behind.racePosition, 2);
}

// The countdown on the virtual clock, in frames of 1/32 s: counts 1..4 a second
// apart from 1 s after the first frame, racing 5 s after it with every car's clock started,
// then -1 a second later.
TEST_F(KALDStatisticsTest, TheCountdownAllowsRacingFiveSecondsAfterTheOpeningView) {
    KALDCarControllerAI& car = Car("Car", 0.f);
    std::vector<std::pair<int, double>> counts;
    double startedAt = -1.0;
    int starting = 0;
    keeper->onStartingInitialCount.Add([&] { ++starting; });
    keeper->onInitialCounting.Add([&](int count) { counts.emplace_back(count, world.GetTime().time); });
    keeper->onRaceStart.Add([&] { startedAt = world.GetTime().time; });
    // 1/32 is exact in binary, so adding frames builds up no rounding error: the first count falls
    // at exactly 1.03125 s.
    constexpr double FRAME = 1.0 / 32.0;
    RunUntil(FRAME, FRAME);  // the first frame
    EXPECT_EQ(starting, 1);
    RunUntil(5.0, FRAME);
    // The start is due at 5.03125 s, one frame after this point.
    EXPECT_FALSE(KALDStatistics::GetCanRace());
    RunUntil(8.0, FRAME);
    EXPECT_TRUE(KALDStatistics::GetCanRace());
    EXPECT_EQ(starting, 1);
    ASSERT_EQ(counts.size(), 5u);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(counts[static_cast<std::size_t>(n - 1)].first, n);
        EXPECT_DOUBLE_EQ(counts[static_cast<std::size_t>(n - 1)].second, n + FRAME);
    }
    EXPECT_DOUBLE_EQ(startedAt, 5 + FRAME);
    EXPECT_EQ(counts[4].first, -1);
    EXPECT_DOUBLE_EQ(counts[4].second, 6 + FRAME);
    EXPECT_EQ(KALDStatistics::raceStartTime, static_cast<float>(5 + FRAME));
    EXPECT_EQ(car.raceStartTime, static_cast<float>(5 + FRAME));
}

TEST_F(KALDStatisticsTest, AManualStartHoldsTheCountUntilReleasedAndZeroStepsStartAfterOneSecond) {
    keeper->startRaceManually = true;
    keeper->CountdownToStartRace = 0;
    int counted = 0;
    keeper->onInitialCounting.Add([&](int count) { counted += count > 0; });
    RunUntil(10.0, 0.05);
    EXPECT_FALSE(KALDStatistics::GetCanRace());
    keeper->StartTheRace();
    // Released at about 10 s, the start is due at about 11 s; checking at 10.9 and 11.2 leaves
    // room for the 0.05 s frames.
    RunUntil(10.9, 0.05);
    EXPECT_FALSE(KALDStatistics::GetCanRace());
    RunUntil(11.2, 0.05);
    EXPECT_TRUE(KALDStatistics::GetCanRace());
    EXPECT_EQ(counted, 0);
}

// The debug autopilot sets `canRace` for everyone: the countdown then ends without a start.
TEST_F(KALDStatisticsTest, ACountdownFindingRacingAllowedEndsWithoutAStart) {
    bool started = false;
    int counted = 0;
    keeper->onRaceStart.Add([&] { started = true; });
    keeper->onInitialCounting.Add([&](int) { ++counted; });
    KALDStatistics::SetCanRace(true);
    RunUntil(8.0, 0.05);
    EXPECT_FALSE(started);
    // This tally takes every count, so zero also rules out the closing -1.
    EXPECT_EQ(counted, 0);
}

// The standings follow the camera's car: a change raises the change and the new car's lap,
// and its laps are relayed from then on.
TEST_F(KALDStatisticsTest, AChangeOfFollowedCarIsRaisedWithItsLapAndItsLapsAreRelayed) {
    platform::SceneObject& eye = world.CreateObject("RaceCamera");
    eye.AddComponent<KALDCarCamera>().CameraTarget = &eye;
    KALDCarControllerAI& first = Car("First", -10.f);
    KALDCarControllerAI& second = Car("Second", -20.f);
    second.SetLap(3);
    int changes = 0;
    std::vector<int> laps;
    keeper->onCurrentCarChanged.Add([&] { ++changes; });
    keeper->onCurrentCarLapCompleted.Add([&](int lap) { laps.push_back(lap); });
    KALDStatistics::SetCurrentCar(&first);
    now += 0.02;
    world.Step(0.02f);
    KALDStatistics::SetCurrentCar(&second);
    now += 0.02;
    world.Step(0.02f);
    EXPECT_EQ(changes, 2);
    // Following First reports its lap 1, then following Second reports the lap 3 set above.
    EXPECT_EQ(laps, (std::vector<int>{1, 3}));
    first.onLapCompleted.Raise();  // no longer followed
    second.onLapCompleted.Raise();
    // The last 3 comes from Second's own event, its lap number unchanged. First's event adds
    // nothing because the relay left it with the change.
    EXPECT_EQ(laps, (std::vector<int>{1, 3, 3}));
}

TEST_F(KALDStatisticsTest, TheTimeTextCutsEachField) {
    // Hundredths are cut, not rounded: 83.456 s is 1 min 23 s and 45, where rounding would give
    // 46.
    EXPECT_EQ(keeper->timeFormat(83.456f), "01:23:45");
    EXPECT_EQ(keeper->timeFormat(0.f), "00:00:00");
    // 3725.5 s is 3600 + 120 + 5.5, so an hours field appears in front, which the shorter times do
    // not have.
    EXPECT_EQ(keeper->timeFormat(3725.5f), "01:02:05:50");
    // Converting not-a-number or infinity to an integer is undefined in C++, so these inputs need
    // a result of their own, the zero text.
    EXPECT_EQ(keeper->timeFormat(std::nanf("")), "00:00:00");
    EXPECT_EQ(keeper->timeFormat(std::numeric_limits<float>::infinity()), "00:00:00");
}

}  // namespace

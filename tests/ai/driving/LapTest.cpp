#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/driving/DrivingTrackFixture.h"
#include "core/util/EnumHelpers.h"

namespace {

using Tracks = GameConstants::Tracks;

struct LapCase {
    Tracks track;
    const char* car;
};

std::string Label(const LapCase& c) {
    return VOQ::Util::Helpers::EnumHelpers::Name(c.track) + " " + c.car;
}

class LapTest : public DrivingTrackFixture, public ::testing::WithParamInterface<LapCase> {
public:
    LapTest() : DrivingTrackFixture(GetParam().track) {}
};

// One AI car from the game's templates, released on a standing start, drives three laps
// on the kit without its centre ever crossing a track limit and without being stuck or
// respawned. The tuning lies within the ranges a one-car model gave as starting points;
// longer look-aheads (15 m and up), larger steps back to the line (0.8 m and up) and less
// drift counter-steer (0.2 and below) cut the inside limit on the two tightest ovals.
TEST_P(LapTest, AnAICarLapsTheTrackWithoutLeavingIt) {
    Car car = Place(GetParam().car, 10);
    KALDCarControllerAI& ai = *car.ai;
    ai.CorneringSpeedFactor = 0.8f;
    ai.backToLineIncrement = 0.6f;
    ai.LookAheadConst = 13.f;
    ai.steeringDriftFactor = 0.3f;
    ai.FullAccelMaring = 1.5f;
    ai.overtakeFactor = 0.4f;
    ai.rollingStart = false;
    KALDStatistics::totalLaps = 5;
    KALDStatistics::SetCanRace(true);

    std::vector<float> laps;
    int respawns = 0, unstuck = 0;
    ai.onLapCompleted.Add([&] { laps.push_back(ai.GetEllapsedTime()); });
    ai.onRespawn.Add([&] { ++respawns; });
    ai.onUnstuck.Add([&] { ++unstuck; });
    // m inside the left and the right limit at the closest, from the first measures on.
    float left = platform::math::MAX_FLOAT, right = platform::math::MAX_FLOAT;
    const int settle = StepsIn(0.5f);
    for (int step = 0; step < StepsIn(120.f) && laps.size() < 3; ++step) {
        Steps(1);
        if (step < settle) continue;
        left = std::min(left, car.tracker->RelativeWaypointPositionLeftOnCar.x);
        right = std::min(right, -car.tracker->RelativeWaypointPositionRightOnCar.x);
    }

    std::string times;
    for (float lap : laps) times += " " + std::to_string(lap);
    std::printf("%s: laps (s)%s; closest to the left limit %.2f m, to the right %.2f m\n", Label(GetParam()).c_str(), times.c_str(), left,
                right);
    RecordProperty("laps", times);
    ASSERT_EQ(laps.size(), 3u) << "three laps in two minutes";
    EXPECT_GT(left, 0.f);
    EXPECT_GT(right, 0.f);
    EXPECT_EQ(respawns, 0);
    EXPECT_EQ(unstuck, 0);
    // Flying laps of a half-kilometre oval at 25 to 35 m/s, the same each time.
    EXPECT_LT(laps[2], laps[0]) << "the first lap includes the standing start";
    EXPECT_NEAR(laps[2], laps[1], 0.3f);
}

std::vector<LapCase> AllCases() {
    std::vector<LapCase> cases;
    for (Tracks track : {Tracks::CushinPushin, Tracks::VXM, Tracks::ElbowsUp, Tracks::Floodplains, Tracks::TheClip,
                         Tracks::DownUnderSpeedway, Tracks::AtomicSpeedway, Tracks::SlideJobCity})
        for (const char* car : {"WingedCarAI", "NonWingedCarAI", "MidgetCarAI", "BBModifiedCarAI"}) cases.push_back({track, car});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryTrackAndClass, LapTest, ::testing::ValuesIn(AllCases()), [](const ::testing::TestParamInfo<LapCase>& info) {
    return VOQ::Util::Helpers::EnumHelpers::Name(info.param.track) + "_" + info.param.car;
});

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"

namespace {

namespace math = platform::math;
using platform::Vec3;

constexpr float RADIUS = 100.f;  // m
constexpr int WAYPOINTS = 250;   // about 2.5 m apart
constexpr float SPEED = 70.f;    // m/s: 3.5 m a frame at 20 frames a second, more than the spacing

// A closed anticlockwise circle of waypoints (the last on the first), its limits 5 m either
// side, and one car whose tracker follows it; the test moves the car along the line.
class KALDNavigateTWaypointsTest : public ::testing::TestWithParam<int> {
protected:
    KALDNavigateTWaypointsTest() {
        platform::Log::SetEcho(false);
        savedLaps = KALDStatistics::totalLaps;
        KALDStatistics::totalLaps = 100;
        world.RegisterScene("Loop", 1, [this](platform::World& w, platform::Scene& scene) { BuildLoop(w, scene); });
        world.LoadScene("Loop");
        world.Step(0.02f);
        platform::SceneObject& object = world.CreateObject("Car");
        car = &object.AddComponent<KALDCarControllerAI>();
        car->SetEnabled(false);  // no driving: the test moves the car
        tracker = &object.AddComponent<KALDNavigateTWaypoints>();
        tracker->SetManager(root);
        car->onLapCompletedValue.Add([this](int) { ++lapEvents; });
    }
    ~KALDNavigateTWaypointsTest() override {
        world.Quit();
        KALDStatistics::totalLaps = savedLaps;
        platform::Log::SetEcho(true);
    }

    static Vec3 At(float angle, float radius = RADIUS) { return {radius * std::cos(angle), 0.f, radius * std::sin(angle)}; }

    void BuildLoop(platform::World& w, platform::Scene& scene) {
        platform::SceneObject& top = w.CreateObject("Loop", &scene);
        root = &top.AddComponent<KALDManager>();
        auto line = [&](const char* name, float radius) {
            platform::SceneObject& parent = w.CreateObject(name, top);
            KALDWPManager::Waypoints list;
            for (int k = 0; k <= WAYPOINTS; ++k) {
                const float angle = 2.f * math::PI * static_cast<float>(k % WAYPOINTS) / WAYPOINTS;
                platform::SceneObject& waypoint = w.CreateObject("WP", parent);
                const Vec3 forward{-std::sin(angle), 0.f, std::cos(angle)};
                waypoint.GetTransform().SetPositionAndRotation(At(angle, radius), math::LookRotation(forward));
                list.emplace_back(&waypoint);
            }
            return list;
        };
        data = &w.CreateObject("WaypointManager", top).AddComponent<KALDWPManager>();
        data->pitsActive = false;
        data->dataNotProcessed = false;
        data->waypointsSerialized = line("RacingLine", RADIUS);
        data->waypointsRightSerialized = line("trackLimitRight", RADIUS - 5.f);
        data->waypointsLeftSerialized = line("trackLimitLeft", RADIUS + 5.f);
        data->numSegments = WAYPOINTS + 1;
        float along = 0.f;
        for (int k = 0; k <= WAYPOINTS; ++k) {
            if (k > 0) along += math::Distance(Point(k - 1), Point(k));
            data->SegmentDistanceFromStart1.push_back(along);
            data->currentWaypointLeft1.push_back(k);
            data->currentWaypointRight1.push_back(k);
            data->radius1.push_back(RADIUS);
            data->bankedAngle1.push_back(0.f);
        }
        lapLength = along;
        root->waypointsManager = data;
    }
    Vec3 Point(int k) const { return data->waypointsSerialized[static_cast<std::size_t>(k)]->GetTransform().Position(); }

    /// The car at `distance` m along the line from the start, on any lap.
    void PlaceAt(float distance) {
        const float angle = 2.f * math::PI * distance / lapLength;
        car->Owner().GetTransform().SetPosition(At(angle));
    }
    /// Drives the car from where it is to `distance` at `SPEED`, one frame at a time.
    void DriveTo(float distance) {
        const float dt = 1.f / static_cast<float>(GetParam());
        const float step = SPEED * dt * (distance >= at ? 1.f : -1.f);
        while (std::abs(distance - at) > 1e-3f) {
            at = std::abs(distance - at) < std::abs(step) ? distance : at + step;
            PlaceAt(at);
            world.Step(dt);
        }
    }

    int savedLaps = 5;
    platform::World world{[] { return 0.0; }};
    KALDManager* root = nullptr;
    KALDWPManager* data = nullptr;
    KALDCarControllerAI* car = nullptr;
    KALDNavigateTWaypoints* tracker = nullptr;
    float lapLength = 0.f;
    float at = 0.f;  // m along the line, counting on over the laps
    int lapEvents = 0;
};

TEST_P(KALDNavigateTWaypointsTest, LapsCountOncePerLapAtAnyFrameRate) {
    at = lapLength - 5.f;  // on the grid, just before the line
    PlaceAt(at);
    DriveTo(lapLength + 3.f);
    EXPECT_EQ(car->GetLap(), 1);  // crossing the line from the grid starts lap 1
    for (int lap = 2; lap <= 4; ++lap) {
        DriveTo(static_cast<float>(lap) * lapLength + 3.f);
        EXPECT_EQ(car->GetLap(), lap);
    }
    EXPECT_EQ(lapEvents, 3);
    // The first lap's clock ran from the start, 5 m before the line.
    EXPECT_NEAR(car->GetTotalTime(), (3.f * lapLength + 5.f) / SPEED, 3.f / static_cast<float>(GetParam()));
    EXPECT_NEAR(car->fastestLapTime, lapLength / SPEED, 1.f / static_cast<float>(GetParam()) + 1e-3f);
    // Each lap lowers the ranking value by one and a half lap lengths.
    EXPECT_LT(car->GetPosition(), -1.5f * 2.f * lapLength);
}

TEST_P(KALDNavigateTWaypointsTest, ReversingOverTheLineGainsNothing) {
    at = lapLength - 5.f;
    PlaceAt(at);
    DriveTo(2.f * lapLength + 3.f);
    ASSERT_EQ(car->GetLap(), 2);
    for (int shuffle = 0; shuffle < 3; ++shuffle) {
        DriveTo(2.f * lapLength - 8.f);  // backwards over the line
        DriveTo(2.f * lapLength + 8.f);  // and forwards again
    }
    EXPECT_EQ(car->GetLap(), 2);
    EXPECT_EQ(lapEvents, 1);
    DriveTo(3.f * lapLength + 3.f);
    EXPECT_EQ(car->GetLap(), 3);
}

TEST_P(KALDNavigateTWaypointsTest, AFinishedCarGainsNoLapAndKeepsItsRanking) {
    at = lapLength - 5.f;
    PlaceAt(at);
    DriveTo(lapLength + 3.f);
    car->SetEndRace(true);
    const float ranking = car->GetPosition();
    DriveTo(3.f * lapLength + 3.f);
    EXPECT_EQ(car->GetLap(), 1);
    EXPECT_EQ(lapEvents, 0);
    EXPECT_EQ(car->GetPosition(), ranking);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, KALDNavigateTWaypointsTest, ::testing::Values(20, 30, 60),
                         [](const auto& info) { return "At" + std::to_string(info.param); });

}  // namespace

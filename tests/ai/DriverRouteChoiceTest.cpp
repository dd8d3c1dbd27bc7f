/*
 * Checks how an AI driver chooses its route for the next lap and which route's crests limit its
 * speed. Both tests write their own route records into the race root and switch the tracker off,
 * so the cursors stay as set. They then call the driver directly, getEllapsedTime for the lap line
 * and GetMaxSpeed for the crests. Route 0 is the main track, and route k is entry k - 1 of
 * `mainManager`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/DriverTrackFixture.h"

namespace {

using DriverRouteChoiceTest = DriverTrackFixture;
using Modes = KALDCarControllerAI::SubTrackChooseModes;

// Fills in the mean radius of the route, that of the main track stretch it replaces, and the lap
// length when driving it. The other fields keep their defaults.
KALDManager::KALDSubTrackData SubTrack(float radius, float mainRadius, float lapLength) {
    KALDManager::KALDSubTrackData sub;
    sub.avarageRadiusForSpeedSubTrack = radius;
    sub.avarageRadiusForSpeedMainTrack = mainRadius;
    sub.myTotalDistance = lapLength;
    return sub;
}

TEST_F(DriverRouteChoiceTest, AtTheLapLineAnAICarPicksItsNextRouteByItsMode) {
    Car car = Place("WingedCarAI", 40);
    Steps(1);
    car.tracker->SetEnabled(false);
    const float lap = track.waypointManager->SegmentDistanceFromStart1.back();
    // Route 1 is tighter than its main stretch (50 m against 60 m) and 10 m shorter, route 2 is
    // wider and 30 m shorter, and route 3 is wider but 5 m longer.
    track.raceRoot->mainManager = {SubTrack(50.f, 60.f, lap - 10.f), SubTrack(80.f, 60.f, lap - 30.f), SubTrack(70.f, 60.f, lap + 5.f)};
    struct Case {
        Modes mode;
        int onTrack;  ///< the tracker's current route
        int chosen;
    };
    // From the main track both modes pick route 2: its 80 m radius beats the 70 m of route 3, and
    // it also has the shortest lap. From a second route both modes lead back to the main track, 0.
    for (const Case c :
         {Case{Modes::Fastest, 0, 2}, Case{Modes::Shortest, 0, 2}, Case{Modes::Fastest, 1, 0}, Case{Modes::Shortest, 2, 0}}) {
        car.ai->subTrackChoosedMode = c.mode;
        car.tracker->currentTrack = c.onTrack;
        // No route has the number -1, so the check below proves that the call has written a
        // choice.
        car.tracker->nextTrack = -1;
        car.ai->getEllapsedTime();
        EXPECT_EQ(car.tracker->nextTrack, c.chosen) << int(c.mode) << " on " << c.onTrack;
    }

    // The fastest search starts from the smallest float above zero: any route wider than its
    // stretch of the main track is taken, however tight both are.
    track.raceRoot->mainManager = {SubTrack(1e-40f, 0.f, lap)};
    car.ai->subTrackChoosedMode = Modes::Fastest;
    car.tracker->currentTrack = 0;
    car.ai->getEllapsedTime();
    // 1e-40 is a denormal, smaller than the smallest normal float of about 1.2e-38. A search
    // starting from that normal value would reject this route.
    EXPECT_EQ(car.tracker->nextTrack, 1);
    track.raceRoot->mainManager = {SubTrack(50.f, 60.f, lap - 10.f), SubTrack(80.f, 60.f, lap - 30.f), SubTrack(70.f, 60.f, lap + 5.f)};

    car.tracker->currentTrack = 0;
    car.ai->subTrackChoosedMode = Modes::Randomly;
    // A single draw could be in range by luck, so twenty are taken. Valid results are 0 for the
    // main track and 1 to 3 for the routes.
    for (int lapLine = 0; lapLine < 20; ++lapLine) {
        car.ai->getEllapsedTime();
        EXPECT_GE(car.tracker->nextTrack, 0);
        EXPECT_LE(car.tracker->nextTrack, 3);
    }

    // A human at the wheel picks for himself.
    car.hub->carPilot = true;
    // Reset first, so finding -1 afterwards shows that the lap line left the human's choice alone.
    car.tracker->nextTrack = -1;
    car.ai->getEllapsedTime();
    EXPECT_EQ(car.tracker->nextTrack, -1);
}

TEST_F(DriverRouteChoiceTest, OnASecondRouteTheCarBrakesForThatRoutesCrestsNotTheMainTracks) {
    Car car = Place("WingedCarAI", 40);
    Steps(1);
    car.tracker->SetEnabled(false);
    constexpr int AT = 2;
    constexpr float MAIN_CREST = 100.f, ROUTE_CREST = 25.f;  // m
    KALDManager::KALDSubTrackData route;
    route.waypointsSerialized.assign(Line().begin(), Line().begin() + 6);
    // The largest float stands for a waypoint without a crest, which sets no speed limit.
    route.radiusHill1.assign(6, platform::math::MAX_FLOAT);
    route.radiusHill1[AT] = ROUTE_CREST;
    track.raceRoot->mainManager = {route};
    std::vector<float>& mainHills = track.waypointManager->radiusHill1;
    // The table only ever grows here, so that both AT and AT + 1 exist before they are written.
    mainHills.resize(std::max<std::size_t>(mainHills.size(), AT + 2), platform::math::MAX_FLOAT);
    // The main track also gets a crest at AT + 1, where the route has none. Reading the wrong
    // table there would give a limit instead of MAX_FLOAT.
    mainHills[AT] = mainHills[AT + 1] = MAIN_CREST;
    constexpr float g = 9.81f;
    car.ai->SetGravity(g);

    car.tracker->currentTrack = 0;
    // The MAX_FLOAT argument leaves the crest as the only limit: sqrt(9.81 * 100) is about 31.3
    // m/s here, and about 15.7 m/s for the route's 25 m crest.
    EXPECT_NEAR(car.ai->GetMaxSpeed(AT, platform::math::MAX_FLOAT, Line()), std::sqrt(g * MAIN_CREST), 1e-3f);
    car.tracker->currentTrack = 1;
    const KALDManager::KALDSubTrackData& onRoute = track.raceRoot->mainManager.front();
    EXPECT_NEAR(car.ai->GetMaxSpeed(AT, platform::math::MAX_FLOAT, onRoute.waypointsSerialized), std::sqrt(g * ROUTE_CREST), 1e-3f);
    EXPECT_EQ(car.ai->GetMaxSpeed(AT + 1, platform::math::MAX_FLOAT, onRoute.waypointsSerialized), platform::math::MAX_FLOAT)
        << "the main track's crest at the same index does not reach the route";
}

}  // namespace

// A pursuer on the package's fixture oval follows its target onto the second route: queued
// for the split when it is still short of it, cut straight over when it is just past it;
// a chase that ends before the split leaves the pursuer on its own route.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "race/KALDSpeedZone.h"
#include "race/package/PackageTrackFixture.h"

namespace {

constexpr const char* CAR = "WingedCarAI";

struct PursuitCase {
    const char* name;
    bool pastTheSplit;  ///< the pursuer is handed its target only once its steering waypoint is past the split
};

class PackagePursuitTest : public PackageTrackFixture, public ::testing::WithParamInterface<PursuitCase> {};

TEST_P(PackagePursuitTest, APursuerFollowsItsTargetOntoTheSecondRouteAndBackOntoTheMainTrack) {
    KALDManager::KALDSubTrackData& route = AddSecondRoute();
    route.copEntranceWP = route.mainTrackInitialWaypoint + 6;
    Car target = Place(CAR, WaypointAt(BACK_STRETCH_START - 60.f));
    Car pursuer = Place(CAR, WaypointAt(BACK_STRETCH_START - 110.f));
    target.ai->subTrackChoosedMode = KALDCarControllerAI::SubTrackChooseModes::Fastest;
    pursuer.ai->subTrackChoosedMode = KALDCarControllerAI::SubTrackChooseModes::Shortest;
    pursuer.ai->copMode = true;
    Steps(1);
    ASSERT_EQ(target.tracker->nextTrack, 1);
    ASSERT_EQ(pursuer.tracker->nextTrack, 0) << "left to itself the pursuer keeps to the main track";
    KALDStatistics::SetCanRace(true);

    bool queued = false, onRoute = false;
    ASSERT_TRUE(RunUntil(40.f, [&] {
        // What the opponent tracking does for a pursuer closing on its target.
        const bool handed = !GetParam().pastTheSplit || pursuer.tracker->currentWaypoint > route.mainTrackInitialWaypoint;
        if (handed && pursuer.tracker->currentTrack == 0) pursuer.ai->copCurrentTarget = target.ai;
        queued = queued || !pursuer.tracker->nextTrackPath.empty();
        onRoute = onRoute || pursuer.tracker->currentTrack == 1;
        return onRoute;
    })) << "the pursuer takes its target's route";
    EXPECT_EQ(target.tracker->currentTrack, 1);
    EXPECT_EQ(queued, !GetParam().pastTheSplit);
    EXPECT_TRUE(pursuer.tracker->nextTrackPath.empty()) << "the queued route is used up";

    ASSERT_TRUE(RunUntil(30.f, [&] { return pursuer.tracker->currentTrack == 0; })) << "and rejoins the main track after it";
    const int lap = pursuer.ai->GetLap();
    ASSERT_TRUE(RunUntil(40.f, [&] { return pursuer.ai->GetLap() > lap; })) << "its lap counts";
}

INSTANTIATE_TEST_SUITE_P(Where, PackagePursuitTest,
                         ::testing::Values(PursuitCase{"ShortOfTheSplit", false}, PursuitCase{"JustPastTheSplit", true}),
                         [](const ::testing::TestParamInfo<PursuitCase>& info) { return std::string(info.param.name); });

struct PackageChaseTest : PackageTrackFixture {
    KALDManager::KALDSubTrackData* route = nullptr;
    Car target, pursuer;

    /// A target that takes the second route and a pursuer 50 m behind it that would keep to
    /// the main track, racing.
    void Start() {
        route = &AddSecondRoute();
        route->copEntranceWP = route->mainTrackInitialWaypoint + 6;
        target = Place(CAR, WaypointAt(BACK_STRETCH_START - 60.f));
        pursuer = Place(CAR, WaypointAt(BACK_STRETCH_START - 110.f));
        target.ai->subTrackChoosedMode = KALDCarControllerAI::SubTrackChooseModes::Fastest;
        pursuer.ai->subTrackChoosedMode = KALDCarControllerAI::SubTrackChooseModes::Shortest;
        pursuer.ai->copMode = true;
        Steps(1);
        KALDStatistics::SetCanRace(true);
    }
    /// m along the lap of a car's progress waypoint on the main track.
    float Along(const Car& car) const {
        return track.waypointManager->SegmentDistanceFromStart1.at(std::size_t(car.tracker->currentWaypointS));
    }
};

TEST_F(PackageChaseTest, AChaseThatEndsShortOfTheSplitLeavesThePursuerOnItsOwnRoute) {
    Start();
    ASSERT_TRUE(RunUntil(20.f, [&] {
        if (target.tracker->currentTrack == 1) pursuer.ai->copCurrentTarget = target.ai;
        return !pursuer.tracker->nextTrackPath.empty();
    })) << "the pursuer queues its target's route";
    ASSERT_EQ(pursuer.tracker->currentTrack, 0);
    // The car gives up the chase.
    pursuer.ai->copMode = false;
    bool onRoute = false;
    ASSERT_TRUE(RunUntil(30.f, [&] {
        onRoute = onRoute || pursuer.tracker->currentTrack == 1;
        return pursuer.tracker->currentTrack == 0 && Along(pursuer) > BACK_STRETCH_END;
    }));
    EXPECT_TRUE(pursuer.tracker->nextTrackPath.empty()) << "the queued route is forgotten";
    EXPECT_FALSE(onRoute) << "and the pursuer keeps to the main track chosen for it";
}

// The whole chase as a race runs it: the pursuer follows its target onto the second route and
// back onto the main track, where it keeps to a speed zone over the far turn, and its lap
// counts.
TEST_F(PackageChaseTest, JourneyAPursuerFollowsOntoTheSecondRouteAndBackAndKeepsToASpeedZone) {
    constexpr float LIMIT = 11.f;
    // Over the far turn, where a car back from the second route brakes for it on the main
    // track's line.
    const float from = BACK_STRETCH_END + 50.f, to = BACK_STRETCH_END + 120.f;
    KALDSpeedZone& zone = track.root->AddComponent<KALDSpeedZone>();
    zone.firstWaypoint = WaypointAt(from);
    zone.lastWaypoint = WaypointAt(to);
    zone.speedLimit = LIMIT;
    Start();
    ASSERT_GT(WaypointAt(from), route->mainTrackEndWaypoint) << "the zone lies after the route has rejoined";

    bool followed = false, rejoined = false;
    float fastestInZone = 0.f, fastestBefore = 0.f;
    const int lap = pursuer.ai->GetLap();
    ASSERT_TRUE(RunUntil(60.f,
                         [&] {
                             if (target.tracker->currentTrack == 1 || pursuer.tracker->currentTrack == 1)
                                 pursuer.ai->copCurrentTarget = target.ai;
                             followed = followed || pursuer.tracker->currentTrack == 1;
                             rejoined = rejoined || (followed && pursuer.tracker->currentTrack == 0);
                             if (pursuer.tracker->currentTrack == 0) {
                                 const float along = Along(pursuer);
                                 if (along > from + 10.f && along < to) fastestInZone = std::max(fastestInZone, pursuer.hub->GetCarSpeed());
                                 if (along > BACK_STRETCH_START - 60.f && along < BACK_STRETCH_START)
                                     fastestBefore = std::max(fastestBefore, pursuer.hub->GetCarSpeed());
                             }
                             return rejoined && pursuer.ai->GetLap() > lap;
                         }))
        << "followed " << followed << ", rejoined " << rejoined;
    std::printf("pursuer: %.1f m/s before the back stretch, %.1f m/s at most in the zone\n", fastestBefore, fastestInZone);
    EXPECT_TRUE(pursuer.ai->yellowFlag);
    EXPECT_GT(fastestBefore, LIMIT + 5.f) << "free of the zone elsewhere";
    EXPECT_LT(fastestInZone, LIMIT + 1.5f) << "held to the zone's limit";
    EXPECT_TRUE(pursuer.tracker->nextTrackPath.empty());
}

}  // namespace

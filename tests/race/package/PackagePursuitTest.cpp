// A pursuer on the package's fixture oval follows its target onto the second route: queued
// for the split when it is still short of it, cut straight over when it is just past it.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace

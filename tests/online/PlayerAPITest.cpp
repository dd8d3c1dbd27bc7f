/*
 * Tests the facade of the player's car: cameras, driving aids, control mode, lap table, race
 * position and what happens at the finish. Saved choices are read when the car spawns or in its
 * first frame, so tests set preferences and race mode before they spawn it. After that they act as
 * the race does, by changing the driver's values, raising its events and crossing the line.
 * Results are read from the facade, the input devices, the screens, the statistics and the online
 * room.
 */
#include "online/PlayerAPI.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CarFacadeFixture.h"
#include "core/util/EnumHelpers.h"
#include "vehicle/KALDCameraPosition.h"

namespace {

using Cameras = GameConstants::CarCameraTypes;
using Assist = GameConstants::SteeringAssistState;
using VOQ::Util::Helpers::EnumHelpers;

// Starts the car and gives short access to the parts that a camera change affects.
class PlayerFacade : public CarFacadeFixture {
protected:
    /// The player's car after its first frame, with `view` as the saved camera choice.
    PlayerAPI& Start(Cameras view = Cameras::ExteriorNear) {
        // Must be saved before the spawn, since the first frame is what applies the camera. A
        // later change of the preference would not show in the returned car.
        preferences->Prefs.Cars.CameraLocation = view;
        PlayerAPI& player = SpawnPlayer();
        Run(FRAME, FRAME);
        return player;
    }
    // Collects names in the order of the mounts. Tests compare the whole list, so a second mount
    // left active fails as clearly as a wrong one.
    std::vector<std::string> ActiveMounts(const PlayerAPI& player) const {
        std::vector<std::string> names;
        for (const auto& mount : player.CameraMounts())
            if (mount->Owner().ActiveSelf()) names.push_back(mount->Owner().Name());
        return names;
    }
    // Body and Helmet follow pointers into the current car without a check, so they may be used
    // only after Start and before that car is destroyed.
    const platform::MeshRenderer& Body() const { return *car->GetComponent<platform::MeshRenderer>(); }
    const platform::MeshRenderer& Helmet() const { return *car->GetComponentInChildren<PilotAnimator>()->PilotHelmetMeshRenderer; }
};

// The list begins with ExteriorNear and ends with Hood. Starting from Roof, the steps give
// Interior and Hood, wrap to ExteriorNear and reach Roof again at the seventh. The eighth step
// shows that the round goes on.
TEST_F(PlayerFacade, TheFirstFrameShowsTheSavedCameraAndAnEmptyNameStepsThroughEveryMountRoundToTheFirst) {
    PlayerAPI& player = Start(Cameras::Roof);
    ASSERT_EQ(player.CameraMounts().size(), 7u);
    EXPECT_EQ(player.GetCurrentCamera()->Owner().Name(), "Roof");
    EXPECT_EQ(ActiveMounts(player), std::vector<std::string>{"Roof"});
    EXPECT_EQ(camera->GetTarget(), &player.GetCurrentCamera()->Owner());
    EXPECT_EQ(KALDStatistics::GetCurrentCar(), driver) << "the race camera follows the player's car";

    for (const char* expected : {"Interior", "Hood", "ExteriorNear", "ExteriorFar", "WheelRight", "WheelLeft", "Roof", "Interior"}) {
        EXPECT_EQ(player.ChangeCamera(""), expected);
        EXPECT_EQ(ActiveMounts(player), std::vector<std::string>{expected});
        // The race camera has to move along with each change, otherwise the mount would be active
        // while the view stays at the old one.
        EXPECT_EQ(camera->GetTarget(), &player.GetCurrentCamera()->Owner());
    }
}

// A plain step from Hood would also give ExteriorNear, so it is the log line that shows the name
// was looked up and not found. A known name must still work afterwards.
TEST_F(PlayerFacade, AnUnknownCameraNameGivesTheFirstMountWithALogLine) {
    PlayerAPI& player = Start(Cameras::Hood);
    EXPECT_EQ(player.ChangeCamera("Helicopter"), "ExteriorNear");
    EXPECT_EQ(ActiveMounts(player), std::vector<std::string>{"ExteriorNear"});
    EXPECT_TRUE(AnyLineHas("Camera Helicopter not found. Returning first one in list: ExteriorNear."));
    EXPECT_EQ(player.ChangeCamera("WheelLeft"), "WheelLeft");
    EXPECT_EQ(ActiveMounts(player), std::vector<std::string>{"WheelLeft"});
}

TEST_F(PlayerFacade, OnlyTheChaseViewsCastCarShadowsAndTheInteriorHidesTheHelmet) {
    struct Case {
        Cameras view;
        bool shadows;
        bool helmet;
    };
    // Three outcomes: both chase views have shadows and helmet, Roof and Hood have only the
    // helmet, and Interior has neither. The shadow flag covers casting and receiving on the body
    // and casting on the helmet.
    for (const Case c : {Case{Cameras::ExteriorNear, true, true}, Case{Cameras::ExteriorFar, true, true}, Case{Cameras::Roof, false, true},
                         Case{Cameras::Interior, false, false}, Case{Cameras::Hood, false, true}}) {
        SCOPED_TRACE(EnumHelpers::Name(c.view));
        PlayerAPI& player = Start(c.view);
        EXPECT_EQ(Body().CastsShadows(), c.shadows);
        EXPECT_EQ(Body().ReceivesShadows(), c.shadows);
        EXPECT_EQ(Helmet().CastsShadows(), c.shadows);
        EXPECT_EQ(Helmet().Enabled(), c.helmet);
        // The old car goes and a frame passes before the next case spawns its own, so that two
        // player cars do not stand in the world together.
        World().Destroy(player.Owner());
        Run(FRAME, FRAME);
    }
}

// Compares the aids before and after the first frame, which is why the car is spawned directly:
// Start would already have run that frame.
TEST_F(PlayerFacade, TheFirstFrameGivesTheKitTheAidsOfTheSavedAssistAndSwitchesTheControlsOff) {
    struct Case {
        Assist assist;
        platform::AssistSettings aids;  // the four values the assist sets
    };
    // Full assist has its own value in all four places. The other three share limit, traction
    // control and drag and differ only in the steering aid, from 0.25 down to 0.01.
    const Case cases[] = {
        {Assist::FullAssist, {.steeringAssist = 0.3f, .steeringLimit = 0.3f, .tractionControl = 0.5f, .aeroDrag = 0.75f}},
        {Assist::NormalAssist, {.steeringAssist = 0.25f, .steeringLimit = 0.2f, .tractionControl = 0.4f, .aeroDrag = 0.f}},
        {Assist::LimitedAssist, {.steeringAssist = 0.12f, .steeringLimit = 0.2f, .tractionControl = 0.4f, .aeroDrag = 0.f}},
        {Assist::NoAssist, {.steeringAssist = 0.01f, .steeringLimit = 0.2f, .tractionControl = 0.4f, .aeroDrag = 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumHelpers::Name(c.assist));
        preferences->Prefs.Settings.SteerAssist = c.assist;
        // Switched on beforehand, so that finding the controls off at the end proves the first
        // frame did it.
        devices->EnableControls();
        PlayerAPI& player = SpawnPlayer();
        // A copy, not a reference, because the next frame changes the aids in place and the old
        // speed limit is needed for the comparison.
        const platform::AssistSettings before = player.VehicleControllerInstance->Assists();
        Run(FRAME, FRAME);
        const platform::AssistSettings& aids = player.VehicleControllerInstance->Assists();
        EXPECT_EQ(aids.steeringAssist, c.aids.steeringAssist);
        EXPECT_EQ(aids.steeringLimit, c.aids.steeringLimit);
        EXPECT_EQ(aids.tractionControl, c.aids.tractionControl);
        EXPECT_EQ(aids.aeroDrag, c.aids.aeroDrag);
        // The tyre balance depends on car class and track and is therefore the same for every
        // assist level.
        EXPECT_EQ(aids.tyreBalance,
                  GameConstants::TireFrictionBalance(GameConstants::CarTypes::MidgetCar, GameConstants::Tracks::ElbowsUp));
        EXPECT_EQ(aids.limitSpeed, before.limitSpeed) << "the kit's own aids are kept";
        EXPECT_FALSE(devices->AreControlsOn());
        World().Destroy(player.Owner());
        Run(FRAME, FRAME);
    }
}

// The controls stay off from the first frame until the driver's start event, so the car cannot be
// steered before the race begins.
TEST_F(PlayerFacade, TheCarIsNamedAfterThePlayerAndTheRaceStartSwitchesTheControlsOn) {
    PlayerAPI& player = Start();
    EXPECT_EQ(player.Owner().Name(), "Ada Lovelace");
    EXPECT_FALSE(devices->AreControlsOn());
    driver->onRaceStart.Raise();
    EXPECT_TRUE(devices->AreControlsOn());
}

TEST_F(PlayerFacade, AnOnlineRaceCountsForRankPointsFromFourCarsOn) {
    struct Case {
        GameConstants::RaceType race;
        int cars;
        bool ranked;
    };
    // Three and four cars lie on either side of the limit. The six cars of the single-player case
    // show that the number alone is not enough.
    const Case cases[] = {{GameConstants::RaceType::MultiPlayer, 3, false},
                          {GameConstants::RaceType::MultiPlayer, 4, true},
                          {GameConstants::RaceType::SinglePlayer, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cars) + " cars");
        application->SetCurrentRaceMode(c.race);
        auto& standings = World().CreateObject("Standings").AddComponent<KALDStatistics>();
        PlayerAPI& player = Start();
        // The same driver is entered several times, as only the length of the list matters here.
        // It has to be filled before the start event, after which the ranking is read.
        standings.OpponentsVar.assign(static_cast<std::size_t>(c.cars), driver);
        driver->onRaceStart.Raise();
        EXPECT_EQ(player.IsCurrentRaceMpRanked(), c.ranked);
        World().Destroy(player.Owner());
        World().Destroy(standings.Owner());
        Run(FRAME, FRAME);
    }
}

// The second call must leave the devices alone: with the external controller saved, they keep the
// virtual wheel set by the first call.
TEST_F(PlayerFacade, TheSavedControlModeReachesTheDevicesUnlessItIsTheController) {
    PlayerAPI& player = Start();
    preferences->Prefs.Settings.PreferedControlMode = GameConstants::ControlMode::VirtualWheel;
    player.SetPreferredControls();
    EXPECT_EQ(devices->ControlMode(), GameConstants::ControlMode::VirtualWheel);
    preferences->Prefs.Settings.PreferedControlMode = GameConstants::ControlMode::ExternalController;
    player.SetPreferredControls();
    EXPECT_EQ(devices->ControlMode(), GameConstants::ControlMode::VirtualWheel);
}

// A 5-lap race reports 1 at the first crossing, 2 to 5 for the laps, and 5 again at the finish.
TEST_F(PlayerFacade, TheLapTableHoldsEveryLapOfTheRaceFromTheDriversReports) {
    PlayerAPI& player = Start();
    CrossLine(3.f, 1);
    EXPECT_TRUE(player.LapTimes().empty()) << "the first crossing completes no lap";
    EXPECT_EQ(player.CurrentLap(), 0);

    // Each pair holds the seconds since the last crossing and the lap number reported there. The
    // report of 2 completes lap 1 and the first 5 completes lap 4. The finish reports 5 once more
    // and completes lap 5, so a repeated number must still add a lap.
    const std::pair<float, int> laps[] = {{16.f, 2}, {15.f, 3}, {17.5f, 4}, {15.f, 5}, {14.5f, 5}};
    for (const auto& [seconds, reported] : laps) CrossLine(seconds, reported);
    ASSERT_EQ(player.LapTimes().size(), 5u);
    const float expected[] = {16.f, 15.f, 17.5f, 15.f, 14.5f};
    for (int lap = 1; lap <= 5; ++lap) EXPECT_NEAR(player.LapTimes().at(lap), expected[lap - 1], 1e-3f) << lap;
    EXPECT_EQ(player.CurrentLap(), 5);

    EXPECT_EQ(player.GetLastLaps(3),
              (std::map<int, float>{{3, player.LapTimes().at(3)}, {4, player.LapTimes().at(4)}, {5, player.LapTimes().at(5)}}));
    // Lap 1 has no lap before it and gives 0. Lap 3 gives 17.5 - 15 = 2.5, so a positive
    // difference means a slower lap.
    EXPECT_EQ(player.CalculateLapDeltaFromPreviousLap(1), 0.f);
    EXPECT_NEAR(player.CalculateLapDeltaFromPreviousLap(3), 2.5f, 1e-3f);
    // The sorted table is filled only by this call. Lap 5 leads with 14.5 seconds, laps 2 and 4
    // follow with 15 each, then lap 1 with 16 and lap 3 with 17.5.
    player.SortLapTimesByValue();
    std::vector<int> order;
    for (const auto& [lap, seconds] : player.SortedLapTimes()) order.push_back(lap);
    EXPECT_EQ(order, (std::vector<int>{5, 2, 4, 1, 3})) << "fastest first, equal times in lap order";
}

TEST_F(PlayerFacade, TheLastLapsAreAsManyAsThereAre) {
    // Ten laps keep the race running through all the reports below, so none of them is a finish.
    KALDStatistics::totalLaps = 10;
    PlayerAPI& player = Start();
    CrossLine(1.f, 1);
    CrossLine(10.f, 2);
    CrossLine(11.f, 3);
    EXPECT_EQ(player.GetLastLaps(3), (std::map<int, float>{{1, player.LapTimes().at(1)}, {2, player.LapTimes().at(2)}}));
    // The reports 4 to 8 complete laps 3 to 7. The last three are then 5, 6 and 7, under their own
    // lap numbers and not counted from 1.
    for (int reported = 4; reported <= 8; ++reported) CrossLine(10.f, reported);
    std::vector<int> last;
    for (const auto& [lap, seconds] : player.GetLastLaps(3)) last.push_back(lap);
    EXPECT_EQ(last, (std::vector<int>{5, 6, 7}));
}

TEST_F(PlayerFacade, AReportedPositionIsAppliedAfterTheFrameTheLastReportWins) {
    PlayerAPI& player = Start();
    EXPECT_EQ(player.RacePosition(), 0);
    // Cleared first, so that the flag seen at the end comes from the position applied after the
    // frame.
    display->SetPositionVisualsRequireRefresh(false);
    driver->racePosition = 4;
    driver->TriggerOnPositionChanged();
    // A second report within the same frame replaces the first: 4 is never applied, and the
    // position goes from 0 to 3.
    driver->racePosition = 3;
    driver->TriggerOnPositionChanged();
    EXPECT_EQ(player.RacePosition(), 0) << "not before the frame ends";
    Run(FRAME, FRAME);
    EXPECT_EQ(player.RacePosition(), 3);
    EXPECT_TRUE(display->PositionVisualsRequireRefresh());
}

// Brings a car through a whole race, so that each test only names the race type and looks at what
// the finish did.
class PlayerFacadeFinish : public PlayerFacade {
protected:
    /// Three laps in second place, then the finish.
    PlayerAPI& Finish(GameConstants::RaceType race) {
        // Race type and number of laps are set before the car exists. The screen is put to InGame
        // afterwards, so that a change of screen at the finish can be seen.
        application->SetCurrentRaceMode(race);
        KALDStatistics::totalLaps = 3;
        PlayerAPI& player = Start();
        shell->ShowUI(UIManager::UIScreen::InGame);
        KALDStatistics::SetCanRace(true);
        driver->racePosition = 2;
        driver->TriggerOnPositionChanged();
        CrossLine(1.f, 1);
        CrossLine(12.f, 2);
        CrossLine(11.f, 3);
        // Reports lap 3 a second time, which is the finish. The laps last 12, 11 and 11.5 seconds,
        // 34.5 together; the second before the first crossing does not count.
        CrossLine(11.5f, 3);
        driver->fastestLapTime = 11.f;
        driver->SetTotalTime(34.5f);  // the lap tracker's sum
        // Best lap, total time and the end flag are set before the event is raised, because the
        // work done at the finish needs them.
        driver->SetEndRace(true);
        driver->onRaceEnd.Raise();
        return player;
    }
    PlayerStatistics::TrackCarPlayedData Raced() const {
        return statistics->GetDetailsFor(GameConstants::CarTypes::MidgetCar, GameConstants::Tracks::ElbowsUp);
    }
};

// Checks three results of one finish: the statistics gain a race with a second place and three
// laps, the results screen opens, and the car changes from the player's input to the autopilot.
TEST_F(PlayerFacadeFinish, ASingleRacesFinishCountsTheRaceHandsTheCarToTheAutopilotAndShowsTheResults) {
    PlayerAPI& player = Finish(GameConstants::RaceType::SinglePlayer);
    EXPECT_EQ(Raced().AIGamesPlayed, 1);
    EXPECT_EQ(Raced().SinglePlayer.SecondPlacements, 1);
    EXPECT_EQ(Raced().LapsCompleted, 3);
    EXPECT_EQ(shell->CurrentUIScreen(), UIManager::UIScreen::EndOfGame);
    EXPECT_TRUE(shell->EndOfGameUIInstance->IsShowing());

    const auto* hub = car->GetComponent<KALDCarControllInput>();
    const auto* adapter = car->GetComponent<KALDCarControllInputPelko>();
    // The handover shows in several places at once: the pilot flag and the permission to race are
    // off, while the adapter is enabled with its standard input disabled.
    EXPECT_FALSE(hub->carPilot);
    EXPECT_FALSE(KALDStatistics::GetCanRace());
    EXPECT_TRUE(adapter->Enabled());
    EXPECT_FALSE(adapter->StandardInput()->Enabled());
    EXPECT_TRUE(AnyLineHas("CarPilot False. Pelko: True. CanRace? False. "));

    // The laps are already sorted without a call from the test, so the finish did it: 11 seconds
    // for lap 2, 11.5 for lap 3 and 12 for lap 1.
    std::vector<int> order;
    for (const auto& [lap, seconds] : player.SortedLapTimes()) order.push_back(lap);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
}

// The finish puts the best lap under BLT and the total under TRT in the local player's room
// properties. The local count of online games stays at 0, while the results screen opens as in the
// other races.
TEST_F(PlayerFacadeFinish, AnOnlineFinishWritesTheTimesToTheRoomAndCountsNothing) {
    Finish(GameConstants::RaceType::MultiPlayer);
    const protocol::RoomProperties& written = rooms->Client().LocalProperties();
    EXPECT_EQ(PhotonManager::FloatProperty(written, "BLT"), 11.f);
    EXPECT_EQ(PhotonManager::FloatProperty(written, "TRT"), 34.5f);
    EXPECT_EQ(Raced().MpGamesPlayed, 0);
    EXPECT_EQ(shell->CurrentUIScreen(), UIManager::UIScreen::EndOfGame);
}

// Hot laps are counted apart from races against the computer, so the solo count rises and the
// other stays at 0.
TEST_F(PlayerFacadeFinish, AHotLapsFinishCountsASoloRaceAndShowsTheResults) {
    Finish(GameConstants::RaceType::HotLaps);
    EXPECT_EQ(Raced().SoloGamesPlayed, 1);
    EXPECT_EQ(Raced().AIGamesPlayed, 0);
    EXPECT_EQ(shell->CurrentUIScreen(), UIManager::UIScreen::EndOfGame);
    EXPECT_TRUE(shell->EndOfGameUIInstance->IsShowing());
}

// The finish closes the race screen at once, but the career screen waits. The two runs of 2.9 and
// 0.2 seconds enclose the moment it appears, at three seconds.
TEST_F(PlayerFacadeFinish, ACareerFinishShowsNoResultsAndLeavesForTheCareerScreenThreeSecondsLater) {
    Finish(GameConstants::RaceType::Career);
    EXPECT_EQ(shell->CurrentUIScreen(), UIManager::UIScreen::None);
    EXPECT_FALSE(shell->EndOfGameUIInstance->IsShowing());
    Run(2.9f, FRAME);
    EXPECT_EQ(shell->CurrentUIScreen(), UIManager::UIScreen::None) << "the car drives on for three seconds first";
    Run(0.2f, FRAME);
    EXPECT_EQ(shell->CurrentUIScreen(), UIManager::UIScreen::CareerScreen);
}

TEST_F(PlayerFacadeFinish, ACarGoneBeforeTheCareerScreenTakesItsPendingExitWithIt) {
    Finish(GameConstants::RaceType::Career);
    Run(1.f, FRAME);
    // One second has passed and the exit is still pending. The next three seconds go beyond its
    // time, and the screen must stay at None because the car that was to leave is gone.
    World().Destroy(*car);
    Run(3.f, FRAME);
    EXPECT_EQ(shell->CurrentUIScreen(), UIManager::UIScreen::None);
}

}  // namespace

/*
 * Checks which analytics events a race or a start-up produces, what parameters they carry and how
 * each send is logged. The static functions of AnalyticsManager are tested on plain facts, without
 * a world. The other tests place the manager in a CoreTestWorld and read the outcome from the
 * recording service, or from the log when a service with a fixed answer takes its place. Race
 * facts come either from a source the test hands in or from the application, level record and
 * preferences found in the world.
 */
#include "core/AnalyticsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsService.h"
#include "core/ApplicationManager.h"
#include "core/CoreTestWorld.h"
#include "core/DeviceFronts.h"
#include "core/PlayerPreferencesManager.h"
#include "core/RecordingAnalyticsService.h"
#include "platform/storage/LogCapture.h"
#include "race/KALDLevelLoadVariables.h"
#include "ui/race/CareerModeManager.h"

using ::testing::ElementsAre;
using ::testing::Pair;
using Race = GameConstants::RaceType;

namespace {

// Keeps the order of the entries, so comparing the result checks the order of the parameters as
// well as their presence.
std::vector<std::string> Names(const AnalyticsData& data) {
    std::vector<std::string> names;
    for (const auto& entry : data) names.push_back(entry.first);
    return names;
}

// Fills in the AI, lap and view facts whatever the race type. A parameter missing from an event is
// therefore left out because of the race type or the event, not for want of a value.
RaceAnalyticsFacts Facts(Race raceType) {
    RaceAnalyticsFacts facts;
    facts.raceType = raceType;
    facts.carType = GameConstants::CarTypes::MidgetCar;
    facts.track = "ElbowsUp";
    facts.timeOfDay = GameConstants::DayNight::Night;
    facts.laps = 12;
    facts.cameraView = GameConstants::CarCameraTypes::Hood;
    facts.controls = GameConstants::ControlMode::TiltSteering;
    facts.aiDifficulty = GameConstants::AIDifficulty::Hard;
    facts.aiCount = 7;
    return facts;
}

/// A device front that accepts or refuses every event.
class AnsweringService final : public AnalyticsService {
public:
    // The answer is fixed for the life of the service, so a test that wants another result
    // installs a new one.
    explicit AnsweringService(AnalyticsResult answer) : answer_(answer) {}
    AnalyticsResult SendCustomEvent(std::string_view, const AnalyticsData*) override { return answer_; }
    std::string PlatformName() const override { return "Phone"; }

private:
    AnalyticsResult answer_;
};

}  // namespace

TEST(AnalyticsRaceEvents, EachRaceEventCarriesItsOwnParameters) {
    // The AI parameters are expected for single-player and career races and not for hot laps or
    // online ones. Starts carry skin, mode, time and laps, while both kinds of ending carry camera
    // view and controls instead. The last case sets both flags and expects the early quit.
    const struct {
        const char* name;
        Race race;
        bool quit;
        bool complete;
        std::string_view event;
        std::vector<std::string> parameters;
    } cases[] = {
        {"a single race left early",
         Race::SinglePlayer,
         true,
         false,
         "OnRaceEarlyQuit",
         {"SelectedCarType", "SelectedTrack", "SelectedCameraView", "SelectedControls", "SelectedAIDifficulty", "SelectedAICount"}},
        {"a hot-lap start",
         Race::HotLaps,
         false,
         false,
         "OnRaceStarting",
         {"SelectedCarType", "SelectedTrack", "PreferredSkin", "RaceMode", "SelectedTime", "SelectedLaps"}},
        {"an online race completed",
         Race::MultiPlayer,
         false,
         true,
         "OnRaceComplete",
         {"SelectedCarType", "SelectedTrack", "SelectedCameraView", "SelectedControls"}},
        {"a career start",
         Race::Career,
         false,
         false,
         "OnRaceStarting",
         {"SelectedCarType", "SelectedTrack", "PreferredSkin", "RaceMode", "SelectedTime", "SelectedLaps", "SelectedAIDifficulty",
          "SelectedAICount"}},
        {"quitting wins over completing",
         Race::HotLaps,
         true,
         true,
         "OnRaceEarlyQuit",
         {"SelectedCarType", "SelectedTrack", "SelectedCameraView", "SelectedControls"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnalyticsManager::RaceEventName(c.quit, c.complete), c.event);
        // Whole lists are compared, so an extra, missing or reordered parameter fails the case.
        EXPECT_EQ(Names(AnalyticsManager::RaceEventData(Facts(c.race), c.quit, c.complete)), c.parameters);
    }

    // Laps and AI count travel as text, "12" and "7", not as numbers. The skin may be anything
    // here because Facts does not set one.
    const AnalyticsData start = AnalyticsManager::RaceEventData(Facts(Race::Career), false, false);
    EXPECT_THAT(start, ElementsAre(Pair("SelectedCarType", AnalyticsValue("MidgetCar")), Pair("SelectedTrack", AnalyticsValue("ElbowsUp")),
                                   Pair("PreferredSkin", ::testing::_), Pair("RaceMode", AnalyticsValue("Career")),
                                   Pair("SelectedTime", AnalyticsValue("Night")), Pair("SelectedLaps", AnalyticsValue("12")),
                                   Pair("SelectedAIDifficulty", AnalyticsValue("Hard")), Pair("SelectedAICount", AnalyticsValue("7"))));
}

TEST(AnalyticsRaceEvents, BucketLabels) {
    // Four steps over 0 to 1 are 0.25 wide, so 0.35 falls in the second and 0 in the first. Two
    // steps over 0 to 10 put 7 in 5-10, and zero steps give the whole range as one label. At 3e30
    // a float no longer changes when 0.25 is added, so a search that merely walked upwards step by
    // step would never arrive.
    EXPECT_EQ(AnalyticsManager::ClampToRange(0.35f, 0.f, 1.f, 4), "0.25-0.5");
    EXPECT_EQ(AnalyticsManager::ClampToRange(0.f, 0.f, 1.f, 4), "0-0.25");
    EXPECT_EQ(AnalyticsManager::ClampToRange(7.f, 0.f, 10.f, 2), "5-10");
    EXPECT_EQ(AnalyticsManager::ClampToRange(0.5f, 0.f, 1.f, 0), "0-1") << "no steps, no endless loop";
    EXPECT_FALSE(AnalyticsManager::ClampToRange(3e30f, 0.f, 1.f, 4).empty()) << "far outside the range still ends";
}

TEST(AnalyticsManagerOnDesktop, StartUpEventsAreRecordedAndLoggedAsNotSent) {
    core_testing::CoreTestWorld game;
    platform::testing::LogCapture log;
    // The cast is unchecked and holds only while the world's default analytics front is a
    // RecordingAnalyticsService.
    auto& recording = static_cast<RecordingAnalyticsService&>(game.world.GetService<DeviceFronts>().Analytics());
    AnalyticsManager& analytics = game.world.CreateObject("Analytics").AddComponent<AnalyticsManager>();
    // Set before the first frame, because the start-up events go out during that step and
    // PlayerStats needs the play time. The 185 handed in comes out as 3 whole hours.
    analytics.SetSources({{}, [] { return 185; }});
    game.StepFrame();

    std::vector<std::string> events;
    for (const auto& call : recording.Calls()) events.push_back(call.eventName);
    // The order is part of the check, and the indexes 1 and 3 used below depend on it.
    EXPECT_THAT(events, ElementsAre("DefaultLanguageOnStartup", "AppStartedAndroid", "AppStartedSource", "PlayerStats"));
    EXPECT_THAT(*recording.Calls()[1].data, ElementsAre(Pair("AppVersion", AnalyticsValue("1.0.0"))));
    // The hours are held as a 64-bit integer and not as text, unlike the lap count of a race
    // event.
    EXPECT_THAT(*recording.Calls()[3].data, ElementsAre(Pair("HoursPlayed", AnalyticsValue(std::int64_t{3}))));
    EXPECT_TRUE(log.Mentions(
        "Not sending event: PlayerStats - \nData: \n<color=#00FF41FF>HoursPlayed: 3</color> \n as you are on platform Linux."));

    analytics.SendCustomEvent(AnalyticsConstants::OnRaceRestart);
    EXPECT_TRUE(log.Mentions("Not sending event: OnRaceRestart as you are on platform Linux."));
    // An event sent without data is recorded with no data at all, which differs from an empty set
    // of parameters.
    EXPECT_FALSE(recording.Calls().back().data.has_value());

    // Neither a race source nor an application is present yet, so the newest record must still be
    // the restart event sent above.
    analytics.SendRaceAnalytics(false, true);
    EXPECT_EQ(recording.Calls().back().eventName, "OnRaceRestart") << "no race in hand, nothing sent";
    // Replaces both sources at once: the race source is now set and the play-time source is left
    // empty.
    analytics.SetSources({[] { return std::optional(Facts(Race::SinglePlayer)); }, {}});
    analytics.SendRaceAnalytics(false, true);
    EXPECT_EQ(recording.Calls().back().eventName, "OnRaceComplete");
}

TEST(AnalyticsManagerOnDevice, LogsSentValuesAsTheyAreAndRefusalsAsWarnings) {
    core_testing::CoreTestWorld game;
    DeviceFronts& fronts = game.world.GetService<DeviceFronts>();
    // Takes the place of the recording service, so this test can judge the outcome by the log
    // alone.
    fronts.SetAnalytics(std::make_unique<AnsweringService>(AnalyticsResult::Success));
    AnalyticsManager& analytics = game.world.CreateObject("Analytics").AddComponent<AnalyticsManager>();

    platform::testing::LogCapture sent;
    // The value looks like format placeholders on purpose. It must reach the log unchanged, so
    // event data may not be treated as a format string.
    analytics.SendCustomEvent(AnalyticsConstants::OnNameChangeResult, AnalyticsData{{"State", std::string("{0} {1}")}});
    EXPECT_TRUE(sent.Mentions("Success sending event: OnNameChangeResult - Data: State - {0} {1} \n"));
    analytics.SendCustomEvent(AnalyticsConstants::AccessCredits);
    EXPECT_TRUE(sent.Mentions("Success sending AccessCredits."));

    // Swapped while the manager is already running. The next send must go to the new service, so
    // the manager cannot hold on to the one it started with.
    fronts.SetAnalytics(std::make_unique<AnsweringService>(AnalyticsResult::TooManyRequests));
    // Opened after the successful sends, so the count of one warning concerns the refused event
    // alone.
    platform::testing::LogCapture refused;
    analytics.SendCustomEvent(AnalyticsConstants::AccessCredits);
    EXPECT_EQ(refused.Count(platform::LogLevel::Warning), 1);
    EXPECT_TRUE(refused.Mentions("Failed sending event: AccessCredits - TooManyRequests."));
}

// Several values differ from their constant's name in spelling or number, such as LoginSucess and
// MPTimeOutPlayers. The values are what gets reported, so tidying one up would start a new name
// beside the old figures.
TEST(AnalyticsConstantsTable, KeepsTheNamesReportsAreGroupedBy) {
    EXPECT_EQ(AnalyticsConstants::LoginSuccess, "LoginSucess");
    EXPECT_EQ(AnalyticsConstants::AccessLeaderboards, "AccessLeaderboard");
    EXPECT_EQ(AnalyticsConstants::MPTimedOutPlayers, "MPTimeOutPlayers");
    EXPECT_EQ(AnalyticsConstants::MPTimedOutPlayerCount, "MPTimeOutPlayerCount");
    EXPECT_EQ(AnalyticsConstants::CLICKED_VOQ_LOGO, "ClickedVOQLogo");
    EXPECT_EQ(AnalyticsConstants::CLICKED_BRISVANE_LOGO, "ClickedBrisvaneLogo");
    EXPECT_EQ(AnalyticsConstants::AppStartediOs, "AppStartediOS");
    EXPECT_EQ(AnalyticsConstants::ChangedDirtOnScreenState, "ChangedDirtOnScreenState");
}

TEST(AnalyticsManagerOnDesktop, ReadsTheRaceAsLaunchedFromTheRecordTheApplicationAndThePreferences) {
    core_testing::CoreTestWorld game;
    auto& recording = static_cast<RecordingAnalyticsService&>(game.world.GetService<DeviceFronts>().Analytics());
    AnalyticsManager& analytics = game.world.CreateObject("Analytics").AddComponent<AnalyticsManager>();
    // Empties the record so that the next check sees only what SendRaceAnalytics itself adds.
    recording.Clear();
    analytics.SendRaceAnalytics(false, false);
    EXPECT_TRUE(recording.Calls().empty()) << "no application, no race";

    platform::SceneObject& bootstrap = game.world.CreateObject("Bootstrap");
    ApplicationManager& application = bootstrap.AddComponent<ApplicationManager>();
    KALDLevelLoadVariables& record = bootstrap.AddComponent<KALDLevelLoadVariables>();
    PlayerPreferencesManager& preferences = bootstrap.AddComponent<PlayerPreferencesManager>();
    // The application reaches the level record through this pointer, so having both components on
    // one object is not relied on here.
    application.KALDLoader = &record;
    record.selectedCar = "NonWingedCar";
    record.trackToRace = "TheClip";
    record.laps = 9;
    record.numberOfAiCars = 5;
    preferences.SetRaceMode(Race::SinglePlayer);
    preferences.Prefs.Cars.CameraLocation = GameConstants::CarCameraTypes::Roof;
    preferences.Prefs.Settings.PreferedControlMode = GameConstants::ControlMode::VirtualWheel;
    // The launch copies the level into the application; a later change of the setting is
    // no part of the race under way.
    application.SetCurrentAIDifficulty(GameConstants::AIDifficulty::Insane);
    // Set to a different level than the application's, so the expected "Insane" can come only from
    // the application and not from this preference.
    preferences.Prefs.Tracks.AIDifficultyLevel = GameConstants::AIDifficulty::Medium;

    analytics.SendRaceAnalytics(true, false);
    ASSERT_EQ(recording.Calls().size(), 1u);
    EXPECT_EQ(recording.Calls()[0].eventName, "OnRaceEarlyQuit");
    // Car, track and AI count come from the record, camera and controls from the preferences, and
    // the level from the application. The nine laps do not appear, since an early quit does not
    // carry them.
    EXPECT_THAT(*recording.Calls()[0].data,
                ElementsAre(Pair("SelectedCarType", AnalyticsValue("NonWingedCar")), Pair("SelectedTrack", AnalyticsValue("TheClip")),
                            Pair("SelectedCameraView", AnalyticsValue("Roof")), Pair("SelectedControls", AnalyticsValue("VirtualWheel")),
                            Pair("SelectedAIDifficulty", AnalyticsValue("Insane")), Pair("SelectedAICount", AnalyticsValue("5"))));

    // A career race runs at the career's time of day and level, not at the single race's.
    bootstrap.AddComponent<CareerModeManager>().SetCurrentSeriesId(static_cast<int>(GameConstants::CareerSeries::WingedCarHard));
    preferences.SetRaceMode(Race::Career);
    // Day is a decoy: the application says SunSet, and that is the value the career event must
    // carry.
    preferences.Prefs.Tracks.SinglePlayerTimeOfDay = GameConstants::DayNight::Day;
    application.SetCurrentTimeOfDay(GameConstants::DayNight::SunSet);
    recording.Clear();
    analytics.SendRaceAnalytics(false, false);
    ASSERT_EQ(recording.Calls().size(), 1u);
    const AnalyticsData& start = *recording.Calls()[0].data;
    EXPECT_THAT(start, ::testing::Contains(Pair("SelectedTime", AnalyticsValue("SunSet"))));
    // The application's level is still Insane from above, so "Hard" shows that a career race takes
    // its level from the chosen series.
    EXPECT_THAT(start, ::testing::Contains(Pair("SelectedAIDifficulty", AnalyticsValue("Hard"))));

    // The class name matches no known car, so the send adds nothing and the count stays at the one
    // career start.
    record.selectedCar = "Tractor";
    analytics.SendRaceAnalytics(false, true);
    EXPECT_EQ(recording.Calls().size(), 1u) << "an unknown car class is no race to report";
}

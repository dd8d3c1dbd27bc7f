/*
 * Drives ApplicationManager through whole races: launch, held track load, pause, restart, idle
 * time-out and exit. The ApplicationFlow tests boot the game, write the player's preferences,
 * start a launch and then step frames, because a launch fills the load record at once while the
 * scene changes in later frames. Preferences therefore have to be set before the launch call that
 * reads them. Results are read back from the shared record, the screens' navigation history, the
 * active scene, counted events and log lines. The ApplicationAlone tests put the manager into a
 * world without that boot and check its small queries.
 */
#include "core/ApplicationManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../online/LoopbackRooms.h"
#include "GameFlowFixture.h"
#include "core/AudioManager.h"
#include "core/ImportSpreadSheetDataManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/util/EnumHelpers.h"
#include "online/AdvertyManager.h"
#include "online/AnzuManager.h"
#include "online/PhotonManager.h"
#include "online/PlayerAPI.h"
#include "platform/device/DeviceId.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/widgets/CanvasInput.h"
#include "race/KALDLevelLoadVariables.h"
#include "ui/race/CareerModeManager.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/TrackerManager.h"
#include "ui/race/TrackerOHD.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/touch/TouchRig.h"

namespace {

using CarTypes = GameConstants::CarTypes;
using Tracks = GameConstants::Tracks;
using RaceType = GameConstants::RaceType;
using AIDifficulty = GameConstants::AIDifficulty;
using Screen = UIManager::UIScreen;
using VOQ::Util::Helpers::EnumHelpers;

// Makes the test's input the game's while it lives.
struct CurrentInput {
    // The address is handed out in the constructor body, when the member already exists.
    CurrentInput() { platform::Input::SetCurrent(&input); }
    // The body of a destructor runs before its members are destroyed, so the game stops pointing
    // at this input while it is still alive. The current input becomes null; one that was set
    // earlier is not put back.
    ~CurrentInput() { platform::Input::SetCurrent(nullptr); }
    platform::Input input;
};

// Shared ground for the tests that need the booted game: the import is finished and the player has
// a known name before a test body runs.
class ApplicationFlow : public GameFlowFixture {
protected:
    ApplicationFlow()
        : application(Boot()), preferences(*PlayerPreferencesManager::Instance()), sheet(*ImportSpreadSheetDataManager::Instance()) {
        // Launches copy driver settings out of the sheet, so the import gets up to 5 seconds of
        // stepped time to end. A constructor cannot use the ASSERT macros, which return from the
        // function, so a failure here is reported and the test goes on.
        EXPECT_TRUE(RunUntil([this] { return !sheet.IsImporting(); }, 5.f));
        // The launch tests look for this name as the last entry of the drivers' names.
        preferences.SetPlayerName("Ronja");
    }

    // Returns the live record, which the next launch fills again. A test that compares two
    // launches has to copy the values it wants to keep.
    KALDLevelLoadVariables& Record() { return *application.KALDLoader; }
    UIManager& Ui() { return *UIManager::Instance(); }

    // Sets the mode and the single-player choices, then launches. The track is still loading on
    // return, so a test that needs the scene itself has to call ReachTrack. Lap count and AI
    // difficulty are left as they were, which is why the tests compare with the Easy settings.
    void LaunchSingleRace(CarTypes car, Tracks track, int aiCars) {
        preferences.SetRaceMode(RaceType::SinglePlayer);
        preferences.Prefs.Cars.SinglePlayerCarType = car;
        preferences.Prefs.Tracks.SinglePlayerTrack = track;
        preferences.Prefs.Tracks.AIQuantity = aiCars;
        application.LoadSceneToStartRace();
    }
    /// Runs until the held track load has replaced the menus' scene.
    bool ReachTrack(const std::string& track) {
        return RunUntil([&] { return ActiveScene() == track; }, 10.f);
    }

    // Members are initialised in the order of their declaration, so this one must stay first:
    // Boot() has to run before the two Instance() pointers are dereferenced.
    ApplicationManager& application;
    PlayerPreferencesManager& preferences;
    ImportSpreadSheetDataManager& sheet;
};

}  // namespace

// Checks the record straight after the launch call, then steps time to show that the loaded track
// is held back until the loading screen lets it in.
TEST_F(ApplicationFlow, HotLapsFillTheRecordAndTheTrackWaitsForTheLoadingScreen) {
    preferences.SetRaceMode(RaceType::HotLaps);
    preferences.Prefs.Settings.HotLapsLapCount = 7;
    preferences.Prefs.Tracks.HotLapsTrack = Tracks::TheClip;
    preferences.Prefs.Tracks.HotLapsTimeOfDay = GameConstants::DayNight::Night;
    preferences.Prefs.Cars.HotLapsCarType = CarTypes::MidgetCar;
    preferences.Prefs.Cars.CameraLocation = GameConstants::CarCameraTypes::Roof;
    // A leftover grid slot is planted here, so that the 0 expected below shows that the launch
    // wrote the field and did not just find it empty.
    Record().gridPosNumber = 4;
    application.LoadSceneToStartRace();

    // The launch has filled the record synchronously; no frame has run since the call.
    const KALDLevelLoadVariables& record = Record();
    EXPECT_TRUE(application.IsInRace());
    EXPECT_EQ(record.laps, 7);
    EXPECT_EQ(record.trackToRace, "TheClip");
    EXPECT_EQ(record.selectedCar, "MidgetCar");
    EXPECT_EQ(record.numberOfAiCars, 0);
    EXPECT_EQ(record.gridPosNumber, 0);
    EXPECT_TRUE(record.carsDrivers.empty());
    EXPECT_EQ(record.driversNames, std::vector<std::string>{"Ronja"});
    EXPECT_FALSE(record.startRaceManually);
    EXPECT_EQ(record.preferredCameraView, "Roof");
    ASSERT_EQ(record.driverSettings.size(), 1u);
    EXPECT_EQ(record.driverSettings[0], sheet.GetDriverSettings(Tracks::TheClip, CarTypes::MidgetCar, AIDifficulty::Easy));
    EXPECT_EQ(application.CurrentTimeOfDay(), GameConstants::DayNight::Night);
    EXPECT_EQ(CountEvents("OnRaceStarting"), 1);
    EXPECT_EQ(Ui().NavigationHistory().back(), Screen::LoadingScreen);

    Run(2.f, FRAME);  // the load is ready long before the loading screen's bar is full
    ASSERT_TRUE(application.SceneLoadingRoutine());
    // A held load stays at 0.9, and the old scene remains the active one until the load is let
    // through.
    EXPECT_FLOAT_EQ(application.SceneLoadingRoutine()->Progress(), 0.9f);
    EXPECT_EQ(ActiveScene(), "Bootstrap");
    ASSERT_TRUE(ReachTrack("TheClip"));
    EXPECT_EQ(World().TargetFrameRate(), ApplicationManager::RACE_FRAME_RATE);
    EXPECT_EQ(ApplicationManager::Instance(), &application) << "the managers outlive the menus' scene";
}

// The two runs lie on either side of the one-second delay: 0.9 s is too early, 1.1 s in total is
// late enough. The 0.1 s on each side keeps frame rounding from deciding the result.
TEST_F(ApplicationFlow, ADelayedActivationLetsTheTrackInAfterItsDelay) {
    LaunchSingleRace(CarTypes::NonWingedCar, Tracks::DownUnderSpeedway, 1);
    application.ActivateSceneIn(1.f);  // as an online race's barrier does, ahead of the loading screen's bar
    Run(0.9f, FRAME);
    EXPECT_EQ(ActiveScene(), "Bootstrap");
    Run(0.2f, FRAME);
    EXPECT_EQ(ActiveScene(), "DownUnderSpeedway");
}

TEST_F(ApplicationFlow, ASingleRaceDrawsEveryRosterNameOnceThenTheHouseDriverAndDrawsAfreshEachLaunch) {
    // The big-block roster has 16 drivers; 18 AI cars need two stand-ins.
    constexpr int AI_CARS = 18;
    // One colour per AI slot, since each entry is compared below with the colour at its own index.
    Record().carAiColors.resize(AI_CARS, Color32{1, 2, 3, 255});
    const auto roster = GameConstants::GetDriverNamesForCarType(CarTypes::BBModifiedCar);
    const std::string house = EnumHelpers::Name(GameConstants::HOUSE_DRIVER);

    // The second launch would run short of roster names if the first one had used them up for
    // good.
    for (int launch = 0; launch < 2; ++launch) {
        LaunchSingleRace(CarTypes::BBModifiedCar, Tracks::Floodplains, AI_CARS);
        const KALDLevelLoadVariables& record = Record();
        ASSERT_EQ(record.carsDrivers.size(), static_cast<std::size_t>(AI_CARS));
        // 18 AI names plus the player's make 19.
        ASSERT_EQ(record.driversNames.size(), static_cast<std::size_t>(AI_CARS + 1));
        // The order of the draw is not fixed, so the first 16 names are compared as sets. A name
        // drawn twice would leave the set smaller than the roster and fail the comparison.
        const std::vector<std::string> drawn(record.driversNames.begin(), record.driversNames.begin() + 16);
        EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()), std::set<std::string>(roster.begin(), roster.end())) << launch;
        EXPECT_EQ(record.driversNames[16], house);
        EXPECT_EQ(record.driversNames[17], house);
        EXPECT_EQ(record.driversNames.back(), "Ronja");
        // AI cars take slots 0 to 17, so the player starts behind them in slot 18.
        EXPECT_EQ(record.gridPosNumber, AI_CARS);
        for (int slot = 0; slot < AI_CARS; ++slot) {
            const AICarsDrivers& entry = record.carsDrivers[static_cast<std::size_t>(slot)];
            EXPECT_EQ(entry.car, "BBModifiedCarAI");
            EXPECT_EQ(entry.driverName, record.driversNames[static_cast<std::size_t>(slot)]);
            EXPECT_EQ(entry.gridPosNumber, slot);
            EXPECT_TRUE(entry.randomCarNumber);
            EXPECT_EQ(entry.carColor, record.carAiColors[static_cast<std::size_t>(slot)].ToColor());
            // The field shares one set of driver settings, the first in the record.
            EXPECT_EQ(entry.driverSettings, record.driverSettings.front());
        }
        // Leaves the race before its track was let in: the pending load is dropped at once, and
        // the next frame gives the empty scene its turn before the following launch.
        application.LoadEmptyScene();
        EXPECT_FALSE(application.SceneLoadingRoutine());
        Run(FRAME, FRAME);
    }
}

// Runs three launches over the same track: a single race to leave old values in the record, an
// online one whose margins are zeroed, and another single race that must see the sheet's values
// unchanged.
TEST_F(ApplicationFlow, AnOnlineLaunchZeroesTheCollisionMarginsOfItsOwnCopyOnly) {
    // Three AI cars put the player in grid slot 3 and fill the lists of drivers, which the online
    // launch is then expected to empty.
    LaunchSingleRace(CarTypes::WingedCar, Tracks::ElbowsUp, 3);
    application.LoadEmptyScene();
    Run(FRAME, FRAME);

    // Held by value and taken before the online launch, so a change made to the sheet's own entry
    // would show up as a difference.
    const DriversSettings shared = sheet.GetDriverSettings(Tracks::ElbowsUp, CarTypes::NonWingedCar, AIDifficulty::Easy);
    preferences.SetRaceMode(RaceType::MultiPlayer);
    LoopbackRooms service;
    PhotonManager& rooms = *PhotonManager::Instance();
    ASSERT_TRUE(service.Connect(rooms, "Ada"));
    rooms.CreateRoom("Race", "", Tracks::ElbowsUp, CarTypes::NonWingedCar, GameConstants::DayNight::Night, 12, 15);
    // Creating a room takes several exchanges with the service, so the test waits until it has
    // been joined before it reads the room.
    ASSERT_TRUE(service.Settle([&] { return rooms.InRoom(); }));
    ASSERT_EQ(rooms.CurrentRaceRoom().Track, Tracks::ElbowsUp);
    // The online path gets laps, track and car through this call before the load starts; the 12
    // comes back as the record's lap count.
    application.SetKALDProperties(12, Tracks::ElbowsUp, CarTypes::NonWingedCar);
    application.LoadSceneToMultiplayer();

    const KALDLevelLoadVariables& record = Record();
    // The expected settings are the sheet's entry with three pairs of minimum and maximum set to
    // zero. Comparing the whole struct also proves that no other value was changed.
    DriversSettings expected = shared;
    expected.LENGTH_MARGINMin = expected.LENGTH_MARGINMax = 0.f;
    expected.frontCollDistMin = expected.frontCollDistMax = 0.f;
    expected.backCollDistMin = expected.backCollDistMax = 0.f;
    ASSERT_EQ(record.driverSettings.size(), 1u);
    EXPECT_EQ(record.driverSettings[0], expected);
    EXPECT_EQ(sheet.GetDriverSettings(Tracks::ElbowsUp, CarTypes::NonWingedCar, AIDifficulty::Easy), shared);
    EXPECT_EQ(record.numberOfAiCars, 0);
    EXPECT_TRUE(record.carsDrivers.empty());
    EXPECT_TRUE(record.driversNames.empty());
    EXPECT_TRUE(record.startRaceManually);
    EXPECT_EQ(record.laps, 12);
    // An online launch does not write the grid slot, so the 3 from the first race is still there.
    EXPECT_EQ(record.gridPosNumber, 3) << "left from the previous launch";
    EXPECT_EQ(application.CurrentSelectedCar(), CarTypes::NonWingedCar);
    EXPECT_EQ(application.CurrentSelectedTrack(), Tracks::ElbowsUp);
    application.LoadEmptyScene();
    Run(FRAME, FRAME);

    // A later Easy race of the same kind keeps its full margins.
    LaunchSingleRace(CarTypes::NonWingedCar, Tracks::ElbowsUp, 2);
    EXPECT_EQ(Record().driverSettings[0], shared);
}

// The career manager supplies series, race index and time of day; car, difficulty, field size and
// lap count follow from the series, and the track from the stage order.
TEST_F(ApplicationFlow, ACareerRaceTakesTheSeriesFieldOnTheCareerTrackOrder) {
    CareerModeManager& career = *CareerModeManager::Instance();
    career.SetCurrentSeriesId(static_cast<int>(GameConstants::CareerSeries::WingedCarMedium));
    career.SetCurrentRaceIndex(11);  // race 11 runs on stage 3
    career.SetLastTimeOfDay(GameConstants::DayNight::SunSet);
    preferences.SetRaceMode(RaceType::Career);
    application.LoadNextCareerTrackScene();

    const KALDLevelLoadVariables& record = Record();
    EXPECT_EQ(record.trackToRace, EnumHelpers::Name(GameConstants::CareerStage[3]));
    EXPECT_EQ(record.selectedCar, "WingedCar");
    EXPECT_EQ(record.laps, 20);
    EXPECT_EQ(record.numberOfAiCars, 8);
    EXPECT_EQ(record.gridPosNumber, 8);
    // The field comes from the series' own driver table and is drawn in no fixed order, so it is
    // compared as a set.
    std::set<std::string> field;
    for (GameConstants::Driver driver : GameConstants::WingedMediumDrivers) field.insert(EnumHelpers::Name(driver));
    ASSERT_EQ(record.driversNames.size(), 9u);
    // Stops one short of the end, because the ninth name is the player's.
    EXPECT_EQ(std::set<std::string>(record.driversNames.begin(), record.driversNames.end() - 1), field);
    EXPECT_EQ(record.driversNames.back(), "Ronja");
    EXPECT_EQ(record.driverSettings[0], sheet.GetDriverSettings(GameConstants::CareerStage[3], CarTypes::WingedCar, AIDifficulty::Medium));
    EXPECT_EQ(application.CurrentTimeOfDay(), GameConstants::DayNight::SunSet);
    EXPECT_TRUE(AnyLineHas("Loading next career race. Career Track: VXM - Car: WingedCar - AI Level: Medium - AI Qty: 8."));
}

// Each row is one call of ExitRace with the history it must leave behind. The rows fix the
// precedence: a time-out wins although home and career are set too, a warning wins over home, and
// career wins over home. Home goes back to the setup screen in single player but opens the
// multiplayer menu online. With no flag set the history stays as it was.
TEST_F(ApplicationFlow, ExitRaceShowsTheFirstScreenItsFlagsAskForAndLoadsEmpty) {
    const struct {
        const char* name;
        // These are the arguments of ExitRace in the order in which it takes them.
        bool afk, generic, home, career, animate;
        RaceType mode;
        std::vector<Screen> history;
    } cases[] = {
        {"time-out", true, false, true, true, false, RaceType::SinglePlayer, {}},
        {"warning",
         false,
         true,
         true,
         false,
         false,
         RaceType::SinglePlayer,
         {Screen::HomeScreen, Screen::RaceSetup, Screen::LoadingScreen, Screen::GenericWarning}},
        {"career",
         false,
         false,
         true,
         true,
         true,
         RaceType::Career,
         {Screen::HomeScreen, Screen::RaceSetup, Screen::LoadingScreen, Screen::CareerScreen}},
        {"home", false, false, true, false, false, RaceType::SinglePlayer, {Screen::HomeScreen, Screen::RaceSetup}},
        {"online home",
         false,
         false,
         true,
         false,
         false,
         RaceType::MultiPlayer,
         {Screen::HomeScreen, Screen::RaceSetup, Screen::LoadingScreen, Screen::MultiplayerMenu}},
        {"nothing",
         false,
         false,
         false,
         false,
         false,
         RaceType::SinglePlayer,
         {Screen::HomeScreen, Screen::RaceSetup, Screen::LoadingScreen}},
    };
    TrackerManager& nameTags = *Ui().InGameScreenUIInstance->TrackerManagerInstance;
    AudioManager& audio = *AudioManager::Instance();
    for (const auto& entry : cases) {
        LaunchSingleRace(CarTypes::WingedCar, Tracks::VXM, 2);
        ASSERT_TRUE(ReachTrack("VXM")) << entry.name;
        // Has to follow the launch, which sets the mode to single player itself. ExitRace then
        // sees the mode of the row.
        preferences.SetRaceMode(entry.mode);
        Ui().ClearNavigationHistory();
        // Builds the same three-screen history for every row, so each expected history shows
        // exactly what the exit removed or added.
        for (Screen screen : {Screen::HomeScreen, Screen::RaceSetup, Screen::LoadingScreen}) Ui().ShowUI(screen);
        nameTags.AddTracker(World().CreateObject("Rival"));
        nameTags.Init();
        ASSERT_FALSE(nameTags.TrackerOHDs().empty()) << entry.name;
        // The tag is made visible first; otherwise an alpha of 0 after the exit would prove
        // nothing.
        nameTags.TrackerOHDs().front()->SetAlpha(1.f);
        // Switched off so that the exit has to turn the music on again.
        audio.PlayMusic(false);

        application.ExitRace(entry.afk, entry.generic, entry.home, entry.career, entry.animate);
        EXPECT_FALSE(application.IsInRace()) << entry.name;
        EXPECT_TRUE(audio.IsMusicOn()) << entry.name;
        EXPECT_EQ(nameTags.TrackedCount(), 0u) << entry.name;
        for (const auto& tag : nameTags.TrackerOHDs()) EXPECT_EQ(tag->Alpha(), 0.f) << entry.name << ": no tag left over the menus";
        EXPECT_EQ(Ui().NavigationHistory(), entry.history) << entry.name;
        // Checked for the row that opens the career screen; the others say nothing about this
        // flag.
        if (entry.career) {
            EXPECT_EQ(Ui().AnimateCareerResults(), entry.animate) << entry.name;
        }
        // The empty scene and the menus' frame rate are in place one frame after the exit.
        Run(FRAME, FRAME);
        EXPECT_EQ(ActiveScene(), "Empty") << entry.name;
        EXPECT_EQ(World().TargetFrameRate(), ApplicationManager::MENU_FRAME_RATE) << entry.name;
    }
}

// Steps the idle timer through its cases in turn: no player car, idle, key held, paused, and
// finally past the limit, where the race and the online room are both left.
TEST_F(ApplicationFlow, AnIdleDriverIsTakenOutOfTheRaceAndTheRoomOnceThreeHundredSecondsHavePassed) {
    // The longest frame the clock accepts, so minutes of idle time need as few frames as possible.
    constexpr float STEP = platform::Time::MAX_FRAME_TIME;
    CurrentInput keys;
    // The game runs before BeginFrame, so a key injected between two calls is seen by one game
    // frame before the input moves on to its next.
    const auto frame = [&] {
        Run(STEP, STEP);
        keys.input.BeginFrame();
    };
    LaunchSingleRace(CarTypes::WingedCar, Tracks::CushinPushin, 0);
    ASSERT_TRUE(ReachTrack("CushinPushin"));
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(application.IdleTime(), 0.f) << "no player car, no idleness";

    // From here on there is a player car, and idle time starts to count.
    World().CreateObject("PlayerCar").AddComponent<PlayerAPI>();
    LoopbackRooms service;
    PhotonManager& rooms = *PhotonManager::Instance();
    ASSERT_TRUE(service.Connect(rooms, "Ada"));
    rooms.CreateRoom("Race", "", Tracks::CushinPushin, CarTypes::WingedCar, GameConstants::DayNight::Day, 3, 15);
    ASSERT_TRUE(service.Settle([&] { return rooms.InRoom(); }));
    // Long enough for a clearly non-zero timer, so the drop to 0 after the key press means
    // something. It must also stay below the limit, because the race has to be still on
    // afterwards.
    for (int i = 0; i < 2000; ++i) frame();
    EXPECT_GT(application.IdleTime(), 90.f);
    keys.input.InjectKey(platform::Key::Space, true);  // held across frames, it still counts
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(application.IdleTime(), 0.f);
    keys.input.InjectKey(platform::Key::Space, false);

    application.SetIsPaused(true);  // a frozen race is not idle time
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(application.IdleTime(), 0.f);
    application.SetIsPaused(false);

    // Stops when one more step would pass the limit, so the single frame after the loop is the one
    // that crosses it. Landing exactly on the limit does not end the race: with a limit of 300 s
    // and steps of 0.5 s, the loop still runs the frame that reaches 300, and 300.5 ends it.
    while (application.IdleTime() + STEP <= static_cast<float>(GameConstants::AFK_TIMER)) {
        frame();
        ASSERT_TRUE(application.IsInRace()) << "after " << application.IdleTime() << " s";
    }
    // The room is still held just before the crossing frame, so leaving it can be put down to that
    // frame.
    EXPECT_TRUE(PhotonManager::Instance()->InRoom());
    frame();
    EXPECT_FALSE(application.IsInRace());
    EXPECT_FALSE(PhotonManager::Instance()->InRoom());
    EXPECT_TRUE(Ui().NavigationHistory().empty()) << "the time-out warning clears the history";
    EXPECT_EQ(ActiveScene(), "Empty");
    EXPECT_EQ(application.IdleTime(), 0.f);
}

TEST_F(ApplicationFlow, ARestartRunsTheSameFieldAgainThroughEmpty) {
    LaunchSingleRace(CarTypes::MidgetCar, Tracks::AtomicSpeedway, 5);
    ASSERT_TRUE(ReachTrack("AtomicSpeedway"));
    // A copy, because the restart works on the same record.
    const std::vector<std::string> names = Record().driversNames;
    // Restarting from a pause shows that the restart lifts the pause and sets the clock running
    // again by itself.
    application.SetIsPaused(true);

    application.RestartGame();
    EXPECT_TRUE(application.IsRestarting());
    EXPECT_FALSE(application.IsPaused());
    EXPECT_EQ(World().GetTime().timeScale, 1.f);
    Run(FRAME, FRAME);
    EXPECT_EQ(ActiveScene(), "Empty");
    // Stays under the half second, so no track load may exist yet.
    Run(0.4f, FRAME);
    EXPECT_FALSE(application.SceneLoadingRoutine()) << "the track waits half a second after the empty scene";
    // The restart counts as over once the track's load has been started; the track itself becomes
    // active later, in ReachTrack.
    ASSERT_TRUE(RunUntil([&] { return !application.IsRestarting(); }, 1.f));
    ASSERT_TRUE(application.SceneLoadingRoutine());
    EXPECT_EQ(application.SceneLoadingRoutine()->SceneName(), "AtomicSpeedway");
    EXPECT_EQ(CountEvents("OnRaceRestart"), 1);
    // One from the launch and one from the restart.
    EXPECT_EQ(CountEvents("OnRaceStarting"), 2);

    ASSERT_TRUE(ReachTrack("AtomicSpeedway"));
    EXPECT_EQ(Record().driversNames, names) << "a restart does not draw the field again";
}

// The mode is read when the pause is set. In single player the time scale goes to 0 and back to 1;
// online the paused flag is set but time keeps running, as the race is shared with others.
TEST_F(ApplicationFlow, PausingFreezesTheClockOutsideOnlineRacesOnly) {
    preferences.SetRaceMode(RaceType::SinglePlayer);
    application.SetIsPaused(true);
    EXPECT_EQ(World().GetTime().timeScale, 0.f);
    application.SetIsPaused(false);
    EXPECT_EQ(World().GetTime().timeScale, 1.f);
    preferences.SetRaceMode(RaceType::MultiPlayer);
    application.SetIsPaused(true);
    EXPECT_TRUE(application.IsPaused());
    EXPECT_EQ(World().GetTime().timeScale, 1.f);
}

// Follows the buttons a player would press. Pausing opens the options screen and takes the
// controls away; resuming must return to the race screen and bring back both the controls and the
// chosen rig.
TEST_F(ApplicationFlow, ResumingARaceGivesThePlayerTheirRigAndControlsBack) {
    using ControlMode = GameConstants::ControlMode;
    preferences.SetRaceMode(RaceType::SinglePlayer);
    preferences.SetPreferredInputMode(ControlMode::VirtualWheel);
    // The player car is needed before the controls are switched on, and gets one frame to start.
    World().CreateObject("PlayerCar").AddComponent<PlayerAPI>();
    Run(FRAME, FRAME);
    CF2VOQManager& controls = *CF2VOQManager::Instance();
    controls.SetControlMode(ControlMode::VirtualWheel);
    controls.EnableControls();  // as the race start does
    Ui().ShowUI(Screen::InGame);

    Ui().InGameScreenUIInstance->OnPauseButtonClick();
    ASSERT_TRUE(application.IsPaused());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::RaceOptionsScreen);
    EXPECT_FALSE(controls.AreControlsOn()) << "the pause screen switches the controls off";
    EXPECT_FALSE(controls.WheelControl->IsShown());

    Ui().TopBarUIInstance->OnResumeButtonClicked();
    EXPECT_FALSE(application.IsPaused());
    EXPECT_EQ(World().GetTime().timeScale, 1.f);
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::InGame);
    EXPECT_TRUE(controls.AreControlsOn());
    EXPECT_EQ(controls.ControlMode(), ControlMode::VirtualWheel);
    EXPECT_TRUE(controls.WheelControl->IsShown()) << "the player's own rig is back";
}

TEST_F(ApplicationFlow, TheDeviceNameIsMadeOnceKeptAndNeverShowsTheDeviceId) {
    // Copied, because the name is compared again after the restart below.
    const std::string name = application.DeviceName();
    EXPECT_LE(name.size(), static_cast<std::size_t>(GameConstants::MAX_CHARS_IN_DEVICE_NAME));
    // At most ten leading characters of the model are compared, which allows for a name cut to fit
    // its maximum length.
    EXPECT_TRUE(name.starts_with(platform::DeviceInfo::Model().substr(0, 10))) << name;
    std::string error;
    const std::string id = platform::DeviceId::Get(*Storage().Credentials(), error);
    // The id must not be empty: searching for an empty string finds a match at position 0, and the
    // next check would then say nothing about the id.
    ASSERT_FALSE(id.empty()) << error;
    EXPECT_EQ(name.find(id.substr(0, 6)), std::string::npos) << name;
    EXPECT_TRUE(AnyLineHas("Name : " + name));
    EXPECT_TRUE(AnyLineHas("Version : Live"));

    // The scenes are registered again before the second boot. That boot returns its own manager,
    // and the name it reports must equal the copy taken from the first.
    Restart();
    RegisterGameScenes(World());
    ApplicationManager& again = Boot();
    EXPECT_EQ(again.DeviceName(), name);
}

namespace {

// The state holder alone, on a world stepped in frames of exact binary length.
class ApplicationAlone : public GameStorageFixture {
protected:
    // A power of two adds up without rounding, so 96 frames are exactly 3 seconds and a check can
    // sit right on a boundary.
    static constexpr float FRAME = 1.f / 32.f;

    ApplicationAlone() : application(World().CreateObject("Application").AddComponent<ApplicationManager>()) {}

    ApplicationManager& application;
};

}  // namespace

TEST_F(ApplicationAlone, TheEllipsisGrowsADotASecondAndStartsAgainEveryFourSeconds) {
    // The dots follow the seconds rounded to the nearest whole number, halves going to the even
    // one: 48 frames are 1.5 s and show two dots, and 80 frames are 2.5 s and show two as well. At
    // 125 frames, 3.9 s, there are still three, and at 128 frames, 4 s, the cycle starts again.
    const struct {
        int frames;
        const char* text;
    } cases[] = {{13, ""}, {16, ""}, {48, ".."}, {80, ".."}, {96, "..."}, {125, "..."}, {128, ""}, {160, "."}};
    // Carried over from row to row, so the frame counts are totals and the rows have to be in
    // rising order.
    int stepped = 0;
    for (const auto& entry : cases) {
        for (; stepped < entry.frames; ++stepped) World().Step(FRAME);
        EXPECT_EQ(application.GetEllipse(), entry.text) << entry.frames << " frames";
    }
}

TEST_F(ApplicationAlone, OnlyTheGeneratedNameIsTheDefaultName) {
    PlayerPreferencesManager& preferences = World().CreateObject("Preferences").AddComponent<PlayerPreferencesManager>();
    // The preferences make up a name in their first frame, and that name must count as the default
    // one.
    World().Step(FRAME);
    EXPECT_TRUE(application.IsDefaultName()) << preferences.Prefs.Settings.PlayerName;
    // The rows mark the edges of the match: letter case and trailing text do not matter, four
    // digits are too few, and the word may follow a space but not other letters.
    const struct {
        const char* name;
        bool isDefault;
    } cases[] = {{"player12345x", true}, {"Player1234", false}, {"MyPlayer12345", false}, {"Ace Player55555", true}, {"Ronja", false}};
    for (const auto& entry : cases) {
        preferences.Prefs.Settings.PlayerName = entry.name;
        EXPECT_EQ(application.IsDefaultName(), entry.isDefault) << entry.name;
    }
}

TEST_F(ApplicationAlone, TheChosenAdvertisingFrontIsActivatedAndNoneActivatesNothing) {
    platform::SceneObject& anzu = World().CreateObject("Anzu");
    platform::SceneObject& adverty = World().CreateObject("Adverty");
    application.AnzuManagerRef = &anzu.AddComponent<AnzuManager>();
    application.AdvertyManagerRef = &adverty.AddComponent<AdvertyManager>();
    // Both start switched off, so an active object later can be put down to the call.
    anzu.SetActive(false);
    adverty.SetActive(false);

    application.SetAdvertNetwork();  // the backend has named none
    EXPECT_FALSE(anzu.ActiveSelf());
    EXPECT_FALSE(adverty.ActiveSelf());
    EXPECT_TRUE(AnyLineHas("1. Setting Ads to: None"));
    application.SetAdvertNetwork(GameConstants::AdNetwork::Adverty);
    EXPECT_FALSE(anzu.ActiveSelf());
    EXPECT_TRUE(adverty.ActiveSelf());
}

TEST_F(ApplicationAlone, TheSharedGeneratorKeepsToItsRangeAndTheRecordIsOwned) {
    // The upper bound is exclusive, so 0 is the one possible result for this range; an empty
    // range, as below, gives its lower bound.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(application.GetNextRandom(0, 1), 0);
    EXPECT_EQ(application.GetNextRandom(5, 5), 5);
    ASSERT_TRUE(application.KALDLoader) << "without a record wired, the manager keeps its own";
    // The manager's own record sits on the same scene object as the manager.
    EXPECT_EQ(&application.KALDLoader->Owner(), &application.Owner());
}

TEST_F(ApplicationAlone, ANotchedScreenIsKnownByTheSizeTheInterfaceIsDrawnAt) {
    EXPECT_FALSE(application.IsIphoneXPlusSeries()) << "nothing drawn yet";
    // Width and height are compared in that order: 2436 by 1125 matches, the same screen turned
    // upright does not.
    const struct {
        platform::IVec2 pixels;
        bool notched;
    } cases[] = {{{2436, 1125}, true}, {{1792, 828}, true}, {{1280, 720}, false}, {{1125, 2436}, false}};
    for (const auto& c : cases) {
        World().GetService<platform::CanvasInput>().SetDrawableSize(c.pixels);
        // A new manager for each size, made after the size is set, so an answer formed for an
        // earlier size cannot carry over.
        ApplicationManager& another = World().CreateObject("Another").AddComponent<ApplicationManager>();
        EXPECT_EQ(another.IsIphoneXPlusSeries(), c.notched) << c.pixels.x << "x" << c.pixels.y;
        // Removed, with a frame to take effect, before the next row adds another manager.
        World().Destroy(another.Owner());
        Run(FRAME, FRAME);
    }
}

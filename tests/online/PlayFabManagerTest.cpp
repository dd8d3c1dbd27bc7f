/*
 * Drives the game's account layer against a backend server that the tests can start, stop and
 * configure, covering logins, the version check, bans, display names and user data. Requests are
 * answered through callbacks in later frames, so a test issues a call, keeps the answer in a local
 * and pumps frames until it arrives. The fixture's server, saved preferences and captured log are
 * shared by the steps of a test. A restart of the game or a replaced server in mid-test therefore
 * shows what survives.
 */
#include "online/PlayFabManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "BackendFixture.h"
#include "core/ApplicationManager.h"
#include "core/PersistentData.h"
#include "core/PlayerStatisticsManager.h"
#include "online/LoginManager.h"
#include "protocol/BackendApi.h"
#include "race/KALDLevelLoadVariables.h"

namespace {

using UserDataUpdate = PlayFabManager::UserDataUpdate;

// Turns the callback interface into calls that wait. The callbacks write to locals of the helper
// by reference, so a helper has to pump until the answer is in before it returns.
class BackendFront : public BackendFixture {
protected:
    // Works on a copy of the whole configuration and stores it back, so the other configuration
    // values stay as they were. The version has to be in place before Boot, because the check runs
    // during the login that follows.
    void SetLocalVersion(const std::string& version) {
        PersistentData& data = World().GetService<PersistentData>();
        GameConfiguration configuration = data.Configuration();
        configuration.applicationVersion = version;
        data.SetConfiguration(configuration);
    }

    /// Logs this game in as another device's account.
    void LogInAsDevice(const std::string& deviceId) {
        Preferences().SetHardwareDeviceId(deviceId);
        // The id is taken before the login because the wait looks for a change. A device that
        // leads to the account already logged in would never satisfy it. The wait also needs an
        // empty queue, so that the requests following the login are finished when a test goes on.
        const std::optional<std::string> before = Backend().LoggedInPlayerId();
        Backend().LoginAsGuest();
        ASSERT_TRUE(Pump([&] { return Backend().LoggedInPlayerId() != before && Client().PendingCount() == 0; }));
    }

    // Success and refusal arrive through the same callback as text: SUCCESS_KEY or a message. An
    // empty result means that no answer came, which has already been recorded as a failure.
    std::optional<std::string> SetName(const std::string& name) {
        std::optional<std::string> result;
        Backend().SetPlayerDisplayName(name, [&result](const std::string& answer) { result = answer; });
        EXPECT_TRUE(Pump([&] { return result.has_value(); }));
        return result;
    }

    std::optional<PlayFabManager::UserData> ReadUserData() {
        std::optional<PlayFabManager::UserData> data;
        // An error leaves `data` empty, so the wait below fails as well and the caller gets an
        // empty optional. Callers assert on it before reading.
        Backend().GetUserData([&](const PlayFabManager::UserData& answer) { data = answer; },
                              [](const PlayFabManager::PlayFabError& error) { ADD_FAILURE() << error.GenerateErrorReport(); });
        EXPECT_TRUE(Pump([&] { return data.has_value(); }));
        return data;
    }

    /// Runs one update and tells whether it succeeded.
    std::optional<PlayFabManager::PlayFabError> Update(const UserDataUpdate& update) {
        // The result is the error, so an empty optional means success and callers write
        // ASSERT_FALSE(Update(...)) for an update that must work.
        bool done = false;
        std::optional<PlayFabManager::PlayFabError> failure;
        Backend().UpdateUserData(
            update, [&] { done = true; },
            [&](const PlayFabManager::PlayFabError& error) {
                failure = error;
                done = true;
            });
        // Checked before the first frame is pumped, since afterwards an answer given inside the
        // call could not be told from one given later.
        EXPECT_FALSE(done) << "never called back inside the call";
        EXPECT_TRUE(Pump([&] { return done; }));
        return failure;
    }
};

// Checks that an account belongs to the device: the id and name seen before the restart must come
// back after it. It also follows the secrets of the login through the captured log.
TEST_F(BackendFront, TheSameDeviceLogsInToTheSameAccountAfterARestart) {
    BootAndLogIn();
    // Kept as a copy, because RestartGame replaces the running game whose values the second login
    // is compared with.
    const std::optional<std::string> first = Backend().LoggedInPlayerId();
    ASSERT_TRUE(first);
    EXPECT_EQ(Backend().PFID(), *first);
    EXPECT_EQ(Preferences().Prefs.Settings.LoginPreference, GameConstants::LogInMode::Guest);
    const std::string name = Preferences().Prefs.Settings.PlayerName;
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(Backend().AccountInfo()->TitleDisplayName, name) << "a new account takes the local name";
    EXPECT_FALSE(Backend().RealtimeToken().empty());
    EXPECT_EQ(Backend().LEDNews, protocol::DEFAULT_NEWS);

    RestartGame();
    BootAndLogIn();
    EXPECT_EQ(Backend().LoggedInPlayerId(), first);
    EXPECT_EQ(Preferences().Prefs.Settings.PlayerName, name);

    // The credentials of the login never reach the log.
    const std::string ticket = Preferences().Prefs.Settings.PlayFabSessionToken.value_or("");
    const std::string device = Preferences().Prefs.Settings.HardwareDeviceId.value_or("");
    // Both values must be present before the search. Searching a line for an empty text succeeds
    // at position 0, so a missing ticket or device id would make every line look like a leak.
    ASSERT_FALSE(ticket.empty());
    ASSERT_FALSE(device.empty());
    for (const platform::LogMessage& line : log) {
        EXPECT_EQ(line.text.find(ticket), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(device), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(Backend().RealtimeToken()), std::string::npos) << line.text;
    }
}

// Parts of a version compare as numbers: 10 is newer than 9 in the last place, although "1.2.10"
// sorts before "1.2.9" as text. An equal or older announcement lets the login go on. A text with
// two or four parts stops it too, but without the version screen.
TEST_F(BackendFront, TheVersionCheckStopsTheLoginOnlyForANewerAnnouncedVersion) {
    struct Case {
        const char* local;
        const char* remote;
        bool passes;
        bool forcedUpdate;  ///< the version screen shows
    };
    // Local and remote in either order, and malformed texts on both sides.
    const Case cases[] = {
        {"1.2.9", "1.2.10", false, true}, {"1.2.10", "1.2.9", true, false},   {"1.2.9", "1.2.9", true, false},
        {"1.2.9", "1.2", false, false},   {"1.2.9.1", "1.2.9", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.local) + " against " + c.remote);
        // The order matters: the server must announce the version before the game boots, and the
        // local version is set after the restart so that it belongs to the game that boots.
        StartServer(
            [&](server::BackendConfig& config) { config.titleData[std::string(protocol::TITLE_KEY_APPLICATION_VERSION)] = c.remote; });
        RestartGame();
        SetLocalVersion(c.local);
        Boot();
        // Waits for the title data and not for a login, since three of the five cases never log
        // in. Settle then gives a login that does pass the time to read the account.
        ASSERT_TRUE(Pump([&] { return PlayFabManager::Instance() && Backend().CachedTitleData().size() == 3u; }));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Backend().CachedTitleData().at(std::string(protocol::TITLE_KEY_APPLICATION_VERSION)), c.remote);
        EXPECT_EQ(Backend().AccountInfo().has_value(), c.passes) << "the account is read only after a passing check";
        EXPECT_EQ(Screen() == UIManager::UIScreen::VersionError, c.forcedUpdate);
    }
}

// The first login succeeds on a server without the ban. Only the replacement server knows it, so
// the screen can only come from the second login.
TEST_F(BackendFront, ABannedAccountShowsTheBannedScreenWhenItLogsInAgain) {
    BootAndLogIn();
    // Copied out first, because the new server's configuration names the account by this id.
    const std::string player = *Backend().LoggedInPlayerId();
    StartServer([&](server::BackendConfig& config) { config.bans = {player}; });
    // The new address is unverified until its probe answers, and then logs in again.
    ASSERT_TRUE(Pump([&] { return Screen() == UIManager::UIScreen::BannedWarningScreen; })) << "shown " << static_cast<int>(Screen());
}

TEST_F(BackendFront, ABackendThatGoesAwayTurnsTheGameOfflineAndItsReturnLogsInAgain) {
    BootAndLogIn();
    // Counts successful logins in the log. The account id is the same before and after the outage,
    // so it could not show that a second login took place.
    const auto logins = [this] {
        return std::count_if(log.begin(), log.end(),
                             [](const platform::LogMessage& line) { return line.text.find("Success logging in") != std::string::npos; });
    };
    ApplicationManager& application = *ApplicationManager::Instance();
    EXPECT_TRUE(application.HasInternet());
    const std::optional<std::string> player = Backend().LoggedInPlayerId();
    // Nothing answers from here on, and no request is made by the test until the game has noticed
    // the loss by itself.
    server->Stop(std::chrono::milliseconds(0));
    server.reset();
    ASSERT_TRUE(Pump([&] { return !application.HasInternet(); })) << "a probe notices with nothing else calling";

    // Hot laps go on: the push fails once and is logged, and nothing is read back.
    application.KALDLoader->selectedCar = "MidgetCar";
    application.KALDLoader->trackToRace = "VXM";
    LeaderboardManager::Instance()->PushLeaderboardTime(41.5f);
    ASSERT_TRUE(Settle());
    Run(1.f);
    EXPECT_EQ(Client().PendingCount(), 0u) << "no read-back after a failed push";

    // Taken before the server returns, so that a quick login is not already part of the count it
    // is compared with.
    const auto before = logins();
    StartServer();
    ASSERT_TRUE(Pump([&] { return application.HasInternet() && logins() > before && Client().PendingCount() == 0; }));
    EXPECT_EQ(Backend().LoggedInPlayerId(), player);
}

// Statistic names have the form track, class and BestLapTime joined by underscores. With two
// played pairs at 99 seconds, VXM_MidgetCar brings the first to 40, and the second, which has no
// statistic, goes to 0. Names that fit no track or class must not disturb the others.
TEST_F(BackendFront, TheLoginsStatisticsSetTheRankAndEveryPlayedBestLapSkippingNamesOfNoTrackAndClass) {
    using Tracks = GameConstants::Tracks;
    using CarTypes = GameConstants::CarTypes;
    BootAndLogIn();
    PlayerStatisticsManager& statistics = *PlayerStatisticsManager::Instance();
    for (const auto& [track, car] : {std::pair{Tracks::VXM, CarTypes::MidgetCar}, std::pair{Tracks::CushinPushin, CarTypes::WingedCar}}) {
        PlayerStatistics::TrackCarPlayedData played;
        played.Track = track;
        played.CarType = car;
        played.BestTime = 99.f;
        statistics.Statistics.PlayedGames.push_back(played);
    }
    // A login result built by hand, so that its statistics can be chosen freely. It carries the id
    // and ticket of the running session and thus describes the account already logged in.
    PlayFabManager::LoginResult login;
    login.PlayFabId = *Backend().LoggedInPlayerId();
    login.SessionTicket = Preferences().Prefs.Settings.PlayFabSessionToken.value_or("");
    login.PlayerStatistics = std::vector<PlayFabManager::StatisticValue>{
        {"MPRankLeaderboard", 12},
        {"VXM_MidgetCar_BestLapTime", LeaderboardManager::ConvertTimeToInt(40.f)},
        {"VXM_BigBlockModifiedCar_BestLapTime", LeaderboardManager::ConvertTimeToInt(30.f)},
        {"NoTrack_MidgetCar_BestLapTime", 5},
        {"Unrelated", 7},
    };
    Backend().OnSuccessPlayFabLogin(login);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ApplicationManager::Instance()->MultiPlayerXp, 12);
    EXPECT_FLOAT_EQ(statistics.GetDetailsFor(CarTypes::MidgetCar, Tracks::VXM).BestTime, 40.f);
    EXPECT_EQ(statistics.GetDetailsFor(CarTypes::WingedCar, Tracks::CushinPushin).BestTime, 0.f)
        << "a played pair without a statistic follows the backend down to none";
}

// Each case saves a mode, starts a login and compares the count of successes with the one taken
// just before, so earlier cases do not matter.
TEST_F(BackendFront, TheSavedPreferenceChoosesTheLoginAndAFailedSocialLoginFallsBackToTheDevice) {
    using Mode = GameConstants::LogInMode;
    BootAndLogIn();
    const auto logins = [this] {
        return std::count_if(log.begin(), log.end(),
                             [](const platform::LogMessage& line) { return line.text.find("Success logging in") != std::string::npos; });
    };
    struct Case {
        Mode saved;
        bool logsIn;
        Mode after;
    };
    // Facebook is refused here and ends as a guest login, which also becomes the saved mode. Steam
    // neither logs in nor changes the saved mode. With no saved mode the guest login is taken
    // directly.
    const Case cases[] = {{Mode::Facebook, true, Mode::Guest}, {Mode::Steam, false, Mode::Steam}, {Mode::None, true, Mode::Guest}};
    for (const Case& c : cases) {
        SCOPED_TRACE(VOQ::Util::Helpers::EnumHelpers::Name(c.saved));
        Preferences().SetPreferredLoginMode(c.saved);
        const auto before = logins();
        LoginManager::Instance()->LoginWithPreferedMethod();
        Run(4 * FRAME, FRAME);  // the desktop's social front refuses the sign-in a frame or two later
        ASSERT_TRUE(Settle());
        EXPECT_EQ(logins() > before, c.logsIn);
        EXPECT_EQ(Preferences().Prefs.Settings.LoginPreference, c.after);
    }
}

// Names clash without regard to case: "dusty rhodes" is refused while another account holds "Dusty
// Rhodes".
TEST_F(BackendFront, DisplayNamesAreUniqueAndTheOwnNameCanBeSetAgain) {
    BootAndLogIn();
    ASSERT_EQ(SetName("Dusty Rhodes"), std::string(GameConstants::SUCCESS_KEY));
    // A second account is needed for the clash, because an account may set its own name again, as
    // the repeated "Clay Baker" shows.
    LogInAsDevice("second-device");
    const std::string before = Preferences().Prefs.Settings.PlayerName;

    const std::optional<std::string> clash = SetName("dusty rhodes");
    ASSERT_TRUE(clash);
    EXPECT_NE(clash->find("not available"), std::string::npos) << *clash;
    EXPECT_EQ(Preferences().Prefs.Settings.PlayerName, before) << "a refused name leaves the local one";

    EXPECT_EQ(SetName("Clay Baker"), std::string(GameConstants::SUCCESS_KEY));
    EXPECT_EQ(SetName("Clay Baker"), std::string(GameConstants::SUCCESS_KEY));
    EXPECT_EQ(Preferences().Prefs.Settings.PlayerName, "Clay Baker");
}

TEST_F(BackendFront, UserDataIsKeptByteForByteAndAnUpdateIsAllOrNothing) {
    BootAndLogIn();
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Plain", "0"},
        {"Json", R"({"a":[1,2,{"b":"c"}],"e":"\u00e9"})"},
        {"Unicode", "Ráce – 速い 🏁"},
        {"Blanks", "  two\nlines\t\r\n "},
        {"Quotes", "\"\\'\\\\"},
        {"Empty", ""},
        {"Long", std::string(16 * 1024, 'x')},
    };
    UserDataUpdate first;
    first.Data = values;
    first.Data.emplace_back("Doomed", "soon gone");
    first.Permission = PlayFabManager::UserDataPermission::Public;
    ASSERT_FALSE(Update(first));

    // One good entry and one without a key. The whole update is refused, and the read at the end
    // still finds "0" under Plain, so the good entry was not written either.
    UserDataUpdate refused;
    refused.Data = {{"Plain", "1"}, {"", "no key"}};
    const auto failure = Update(refused);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->HttpCode, 400);

    UserDataUpdate removal;
    // Removing a key that does not exist is no error, so the removal of Doomed still goes through.
    removal.KeysToRemove = {"Doomed", "NeverThere"};
    ASSERT_FALSE(Update(removal));

    const auto data = ReadUserData();
    ASSERT_TRUE(data);
    // The equal count shows that Doomed is gone and that the refused update left no entry behind.
    EXPECT_EQ(data->size(), values.size());
    for (const auto& [key, value] : values) {
        ASSERT_TRUE(data->contains(key)) << key;
        EXPECT_EQ(data->at(key).Value, value) << key;
        EXPECT_EQ(data->at(key).Permission, PlayFabManager::UserDataPermission::Public);
    }
}

// A write without a login is answered with 401 through the error callback, but not inside the
// call.
TEST_F(BackendFront, LoggedOutRequestsFailInALaterFrameWithoutAnswersFromElsewhere) {
    Boot();
    Client().SetSessionTicket("");
    bool failed = false;
    Backend().UpdateUserData(
        UserDataUpdate{{{"k", "v"}}, {}, {}}, [] { ADD_FAILURE() << "no login, no write"; },
        [&](const PlayFabManager::PlayFabError& error) {
            EXPECT_EQ(error.HttpCode, 401);
            failed = true;
        });
    EXPECT_FALSE(failed);
    // Just one frame is allowed, so the refusal may not take longer than that.
    Run(FRAME, FRAME);
    EXPECT_TRUE(failed);
}

}  // namespace

// The social login and account link against a real backend and a loopback social
// network: the shipped desktop front, the connection check, the busy refusal, the name
// and picture read afterwards, both link conflicts and the force, the saved session,
// and the game-service sign-in's choice of login.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "../server/BackendTestSupport.h"
#include "BackendFixture.h"
#include "LoopbackSocialLogin.h"
#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "online/FacebookManager.h"
#include "online/GameCenterManager.h"
#include "online/LoginManager.h"
#include "platform/render/Texture.h"

namespace {

using State = FacebookManager::FBState;
using social_testing::LoopbackSocialLogin;
using social_testing::LoopbackSocialNetwork;

/// What one request heard.
struct Heard {
    int successes = 0;
    std::vector<VOQErrorCode> failures;
    // The callback holds a bare pointer to this object, so a `Heard` must stay in place and alive
    // until the last answer that can reach it. `Failure` works the same way.
    FacebookManager::Success Success() {
        return [this] { ++successes; };
    }
    FacebookManager::Failure Failure() {
        return [this](VOQErrorCode code) { failures.push_back(code); };
    }
};

// Puts a loopback social network with two people behind the backend. Tests that need the game to
// reach it boot through `BootWithNetwork`; a plain `BootAndLogIn` leaves the shipped front in use
// and `front` null.
class SocialFlow : public BackendFixture {
protected:
    SocialFlow() {
        network.AddPerson({"ann", "Ann"});
        network.AddPerson({"bob", "Bob"});
        // The base constructor has already started a server without a social provider, and this
        // one takes its place. `StartServer` begins from a fresh config each time, so any later
        // restart has to pass the provider again.
        StartServer([this](server::BackendConfig& config) { config.socialProvider = network.Url(); });
    }

    /// Boots with the loopback front installed and logs in as a guest.
    void BootWithNetwork() {
        // Installed before the boot, so that the game finds this front when it starts.
        front = &LoopbackSocialLogin::InstallIn(World(), network.Url());
        BootAndLogIn();
    }
    FacebookManager& Social() { return *FacebookManager::Instance(); }
    /// Frames until the flow is back in `Idle` with nothing left to answer.
    bool Finish() {
        // `Idle` alone is not enough, since the front or the backend may still owe an answer that
        // would otherwise arrive in the middle of the next step.
        const auto done = [this] {
            return Social().State() == State::Idle && (!front || front->Pending() == 0) && Client().PendingCount() == 0;
        };
        // The limit counts game time: `passed` grows by one frame per round, whatever real time
        // the waits take.
        for (float passed = 0.f; passed <= 60.f && !done(); passed += FRAME) {
            Run(FRAME, FRAME);
            // Real time for whichever answer is still out: the backend's, the network's or the picture.
            Client().WaitForActivity(0.01f);
            if (front) front->WaitForActivity(0.01f);
            Social().WaitForDownload(0.01f);
        }
        return done();
    }
    std::string PlayerId() { return Client().PlayerId(); }
    /// Signs in to the network as `person` and logs in with it, to the end of the flow and
    /// the backend's last answer; false if either never came, else whether no failure was heard.
    bool SocialLogin(const std::string& person) {
        network.SignInAs(person);
        Heard login;
        Social().LoginToPFbWithFB(login.Failure());
        // `Finish` sees the social flow through and `Pump` the backend login. The failures are
        // read last, when both are over, and `login` stays alive while its callback can still be
        // called.
        return Finish() && Pump([this] { return Backend().IsClientLoggedIn() && Client().PendingCount() == 0; }) && login.failures.empty();
    }

    LoopbackSocialNetwork network;
    LoopbackSocialLogin* front = nullptr;
};

TEST_F(SocialFlow, TheDesktopFrontStartsAndEveryRequestFailsCleanly) {
    // No loopback front is installed here, so the requests go to the front the game ships with on
    // the desktop.
    BootAndLogIn();
    const std::string guest = PlayerId();
    Heard login;
    Social().LoginToPFbWithFB(login.Failure());
    ASSERT_TRUE(Finish());
    EXPECT_EQ(login.failures, std::vector<VOQErrorCode>{VOQErrorCode::FB_FailedLogin});
    Heard link;
    Social().LinkPFWithFB(link.Success(), link.Failure());
    ASSERT_TRUE(Finish());
    EXPECT_EQ(link.failures, std::vector<VOQErrorCode>{VOQErrorCode::FB_FailedLogin});
    EXPECT_EQ(link.successes, 0);
    EXPECT_EQ(PlayerId(), guest) << "the guest session goes on";
    EXPECT_EQ(Preferences().Prefs.Settings.LoginPreference, GameConstants::LogInMode::Guest);
    // The requests failed before anything reached the network: it saw neither a sign-in nor a
    // token to verify.
    EXPECT_EQ(network.SignIns() + network.Verifications(), 0);
}

TEST_F(SocialFlow, WithoutAVerifiedConnectionARequestFailsAtOnceAndABusyFlowRefusesAnother) {
    BootWithNetwork();
    // Another address of the same server: the client forgets that the backend answered.
    std::string elsewhere = server->Url();
    // 9 is the length of the loopback address being replaced. Were it missing from the URL, `find`
    // would return `npos` and `replace` would throw.
    elsewhere.replace(elsewhere.find("127.0.0.1"), 9, "localhost");
    Client().Configure({elsewhere});
    Heard offline;
    Social().LinkPFWithFB(offline.Success(), offline.Failure());
    // Checked without running a frame, so the callback must have been called before `LinkPFWithFB`
    // returned.
    EXPECT_EQ(offline.failures, std::vector<VOQErrorCode>{VOQErrorCode::IRV_NoInternet}) << "inside the call";
    EXPECT_EQ(Social().State(), State::Idle);
    // The client verifies the new address while frames run. The requests below need that, or they
    // would be turned away like the first.
    ASSERT_TRUE(Pump([this] { return Client().Reachability() == platform::BackendReachability::Verified; }));

    network.SignInAs("ann");
    Heard link, login;
    Social().LinkPFWithFB(link.Success(), link.Failure());
    Social().LoginToPFbWithFB(login.Failure());
    // No frame ran between the two requests, so the first is still in `Init` when the second is
    // refused.
    EXPECT_EQ(CountLines("FB Manager is busy. State Init"), 1);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(link.successes, 1);
    EXPECT_TRUE(login.failures.empty()) << "a refused request hears nothing";
}

/// A social login of a guest whose name is the default one, or one of its own choosing.
class SocialLoginOverName : public SocialFlow {
protected:
    void Check(bool chosenName) {
        BootWithNetwork();
        ASSERT_TRUE(ApplicationManager::Instance()->IsDefaultName());
        const std::string guest = PlayerId();
        if (chosenName) {
            std::string answer;
            // A chosen name goes through the backend, as a player's would, and the login starts
            // only once the answer has come, so it cannot overtake the rename.
            Backend().SetPlayerDisplayName("Speedy", [&](const std::string& result) { answer = result; });
            ASSERT_TRUE(Pump([&] { return !answer.empty(); }));
            ASSERT_EQ(answer, GameConstants::SUCCESS_KEY);
        }
        ASSERT_TRUE(SocialLogin("ann"));
        EXPECT_NE(PlayerId(), guest) << "a social identity linked with no account gets a new one";
        EXPECT_EQ(Preferences().Prefs.Settings.LoginPreference, GameConstants::LogInMode::Facebook);
        ASSERT_TRUE(Social().ProfilePicture());
        EXPECT_EQ(Social().ProfilePicture()->texture->Size(), platform::IVec2(4, 4));
        // The login lands on a new account in both cases; what differs is the name the player had
        // before it. `Speedy` is carried over, while the default name is replaced by `Ann`.
        EXPECT_EQ(Preferences().Prefs.Settings.PlayerName, chosenName ? "Speedy" : "Ann");
        ASSERT_TRUE(Preferences().Prefs.Settings.FacebookSessionJson);
        EXPECT_FALSE(AnyLineHas(Social().AccessToken()->TokenString)) << "the access token is never logged";
    }
};

TEST_F(SocialLoginOverName, ADefaultNameGivesWayToTheFirstNameOnTheAccountLinkedWithTheIdentity) {
    Check(false);
}

TEST_F(SocialLoginOverName, AChosenNameIsKept) {
    Check(true);
}

// Moving to the account that holds the social identity brings that account's rank and best
// laps along, so the ones of the account left behind are not shown as the player's.
TEST_F(SocialFlow, ASocialLoginTakesTheRankAndBestLapsOfTheAccountItLogsInTo) {
    using Tracks = GameConstants::Tracks;
    using CarTypes = GameConstants::CarTypes;
    {
        // A separate client creates Ann's account and fills it before the game boots, as if she
        // had played on another device.
        server::testing::BackendClient other(server->Port());
        const protocol::Json answer =
            other.Call(protocol::Call::LOGIN_WITH_SOCIAL_ACCOUNT, {{"accessToken", network.TokenOf("ann")}, {"createAccount", true}})
                .Data();
        const server::testing::Player ann{answer.at("playerId"), answer.at("sessionTicket")};
        // The lap time is stored as an integer through the game's own conversion, and the check at
        // the end expects to read the same 40 s back.
        const protocol::Json statistics = {{{"name", "MPRankLeaderboard"}, {"value", 5}},
                                           {{"name", "VXM_MidgetCar_BestLapTime"}, {"value", LeaderboardManager::ConvertTimeToInt(40.f)}}};
        ASSERT_EQ(other.Call(protocol::Call::UPDATE_STATISTICS, {{"statistics", statistics}}, ann).status, 200);
    }
    BootWithNetwork();
    PlayerStatisticsManager& local = *PlayerStatisticsManager::Instance();
    // The guest gets values unlike those on Ann's account, 99 s against 40 s and rank 1 against 5,
    // so the checks show whose are in use. They are set after the boot, whose login could
    // otherwise overwrite them.
    PlayerStatistics::TrackCarPlayedData played;
    played.Track = Tracks::VXM;
    played.CarType = CarTypes::MidgetCar;
    played.BestTime = 99.f;
    local.Statistics.PlayedGames.push_back(played);
    ApplicationManager::Instance()->MultiPlayerXp = 1;

    ASSERT_TRUE(SocialLogin("ann"));
    EXPECT_EQ(ApplicationManager::Instance()->MultiPlayerXp, 5);
    EXPECT_FLOAT_EQ(local.GetDetailsFor(CarTypes::MidgetCar, Tracks::VXM).BestTime, 40.f);
}

TEST_F(SocialFlow, ALinkMeetsBothConflictsReadsTheProfileAfterEachAndTheForceMovesTheIdentity) {
    BootWithNetwork();
    const std::string mine = PlayerId();
    // Bob's identity belongs to another account already.
    const std::string bobs = [&] {
        // Another device logs in and links Bob's identity first, so the server already knows an
        // owner for it when the game asks.
        server::testing::BackendClient other(server->Port());
        const server::testing::Player player = other.Login("another-device");
        other.Call(protocol::Call::LINK_SOCIAL_ACCOUNT, {{"accessToken", network.TokenOf("bob")}}, player);
        return player.playerId;
    }();

    network.SignInAs("bob");
    Heard claimed;
    Social().LinkPFWithFB(claimed.Success(), claimed.Failure());
    ASSERT_TRUE(Finish());
    EXPECT_EQ(claimed.failures, std::vector<VOQErrorCode>{VOQErrorCode::PF_FBAccountAlreadyClaimed});
    EXPECT_EQ(network.PictureFetches(), 1) << "the profile is read after a refused link";

    // A forced link that fails goes to the last plain link's failure callback.
    server->Stop(std::chrono::milliseconds(0));
    // The forced link takes a success callback only. Its failure is reported through the callback
    // of the earlier link, so `claimed` still has to be alive and grows to two entries.
    Backend().ForceLinkWithFacebook([] {});
    ASSERT_TRUE(Pump([&] { return claimed.failures.size() >= 2; }));
    EXPECT_EQ(claimed.failures[1], VOQErrorCode::PF_FailedLinking);
    // The server comes back on the same data folder, so Bob's identity is still linked to the
    // other account and the second force has something to move.
    StartServer([this](server::BackendConfig& config) { config.socialProvider = network.Url(); });
    ASSERT_TRUE(Pump([this] { return Client().Reachability() == platform::BackendReachability::Verified; }));

    int forced = 0;
    Backend().ForceLinkWithFacebook([&] { ++forced; });
    ASSERT_TRUE(Pump([&] { return forced == 1; }));
    const auto accountOf = [&](const std::string& id) {
        server::testing::BackendClient probe(server->Port());
        // `createAccount` is false, so the probe only looks up who holds the identity. With true,
        // a missing link would be hidden behind a newly made account.
        return probe.Call(protocol::Call::LOGIN_WITH_SOCIAL_ACCOUNT, {{"accessToken", network.TokenOf(id)}, {"createAccount", false}})
            .Data()
            .at("playerId")
            .get<std::string>();
    };
    EXPECT_EQ(accountOf("bob"), mine);
    EXPECT_NE(accountOf("bob"), bobs);

    Social().Logout();
    // The account now holds Bob's identity, so linking Ann's runs into the other conflict: this
    // time the game account is taken, not the social one.
    network.SignInAs("ann");
    Heard alreadyLinked;
    Social().LinkPFWithFB(alreadyLinked.Success(), alreadyLinked.Failure());
    ASSERT_TRUE(Finish());
    EXPECT_EQ(alreadyLinked.failures, std::vector<VOQErrorCode>{VOQErrorCode::PF_PFAccountAlreadyLinked});
    // The count was 1 before the two forced links and is 2 now, so the forced links read no
    // profile and this refused link did.
    EXPECT_EQ(network.PictureFetches(), 2);
}

TEST_F(SocialFlow, APictureThatIsNotHttpTooLargeOrUnreadableReports103AndTheFlowEndsIdle) {
    struct Case {
        const char* what;
        std::string picture;
        std::optional<std::string> url;
        int fetches;
    };
    // Each case gives what the network serves, an address to use in place of the network's own,
    // and the fetches expected. The local file expects 0 because its address is refused before
    // anything is requested. One byte over the limit is the smallest picture that is too large.
    const std::vector<Case> cases = {
        {"a local file", social_testing::SmallPicture(), "file:///etc/hostname", 0},
        {"more bytes than allowed", std::string(FacebookManager::MAX_PICTURE_BYTES + 1, 'x'), std::nullopt, 1},
        {"too wide", social_testing::WidePicture(), std::nullopt, 1},
        {"not a picture", "<html></html>", std::nullopt, 1},
    };
    BootWithNetwork();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        // The network counts over the whole test, so each case compares with the count at its
        // start.
        const int before = network.PictureFetches();
        network.AddPerson({"ann", "Ann", entry.picture, entry.url});
        network.SignInAs("ann");
        // Signs out so that every case begins with a new sign-in and reads the profile afresh.
        Social().Logout();
        Heard link;
        Social().LinkPFWithFB(link.Success(), link.Failure());
        ASSERT_TRUE(Finish());
        // Both callbacks are called once: the link itself succeeds, and the picture's failure is
        // reported in addition without undoing it.
        EXPECT_EQ(link.successes, 1);
        EXPECT_EQ(link.failures, std::vector<VOQErrorCode>{VOQErrorCode::FB_ProfilePictureFailed});
        EXPECT_EQ(network.PictureFetches() - before, entry.fetches);
        EXPECT_FALSE(Social().ProfilePicture());
    }
}

TEST_F(SocialFlow, AFailedProfileReadAfterTheSocialLoginLeavesThatLoginStandingInsteadOfFallingBackToTheGuest) {
    BootWithNetwork();
    const std::string guest = PlayerId();
    network.AddPerson({"ann", "Ann", social_testing::SmallPicture(), "file:///nowhere"});
    network.SignInAs("ann");
    Preferences().SetPreferredLoginMode(GameConstants::LogInMode::Facebook);
    // The boot has already logged this line for its own guest login. An unchanged count after the
    // social login therefore proves that no fallback took place.
    const int guestLogins = CountLines("Connecting to PF using LoginWithAndroidDeviceIDRequest");
    LoginManager::Instance()->LoginWithPreferedMethod();
    ASSERT_TRUE(Finish());
    ASSERT_TRUE(Pump([this] { return Backend().IsClientLoggedIn() && Client().PendingCount() == 0; }));
    EXPECT_TRUE(AnyLineHas("Error : Failed Getting Facebook Profile Picture"));
    EXPECT_EQ(CountLines("Connecting to PF using LoginWithAndroidDeviceIDRequest"), guestLogins);
    EXPECT_NE(PlayerId(), guest);
    EXPECT_EQ(Preferences().Prefs.Settings.LoginPreference, GameConstants::LogInMode::Facebook);

    // A sign-in the player cancels does fall back to the guest.
    Social().Logout();
    network.SignInAs("");
    LoginManager::Instance()->LoginWithPreferedMethod();
    ASSERT_TRUE(Finish());
    ASSERT_TRUE(Pump([this] { return Backend().IsClientLoggedIn() && Client().PendingCount() == 0; }));
    // The guest login goes by the device, so falling back returns to the account from the start of
    // the test and does not make a new one.
    EXPECT_EQ(PlayerId(), guest);
}

class SavedSession : public SocialFlow {
protected:
    /// A link while the network reports signed in without a token and the saved session
    /// has one, valid or `expired`.
    void Check(bool expired) {
        BootWithNetwork();
        const auto now = std::chrono::system_clock::now();
        // The network accepts this token either way; the saved expiry, an hour ahead or an hour
        // past, is all that separates the two cases.
        Preferences().SetFBAccessToken(network.TokenOf("ann"), expired ? now - std::chrono::hours(1) : now + std::chrono::hours(1), "ann",
                                       {"public_profile"});
        front->PretendSignedInWithoutToken();
        network.SignInAs("ann");
        Heard link;
        Social().LinkPFWithFB(link.Success(), link.Failure());
        ASSERT_TRUE(Finish());
        EXPECT_EQ(link.successes, 1);
        // A valid saved token is used as it is, so the network sees no sign-in. An expired one
        // costs one sign-out and one new sign-in. `SignInAs` only sets who would sign in and is
        // not counted.
        EXPECT_EQ(network.SignIns(), expired ? 1 : 0);
        EXPECT_EQ(front->logOuts, expired ? 1 : 0);
    }
};

TEST_F(SavedSession, AValidOneStandsInForTheMissingToken) {
    Check(false);
}

TEST_F(SavedSession, AnExpiredOneSignsOutAndInAgain) {
    Check(true);
}

TEST_F(SocialFlow, TheGameServiceResultChoosesTheLoginByThePreference) {
    using Mode = GameConstants::LogInMode;
    struct Case {
        Mode preferred;
        bool success;
        std::string storedId;
        Mode after;
    };
    // With no preference, the result decides: success gives the game service, failure the guest. A
    // preferred game service that fails is kept if an id was stored earlier and gives way to the
    // guest if none was. A player who prefers the guest login keeps it even when the game service
    // succeeds.
    const Case cases[] = {
        {Mode::None, true, "", Mode::GameCenter},   {Mode::None, false, "", Mode::Guest},
        {Mode::GameCenter, false, "", Mode::Guest}, {Mode::GameCenter, false, "G:7", Mode::GameCenter},
        {Mode::Guest, true, "", Mode::Guest},
    };
    BootAndLogIn();
    for (const Case& entry : cases) {
        SCOPED_TRACE(static_cast<int>(entry.preferred) * 10 + entry.success);
        Preferences().SetPreferredLoginMode(entry.preferred);
        Preferences().SaveGameCenterID(entry.storedId);
        // This platform refuses a game service login with a log line, so one more such line is the
        // sign that the login was tried. Only the difference counts, as the cases share one log.
        const int refusals = CountLines("This platform has no game service to log in with.");
        // Each case needs its own handler, because one that has processed a result disables
        // itself.
        GameCenterManager& handler = World().CreateObject("GameCenter").AddComponent<GameCenterManager>();
        handler.ProcessAuthentication(entry.success, "G:7");
        EXPECT_EQ(Preferences().Prefs.Settings.LoginPreference, entry.after);
        EXPECT_EQ(CountLines("This platform has no game service to log in with.") - refusals, entry.after == Mode::GameCenter ? 1 : 0);
        EXPECT_FALSE(handler.Enabled());
        // Lets the login just started finish before the next case changes the preference and the
        // stored id.
        ASSERT_TRUE(Settle());
    }
    GameCenterManager& late = World().CreateObject("Late").AddComponent<GameCenterManager>();
    // A handler told to ignore its callback must leave everything alone: it stays enabled and the
    // id `G:8` is not stored.
    late.IgnoreCallback = true;
    late.ProcessAuthentication(true, "G:8");
    EXPECT_TRUE(late.Enabled());
    EXPECT_NE(Preferences().Prefs.Settings.GameCenterId, std::optional<std::string>("G:8"));
}

}  // namespace

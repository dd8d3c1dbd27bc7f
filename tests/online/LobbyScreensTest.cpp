// The multiplayer menu and the lobby over a real room service on loopback, driven by taps.

#include <gtest/gtest.h>

#include <string>

#include "LobbyScreensFixture.h"
#include "online/LobbyElementHandler.h"
#include "online/MultiPlayerLobbyUI.h"
#include "online/MultiplayerMenuUI.h"
#include "online/PhotonManager.h"
#include "online/PlayerAPI.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Text.h"
#include "ui/race/RaceOptionsUI.h"
#include "ui/race/SetupScreensFixture.h"
#include "ui/shell/TopBarUI.h"

namespace {

using LobbyScreens = LobbyScreensFixture;

// The test never connects, so both screens must show a dash for a count they don't know.
TEST_F(LobbyScreens, WhileNotInTheLobbyBothScreensShowNoCountsAndTheLobbySaysItIsConnecting) {
    OpenOnline(Screen::MultiplayerMenu);
    const std::string none = "- ONLINE PLAYERS  /  - RACES IN PROGRESS";
    EXPECT_EQ(Menu().CurrentLobbyStatsText->GetText(), none);
    Ui().ShowUI(Screen::MultiPlayerLobby);
    Frame();
    EXPECT_EQ(StatsLine(), none);
    // Only the start of the text is compared; what follows the word is left open.
    EXPECT_EQ(Lobby().LobbyStatusText->GetText().rfind("Connecting", 0), 0u) << Lobby().LobbyStatusText->GetText();
    EXPECT_FALSE(Lobby().JoinRandomGameButton->Owner().ActiveSelf());
    EXPECT_FALSE(Lobby().CreateRaceShortcutButton->Owner().ActiveSelf());
    EXPECT_FALSE(Lobby().LobbyElementsScrollView->Owner().ActiveSelf());
}

// A dash stands for no races and keeps the plural, while a count of 1 takes the singular.
TEST_F(LobbyScreens, TheSummaryLineCountsPlayersAndRacesInTheSingularAndPlural) {
    ConnectToLobby();
    OpenOnline(Screen::MultiplayerMenu);
    // One player and no race: the menu's line, refreshed once a second.
    ASSERT_TRUE(FramesUntil([&] { return Rooms().PlayersOnline() == 1; }));
    // The count is known to the room manager before the menu's text changes, so enough frames have
    // to pass for the next refresh.
    Frames(60);
    EXPECT_EQ(Menu().CurrentLobbyStatsText->GetText(), "1 ONLINE PLAYER  /  - RACES IN PROGRESS");
    // Pressed directly rather than tapped, because the top bar covers this menu while the game
    // counts as offline.
    Press(*Menu().JoinGameButton);
    ASSERT_EQ(Ui().CurrentUIScreen(), Screen::MultiPlayerLobby);
    EXPECT_EQ(StatsLine(), "1 ONLINE PLAYER  /  - RACES IN PROGRESS");
    EXPECT_EQ(Lobby().LobbyStatusText->GetText(), "No races available right now.");
    EXPECT_TRUE(Lobby().CreateRaceShortcutButton->Owner().ActiveSelf());
    EXPECT_FALSE(Lobby().JoinRandomGameButton->Owner().ActiveSelf());

    Host("host1", 1, "");
    ASSERT_TRUE(ListsRaces(1));
    // The host is a player too, so one race makes two players online. The line is waited for on
    // its own, since a listed race doesn't prove that the player count has caught up.
    ASSERT_TRUE(FramesUntil([&] { return StatsLine() == "2 ONLINE PLAYERS  /  1 RACE IN PROGRESS"; })) << StatsLine();
    EXPECT_EQ(Lobby().LobbyStatusText->GetText(), "");
    EXPECT_FALSE(Lobby().CreateRaceShortcutButton->Owner().ActiveSelf());
    Host("host2", 2, "");
    ASSERT_TRUE(FramesUntil([&] { return StatsLine() == "3 ONLINE PLAYERS  /  2 RACES IN PROGRESS"; })) << StatsLine();
}

// Five races cover the kinds of row: named, unnamed, full, under way and private. The race under
// way also has a single seat, taken by its host, so it shows that "in progress" is reported before
// "full".
TEST_F(LobbyScreens, RowsShowEachRaceAndOnlyAJoinableOneCanBeJoined) {
    ConnectToLobby();
    Host("named", 1, "Dusk <b>Cup</b>");
    Host("plain", 2, "");
    Host("full", 3, "Full House", "", 1);
    StartRace(Host("racing", 4, "", "", 1));
    Host("locked", 5, "Friends", "9931");
    OpenOnline(Screen::MultiPlayerLobby);
    ASSERT_TRUE(ListsRaces(5));

    struct Expected {
        std::string name;
        // True where the label has to show its text as typed. A typed name can hold tags, as the
        // first race does, while the label for an unnamed race needs its own colour tag to work.
        bool literal;
        std::string players;
        bool joinable;
        bool padlock;
    };
    const Expected expected[] = {
        {"1 : Dusk <b>Cup</b>", true, std::string("<color=") + LIME + ">2 / 15</color> PLAYERS", true, false},
        {std::string("<color=") + LIME + ">RACE 2</color>", false, std::string("<color=") + LIME + ">1 / 15</color> PLAYERS", true, false},
        {"3 : Full House", true, "RACE FULL", false, false},
        {std::string("<color=") + LIME + ">RACE 4</color>", false, "RACE IN PROGRESS", false, false},
        {"5 : Friends", true, std::string("<color=") + LIME + ">1 / 15</color> PLAYERS", true, true},
    };
    // The named race's host counts itself and the player who looked in first.
    rooms.AddPeerInRoom("guest", "VXM,MidgetCar,1");
    // The guest's arrival reaches the lobby later than the race itself, so the row reads 1 / 15
    // until the list is updated.
    ASSERT_TRUE(FramesUntil([&] { return Row(0).NumberOfPlayersText->GetText() == expected[0].players; }));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        LobbyElementHandler& row = Row(i);
        EXPECT_EQ(row.ServerNameText->GetText(), expected[i].name);
        EXPECT_EQ(row.ServerNameText->Literal(), expected[i].literal) << "a typed race name is never read as markup";
        EXPECT_EQ(row.NumberOfPlayersText->GetText(), expected[i].players);
        // The 15 comes from the lap count in the race's listed properties, not from its 15 seats:
        // the full race with one seat shows 15 laps as well.
        EXPECT_EQ(row.LapCounterText->GetText(), std::string("<color=") + LIME + ">15</color> LAPS");
        EXPECT_EQ(row.JoinRoomButton->Interactable(), expected[i].joinable);
        EXPECT_EQ(row.PadlockImage->Owner().ActiveSelf(), expected[i].padlock);
        EXPECT_TRUE(row.TrackImage->GetSprite().texture);
        EXPECT_TRUE(row.CarImage->GetSprite().texture);
    }
    // The host lists a fixed marker in place of its password, which is enough to show the padlock.
    EXPECT_NE(Row(4).RaceRoom->Password, "9931") << "the lobby never hears a password";
    EXPECT_TRUE(Lobby().JoinRandomGameButton->Interactable());
}

// Each of the three races is ruled out for a different reason: a password, no free seat, or a race
// already started. The button may light up only when a fourth race passes all three checks.
TEST_F(LobbyScreens, JoinRandomChoosesOnlyAPublicRaceWithRoomThatWaits) {
    ConnectToLobby();
    Host("locked", 1, "", "1234");
    Host("full", 2, "", "", 1);
    LoopbackRooms::Peer& racing = Host("racing", 3, "");
    StartRace(racing);
    OpenOnline(Screen::MultiPlayerLobby);
    ASSERT_TRUE(ListsRaces(3));
    // The race can be listed before its change of state arrives, so three rows alone don't prove
    // that the lobby knows it has started.
    ASSERT_TRUE(FramesUntil([&] { return Row(2).NumberOfPlayersText->GetText() == "RACE IN PROGRESS"; }));
    EXPECT_FALSE(Lobby().JoinRandomGameButton->Interactable());
    // A press anyway finds no race to join, the full one waiting included.
    Lobby().OnJoinRandomGameButtonClicked();
    // A few frames give a wrongly started join the chance to show before the checks.
    Frames(5);
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::MultiPlayerLobby);
    EXPECT_FALSE(Rooms().InRoom());

    // With one public race that has room, join random can only take that one.
    Host("open", 4, "Open");
    ASSERT_TRUE(ListsRaces(4));
    ASSERT_TRUE(Lobby().JoinRandomGameButton->Interactable());
    // The content takes no taps until its third refresh. Showing the screen made the first, so two
    // more are enough; the other tests that tap in the lobby wait for the same reason.
    Refreshes(2);
    Tap(Lobby().JoinRandomGameButton->Owner());
    ASSERT_TRUE(FramesUntil([&] { return Rooms().InRoom(); }));
    // The name is built from track, car and race number, so the 4 at the end identifies the one
    // public race.
    EXPECT_EQ(Rooms().Client().Room()->name, "VXM,MidgetCar,4");
    EXPECT_EQ(CountEvents("ClickedJoinRandomRace"), 1);
}

// Covers two rules of the list: taps are held back for the first two refreshes after showing, and
// rows are hidden rather than removed when races go.
TEST_F(LobbyScreens, TheContentWakesAtTheThirdRefreshAndAShrunkListKeepsItsHiddenRows) {
    ConnectToLobby();
    std::vector<LoopbackRooms::Peer*> hosts;
    for (int i = 1; i <= 5; ++i) hosts.push_back(&Host("host" + std::to_string(i), i, "Race " + std::to_string(i)));
    OpenOnline(Screen::MultiPlayerLobby);
    const platform::CanvasGroup& content = *Lobby().ContentGroup;
    // Checked before waiting for the races to be listed, because that wait runs frames and could
    // move the count on.
    EXPECT_EQ(Lobby().LobbyRefreshCount(), 1) << "showing refreshes at once";
    EXPECT_FLOAT_EQ(content.Alpha(), 0.5f);
    EXPECT_FALSE(content.Interactable());
    Refreshes(1);
    EXPECT_FALSE(content.Interactable());
    Refreshes(1);
    EXPECT_EQ(Lobby().LobbyRefreshCount(), 3);
    EXPECT_TRUE(content.Interactable());
    EXPECT_FLOAT_EQ(content.Alpha(), 1.f);

    ASSERT_TRUE(ListsRaces(5));
    // Hosts 3 to 5 leave and their races go with them, so the first two rows stay in use and the
    // last three are hidden.
    for (int i = 2; i < 5; ++i) hosts[static_cast<std::size_t>(i)]->client.LeaveRoom();
    ASSERT_TRUE(ListsRaces(2));
    ASSERT_EQ(Lobby().LobbyElements.size(), 5u) << "the pool only grows";
    // Row indexes start at 0 and race numbers at 1, so the row at index 2 has to keep "Race 3".
    // Code that walks the pool must check whether a row is active, since a hidden one still points
    // to a race.
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_FALSE(Row(i).Owner().ActiveSelf());
        ASSERT_TRUE(Row(i).RaceRoom);
        EXPECT_EQ(Row(i).RaceRoom->Name, "Race " + std::to_string(i + 1)) << "a hidden row keeps the race it showed";
    }
    // Showing again starts dimmed and counting afresh.
    Ui().ShowUI(Screen::MultiplayerMenu);
    Ui().ShowUI(Screen::MultiPlayerLobby);
    // Counting restarts at 1 on each showing, so the content that was awake before the screen was
    // left is held back again.
    EXPECT_EQ(Lobby().LobbyRefreshCount(), 1);
    EXPECT_FALSE(content.Interactable());
}

TEST_F(LobbyScreens, APublicRowJoinsAtOnce) {
    ConnectToLobby();
    Host("host", 1, "Open");
    OpenOnline(Screen::MultiPlayerLobby);
    ASSERT_TRUE(ListsRaces(1));
    Refreshes(2);
    Tap(Row(0).JoinRoomButton->Owner());
    ASSERT_TRUE(FramesUntil([&] { return Rooms().InRoom(); }));
    // No separate wait here: by the time the game is in the room, the waiting room's screen must
    // already be showing.
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::MultiPlayerWaitingRoom);
    EXPECT_EQ(CountEvents("AttemptJoinMPRace"), 1);
}

// Follows one private race through a refused password and an accepted one without closing the
// popup in between, so a refusal must leave the lobby able to try again.
TEST_F(LobbyScreens, APrivateRaceAsksForItsPasswordWhichTheServiceChecks) {
    ConnectToLobby();
    Host("host", 1, "Friends", "abcD");
    OpenOnline(Screen::MultiPlayerLobby);
    ASSERT_TRUE(ListsRaces(1));
    Refreshes(2);
    TopBarUI& bar = *Ui().TopBarUIInstance;
    Tap(Row(0).JoinRoomButton->Owner());
    ASSERT_TRUE(Lobby().PasswordPopupBg->ActiveSelf());
    EXPECT_EQ(Lobby().PasswordMessageText->GetText(), "Please enter the password to join this race.");
    // Home and back are locked while the popup is open, so the player can leave it only through
    // its own buttons.
    EXPECT_FALSE(bar.HomeButton->Interactable());
    EXPECT_FALSE(bar.BackButton->Interactable());

    // The wrong case is a wrong password: the line says so and the popup stays for another try.
    Type(*Lobby().PasswordField, "abcd");
    Tap(Lobby().ConfirmPasswordButton->Owner());
    // Waits for any text other than the prompt, so an unexpected message fails the exact
    // comparison below at once instead of running out the time.
    ASSERT_TRUE(FramesUntil([&] { return Lobby().PasswordMessageText->GetText() != "Please enter the password to join this race."; }));
    EXPECT_EQ(Lobby().PasswordMessageText->GetText(), "The password entered is incorrect. Please try again.");
    EXPECT_TRUE(Lobby().PasswordPopupBg->ActiveSelf());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::MultiPlayerLobby);
    EXPECT_FALSE(Rooms().InRoom());
    EXPECT_EQ(Lobby().PasswordField->GetText(), "abcd") << "what was typed stays";

    // Surrounding spaces are not part of it.
    Type(*Lobby().PasswordField, "  abcD ");
    // The field was emptied before typing, so it holds "  abcD " without the earlier try. Only the
    // spaces at the ends may be dropped; the capital D still counts.
    Tap(Lobby().ConfirmPasswordButton->Owner());
    ASSERT_TRUE(FramesUntil([&] { return Rooms().InRoom(); }));
    // The screen gets a wait of its own, as it may change some frames after the room is entered.
    EXPECT_TRUE(FramesUntil([&] { return Ui().CurrentUIScreen() == Screen::MultiPlayerWaitingRoom; }));
}

// The right password is typed each time, so a button that confirmed by mistake would really join
// the race.
TEST_F(LobbyScreens, ClosingOrCancellingThePopupLeavesTheRaceAlone) {
    ConnectToLobby();
    Host("host", 1, "", "4711");
    OpenOnline(Screen::MultiPlayerLobby);
    ASSERT_TRUE(ListsRaces(1));
    Refreshes(2);
    // Both ways out run against the same row, so the second round also shows that the first left
    // the lobby able to open the popup again.
    for (platform::Button* button : {Lobby().CancelButton.Get(), Lobby().ClosePasswordPopupButton.Get()}) {
        Tap(Row(0).JoinRoomButton->Owner());
        ASSERT_TRUE(Lobby().SelectedRaceRoom());
        Type(*Lobby().PasswordField, "4711");
        Tap(button->Owner());
        EXPECT_FALSE(Lobby().PasswordPopupBg->ActiveSelf());
        // The chosen race has to be forgotten with the popup, or a later confirmation could still
        // refer to it.
        EXPECT_FALSE(Lobby().SelectedRaceRoom());
        EXPECT_TRUE(Ui().TopBarUIInstance->HomeButton->Interactable());
    }
    // Joining takes several frames, so an attempt sent by mistake would only show after a while.
    Frames(20);
    EXPECT_FALSE(Rooms().InRoom());
}

TEST_F(LobbyScreens, TheMenuLeadsToTheLobbyAndTheRaceSetupAndAnEmptyLobbyOffersToCreate) {
    ConnectToLobby();
    OpenOnline(Screen::MultiplayerMenu);
    Press(*Menu().CreateNewGameButton);
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::RaceSetup);
    Ui().ShowUI(Screen::MultiplayerMenu);
    Press(*Menu().JoinGameButton);
    ASSERT_EQ(Ui().CurrentUIScreen(), Screen::MultiPlayerLobby);
    Refreshes(2);
    // Active in the hierarchy means that its parents are on as well, which the real tap below
    // depends on.
    ASSERT_TRUE(Lobby().CreateRaceShortcutButton->Owner().ActiveInHierarchy());
    Tap(Lobby().CreateRaceShortcutButton->Owner());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::RaceSetup);
}

// The race differs from the guest's own settings in both name and privacy, so a label filled from
// the wrong source is noticed.
TEST_F(LobbyScreens, AGuestsPauseScreenNamesTheRaceItIsInNotItsOwn) {
    ConnectToLobby();
    Host("host", 1, "<b>Friends</b> Cup", "2468");
    OpenOnline(Screen::MultiPlayerLobby);
    ASSERT_TRUE(ListsRaces(1));
    Refreshes(2);
    Tap(Row(0).JoinRoomButton->Owner());
    Type(*Lobby().PasswordField, "2468");
    Tap(Lobby().ConfirmPasswordButton->Owner());
    ASSERT_TRUE(FramesUntil([&] { return Rooms().InRoom(); }));

    // The guest's own switch is off and its own default name differs: the pause screen says
    // what the race it races in is.
    World().CreateObject("PlayerCar").AddComponent<PlayerAPI>();
    // With the player's car in the world, the options screen acts as the pause screen of the race
    // under way.
    Ui().ShowUI(Screen::RaceOptionsScreen);
    Frame();
    RaceOptionsUI& options = *Ui().RaceOptionsUIInstance;
    // The guest's own switch would give "No", so the "Yes" below has to come from the joined room.
    ASSERT_FALSE(options.IsPrivateToggleTicked());
    EXPECT_EQ(options.RaceNameLabelText->GetText(), "<b>Friends</b> Cup");
    // The host typed the tags in the name, so they must appear as plain characters on the guest's
    // screen too.
    EXPECT_TRUE(options.RaceNameLabelText->Literal());
    EXPECT_EQ(options.PrivateRaceLabelText->GetText(), "Private Race: <color=#e9a70c>Yes</color>");
}

}  // namespace

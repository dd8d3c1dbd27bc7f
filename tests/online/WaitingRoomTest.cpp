// The waiting room over a real room service on loopback: the game's room manager for the
// local player, bare room clients for the others.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/render/RenderTestSupport.h"
#include "../ui/race/ScreenPictures.h"
#include "LoopbackRooms.h"
#include "core/GameFlowFixture.h"
#include "core/PlayerPreferencesManager.h"
#include "online/MultiPlayerWaitingRoomUI.h"
#include "online/PhotonManager.h"
#include "online/VOQRaceRoom.h"
#include "online/WaitingRoomElementHandler.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;

// Drives the waiting room screen from both ends: the game's own room manager joins a loopback
// service as the local player, while bare clients play the others. What a test does to a peer
// reaches the screen only through the service and later frames, so checks on its effects come
// after Await() or Refresh().
class WaitingRoom : public GameFlowFixture {
protected:
    // Serves as the nick name and as the id used to connect. The second test spells it out in the
    // default race name it expects, "7 : Ronja's Race", so the two must change together.
    static constexpr const char* PLAYER = "Ronja";

    // Every test starts on the multiplayer menu with the link already up. The connection is
    // checked with EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow; after a failed connection the test body therefore still runs.
    WaitingRoom() {
        Boot();
        PlayerPreferencesManager::Instance()->SetPlayerName(PLAYER);
        EXPECT_TRUE(rooms.Connect(Rooms(), PLAYER));
        Ui().ShowUI(Screen::HomeScreen);
        Ui().ShowUI(Screen::MultiplayerMenu);
    }
    // The body of a destructor runs before the members are destroyed, so the world quits while the
    // service in `rooms` still exists for the game's manager to talk to.
    ~WaitingRoom() override { World().Quit(); }

    /// Frames of the game, with every client serviced, until `done` holds.
    bool Await(const std::function<bool()>& done) {
        // The frame runs inside the condition, so each check sees the game one frame further on
        // than the last. The result is Settle()'s: a condition that never comes true has to be
        // caught by the caller with ASSERT_TRUE or EXPECT_TRUE.
        return rooms.Settle([&] {
            Run(FRAME, FRAME);
            return done();
        });
    }
    /// A second of game time, so that the screen refreshes once.
    void Refresh() {
        // The end is measured in game time, not in a number of frames, and the added frame carries
        // the wait past the refresh interval instead of just up to it. The result of the wait is
        // dropped, so running out of time shows only in the expectations that follow.
        const float end = World().GetTime().time + MultiPlayerWaitingRoomUI::TIME_TO_WAIT_BETWEEN_WAITING_ROOM_REFRESH + FRAME;
        Await([&] { return World().GetTime().time >= end; });
    }

    // These accessors dereference what they find without a check, so they may be used only after
    // Boot(), which the constructor calls first.
    UIManager& Ui() { return *UIManager::Instance(); }
    PhotonManager& Rooms() { return *PhotonManager::Instance(); }
    MultiPlayerWaitingRoomUI& Room() { return *Ui().MultiPlayerWaitingRoomUIInstance; }
    TopBarUI& Bar() { return *Ui().TopBarUIInstance; }
    platform::Button& Start() { return *Room().StartRaceButton; }
    // Shown and clickable are separate states: a host alone in the room sees the button but cannot
    // press it. Tests check IsInteractable() for the second.
    bool StartShown() { return Start().Owner().ActiveSelf(); }

    /// The rows shown, top to bottom.
    std::vector<WaitingRoomElementHandler*> Rows() {
        // The list is read afresh from the screen at each call, in child order, passing over empty
        // slots, inactive children and children without a row handler. Call it again after a
        // change in the room instead of keeping its pointers.
        std::vector<WaitingRoomElementHandler*> shown;
        for (platform::SceneObject* child : Room().ScrollViewContentParent->Children())
            if (child && child->ActiveSelf())
                if (auto* row = child->GetComponent<WaitingRoomElementHandler>()) shown.push_back(row);
        return shown;
    }
    // Names are compared as raw text, tags included, so a guest called <b>Kai</b> is found under
    // exactly that string. With two equal names the upper row wins; null means that no shown row
    // has the name.
    WaitingRoomElementHandler* RowOf(const std::string& name) {
        for (WaitingRoomElementHandler* row : Rows())
            if (row->NameText->GetText() == name) return row;
        return nullptr;
    }
    /// The mark in `colour`, its caption dimmed or lit with it.
    static bool Lit(const platform::Image& image, const platform::Color& colour) {
        // The image must match the whole colour, but its caption only the alpha, since the caption
        // may have a hue of its own. A mark without a caption counts as not lit.
        const platform::SceneObject* caption = image.Owner().FindChild("Caption");
        return image.GetColor() == colour && caption && caption->GetComponent<platform::Text>()->GetColor().a == colour.a;
    }

    // The service that the clients talk to, not to be confused with Rooms(), the game's manager on
    // the other side of the link.
    LoopbackRooms rooms;
};

// Follows one room through its whole life on the host's side: opening, alone, joined by a guest,
// both ready, full, and left with the back button. Each stage builds on the one before, so the
// order of the steps matters.
TEST_F(WaitingRoom, TheHostWaitsForTheRoomThenStartsOnlyOnceASecondPlayerIsIn) {
    // The screen shows before the room is asked for, as the race setup shows it.
    Ui().ShowUI(Screen::MultiPlayerWaitingRoom);
    MultiPlayerWaitingRoomUI& room = Room();
    EXPECT_TRUE(room.PleaseWaitGo->ActiveSelf());
    EXPECT_FALSE(room.WaitingRoomGo->ActiveSelf());
    EXPECT_FALSE(Bar().BackButton->IsInteractable()) << "no way out while the room is being made";
    const platform::IVec2 size{1280, 720};
    std::string noGl;
    platform::testing::SharedGlWindow(noGl);  // pictures only where the machine can draw
    screen_pictures::SetScreen(World(), size);
    Run(FRAME, FRAME);
    platform::SceneObject& root = room.MainBackgroundButton->Owner();
    screen_pictures::ExpectReadableAndSave(World(), size, root, root, "waiting room, joining", "WaitingRoomJoining");
    // The spinner turns while the room opens.
    platform::SceneObject* spinner = room.PleaseWaitGo->FindDescendant("Spinner");
    ASSERT_NE(spinner, nullptr);
    // Held as a value, so it still has the old rotation after the next frame has turned the
    // spinner.
    const platform::Quat before = spinner->GetTransform().LocalRotation();
    Run(FRAME, FRAME);
    EXPECT_GT(platform::math::Angle(before, spinner->GetTransform().LocalRotation()), 1.f);
    EXPECT_TRUE(room.PleaseWaitGo->ActiveSelf()) << "no room asked for yet";

    // The last two numbers come back on the screen below, as "7 LAPS" and as the 4 in "1 / 4
    // PLAYERS".
    Rooms().CreateRoom("", "", GameConstants::Tracks::VXM, GameConstants::CarTypes::MidgetCar, GameConstants::DayNight::Night, 7, 4);

    ASSERT_TRUE(Await([&] { return room.HasJoinedRaceRoom(); }));
    EXPECT_FALSE(room.PleaseWaitGo->ActiveSelf());
    EXPECT_TRUE(room.WaitingRoomGo->ActiveSelf());
    EXPECT_TRUE(Bar().BackButton->IsInteractable());
    EXPECT_TRUE(StartShown());
    EXPECT_EQ(room.StartRaceButtonText->GetText(), "START RACE");
    EXPECT_FALSE(Start().IsInteractable()) << "alone in the room";
    EXPECT_EQ(room.ServerNameText->GetText(), "<color=#A6F007FF>RACE 1</color>");
    // The game built this title itself and its colour tag must take effect, so the text is not
    // literal. A name typed by a player is, as the guest's row and the other test check.
    EXPECT_FALSE(room.ServerNameText->Literal());
    EXPECT_EQ(room.LapsText->GetText(), "<color=#A6F007FF>7</color> LAPS");
    EXPECT_EQ(room.NumberOfPlayersText->GetText(), "<color=#A6F007FF>1 / 4</color> PLAYERS");
    EXPECT_TRUE(Lit(*room.PadlockImage, room.IconDisabledColour));
    ASSERT_EQ(Rows().size(), 1u);
    WaitingRoomElementHandler& own = *Rows()[0];
    EXPECT_EQ(own.NameText->GetText(), PLAYER);
    EXPECT_TRUE(own.HostText->Owner().ActiveSelf());
    EXPECT_TRUE(own.ReadyCheckButton->IsInteractable());
    // A search with rfind from position 0 can only match at the very start, so this asks whether
    // the caption begins with the prompt, whatever follows it.
    EXPECT_EQ(own.ReadyCheckText->GetText().rfind(WaitingRoomElementHandler::PRESS_WHEN_READY_TEXT, 0), 0u);

    // A second player, whose nick name looks like markup.
    const std::string roomId = Rooms().CurrentRaceRoom().ID;
    LoopbackRooms::Peer& kai = rooms.AddPeerInRoom("<b>Kai</b>", roomId);
    // RC is the ready flag, and the 57 is what the guest's rank text must show.
    kai.client.SetLocalProperties({{"RC", false}, {"MPXP", std::int32_t{57}}});
    ASSERT_TRUE(Await([&] { return Rows().size() == 2u; }));
    // Two rows on the screen say nothing yet about their contents, so a refresh interval passes
    // before the details and the start button are read.
    Refresh();
    EXPECT_TRUE(Start().IsInteractable());
    EXPECT_EQ(Rows()[0]->NameText->GetText(), PLAYER) << "the local player's row comes first";
    WaitingRoomElementHandler* guest = RowOf("<b>Kai</b>");
    ASSERT_NE(guest, nullptr);
    EXPECT_TRUE(guest->NameText->Literal());
    EXPECT_EQ(guest->PlayerRankText->GetText(), "57");
    EXPECT_FALSE(guest->HostText->Owner().ActiveSelf());
    EXPECT_FALSE(guest->ReadyCheckButton->IsInteractable()) << "only one's own row has a ready button";
    EXPECT_EQ(guest->ReadyCheckText->GetText().rfind(WaitingRoomElementHandler::WAITING_READY_TEXT, 0), 0u);
    EXPECT_TRUE(Lit(*room.RankedRaceImage, room.IconDisabledColour));

    // Both ready: the guest by its property, the host by its button, which the guest sees.
    kai.client.SetLocalProperties({{"RC", true}});
    Rows()[0]->ReadyCheckButton->onClick.Raise();
    // No frame has run since the click, so the button must lock at once, without waiting for the
    // service to answer.
    EXPECT_FALSE(Rows()[0]->ReadyCheckButton->IsInteractable());
    // Looks at Kai's own copy of the room, which proves that the flag went through the service and
    // not just into the local screen. It is false while Kai has no room, the host is not in it, or
    // the flag has no value.
    const auto hostReadyForKai = [&] {
        const platform::RoomPlayer* host = kai.client.Room() ? kai.client.Room()->Find(Rooms().LocalActorNumber()) : nullptr;
        return host && PhotonManager::BoolProperty(host->properties, "RC").value_or(false);
    };
    ASSERT_TRUE(Await(hostReadyForKai));
    Refresh();
    EXPECT_TRUE(RowOf("<b>Kai</b>")->ReadyStateCheckMarkImage->Owner().ActiveSelf());
    EXPECT_EQ(RowOf("<b>Kai</b>")->ReadyCheckText->GetText(), "");

    // A full room of four counts for rank points.
    rooms.AddPeerInRoom("Ola", roomId);
    rooms.AddPeerInRoom("Mia", roomId);
    ASSERT_TRUE(Await([&] { return Rows().size() == 4u; }));
    Refresh();
    // At 4 of 4 the count gives way to a notice, and the ranked mark that was dim with two players
    // lights up.
    EXPECT_EQ(room.NumberOfPlayersText->GetText(), "RACE FULL");
    EXPECT_TRUE(Lit(*room.RankedRaceImage, room.IconEnabledColour));
    screen_pictures::ExpectReadableAndSave(World(), size, root, root, "waiting room", "WaitingRoom");

    // Back leaves the room.
    Bar().OnBackButtonClicked();
    // Leaving goes through the service, so the manager is still in the room for a while after the
    // click.
    EXPECT_TRUE(Await([&] { return !Rooms().InRoom(); }));
    EXPECT_EQ(CountEvents("LeftLobbyWaitingRoom"), 1);
}

// Swaps the roles: a bare client hosts, and the local player joins from the room list, waits as a
// guest, then becomes host when the first one leaves.
TEST_F(WaitingRoom, AGuestSeesTheStartOnceReadyAndTheRaceNameAsTheHostTypedIt) {
    LoopbackRooms::Peer& host = rooms.AddPeer("Ola");
    host.client.SetLocalProperties({{"RC", false}});
    // The 7 that ends this id is the number the title must begin with; the 5 stored under L must
    // not appear there.
    host.client.CreateRoom("VXM,MidgetCar,7", "", 15,
                           {{"S", std::int32_t{1}},
                            {"N", std::string("<color=red>Fast</color>")},
                            {"T", static_cast<std::int32_t>(GameConstants::Tracks::VXM)},
                            {"C", static_cast<std::int32_t>(GameConstants::CarTypes::MidgetCar)},
                            {"DT", static_cast<std::int32_t>(GameConstants::DayNight::Day)},
                            {"P", std::string()},
                            {"L", std::int32_t{5}}},
                           {"S", "N", "T", "DT", "C", "P", "L"});
    // Only the clients and the service have work here, so Settle() is enough. The room list
    // awaited next belongs to the game and needs frames as well.
    ASSERT_TRUE(rooms.Settle([&] { return host.client.InRoom(); }));
    ASSERT_TRUE(Await([&] { return Rooms().RoomsCount() == 1; }));
    Rooms().JoinRoom(Rooms().GetRooms().front());
    ASSERT_TRUE(Await([&] { return Room().HasJoinedRaceRoom(); }));
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::MultiPlayerWaitingRoom);
    // The name comes from another player, so its colour tag has to appear as typed and not
    // recolour the title.
    EXPECT_TRUE(Room().ServerNameText->Literal());
    EXPECT_EQ(Room().ServerNameText->GetText(), "7 : <color=red>Fast</color>");
    EXPECT_FALSE(StartShown()) << "not ready yet";
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[0]->NameText->GetText(), PLAYER);
    EXPECT_TRUE(RowOf("Ola")->HostText->Owner().ActiveSelf());

    Rows()[0]->ReadyCheckButton->onClick.Raise();
    Refresh();
    EXPECT_TRUE(StartShown());
    // A ready guest gets the button as a notice only: it is shown, but cannot be pressed, since
    // starting is up to the host.
    EXPECT_EQ(Room().StartRaceButtonText->GetText(), "Waiting for race host...");
    EXPECT_FALSE(Start().IsInteractable());

    // The host leaves: this player hosts now, and the room takes its default race name.
    host.client.LeaveRoom();
    // Waits on the title because it changes last in the chain: the service must report the
    // departure, the local player must become host, and the screen must then rename the race.
    ASSERT_TRUE(Await([&] { return Room().ServerNameText->GetText() == "7 : Ronja's Race"; })) << Room().ServerNameText->GetText();
    Refresh();
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_TRUE(Rows()[0]->HostText->Owner().ActiveSelf());
    EXPECT_EQ(Room().StartRaceButtonText->GetText(), "START RACE");

    // Back on another screen is not this screen's close.
    Ui().ShowUI(Screen::MultiplayerMenu);
    Bar().OnBackButtonClicked();
    // Gives a wrongly recorded event time to turn up; checked straight after the click, a count of
    // zero would prove less.
    Refresh();
    EXPECT_EQ(CountEvents("LeftLobbyWaitingRoom"), 0);
}

}  // namespace

/*
 * Drives the loading screen from its first frame to the start of a race, offline by time alone and
 * online through stages that the players wait on together. Each client publishes its stage as the
 * room property "LR", and the local screen moves on to activating the track, making the cars and
 * starting the race as the stages of its rows allow. The tests set the other player's stage by
 * hand, run frames, and then read the local stage, the rows, the active scene and the calls that
 * reached the other client. Frames and network are separate here: waiting on something that passes
 * through the room service needs Settle, Flush or RunOnline, not frames alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../online/LoopbackRooms.h"
#include "../race/RaceScreensFixture.h"
#include "online/PhotonManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Text.h"
#include "ui/shell/LoadingScreenElementHandler.h"
#include "ui/shell/LoadingScreenUI.h"

namespace {

using LoadingState = LoadingScreenUI::MultiplayerLoadingState;
// The tags in the name let a test check that it is shown as plain text.
constexpr const char* OTHER = "<b>Kai</b>";

/// The game's loading screen over a real room service: the local player and one other,
/// a bare room client whose stages the test writes.
class RaceLoadingScreen : public RaceScreensFixture {
protected:
    LoadingScreenUI& Loading() { return *Ui().LoadingScreenUIInstance; }
    PhotonManager& Rooms() { return *PhotonManager::Instance(); }

    /// An online race in a room of the local player and one other, the local one master
    /// when asked; both start at `Connecting`.
    void LaunchOnline(bool master, const std::string& otherName = OTHER) {
        // Whoever creates the room is its master, so the two branches differ in who creates and
        // who joins. In both, the first client must be in the room before the second one enters.
        ASSERT_TRUE(service.Connect(Rooms(), PLAYER));
        if (master) {
            Rooms().CreateRoom("Race", "", Tracks::VXM, GameConstants::CarTypes::WingedCar, GameConstants::DayNight::Day, 3, 15);
            // The room's ID is read on the next line, so the local client has to be inside the
            // room by then.
            ASSERT_TRUE(service.Settle([&] { return Rooms().InRoom(); }));
            other = &service.AddPeerInRoom(otherName, Rooms().CurrentRaceRoom().ID);
        } else {
            other = &service.AddPeer(otherName);
            // The bare client has no PhotonManager to build the room's properties, so they are
            // written out here.
            other->client.CreateRoom("VXM,WingedCar,1", "", 15,
                                     {{"S", 1},
                                      {"N", std::string("Race")},
                                      {"T", static_cast<std::int32_t>(Tracks::VXM)},
                                      {"C", 0},
                                      {"DT", 0},
                                      {"L", 3},
                                      {"P", std::string()}},
                                     {"S", "N", "T", "DT", "C", "P", "L"});
            ASSERT_TRUE(service.Settle([&] { return other->client.InRoom(); }));
            // Only the ID is filled in, and it must equal the name the other player gave the room
            // above.
            VOQRaceRoom room;
            room.ID = "VXM,WingedCar,1";
            Rooms().JoinRoom(room);
            ASSERT_TRUE(service.Settle([&] { return Rooms().InRoom(); }));
        }
        // Without this the other player would have no stage at all, and StageOf would give -1
        // instead of 0.
        other->client.SetLocalProperties({{"LR", 0}});
        ASSERT_TRUE(service.Settle([&] { return StageOf(other->Actor()) == 0 && Rooms().PlayerList().size() == 2; }));
        ASSERT_EQ(Rooms().IsMasterClient(), master);
        // The mode is set before the race flow starts, and the one frame after it lets the screen
        // come up before a test looks at it.
        preferences.SetRaceMode(RaceType::MultiPlayer);
        Rooms().StartRaceFlow({Rooms().LocalActorNumber(), other->Actor()});
        Run(FRAME);
    }
    // Gives -1 both for a player who is not in the room and for one who has published no stage, so
    // neither can be mistaken for `Connecting`, which is 0.
    int StageOf(std::int32_t actor) {
        for (const auto& player : Rooms().PlayerList())
            if (player.actor == actor) return PhotonManager::IntProperty(player.properties, "LR").value_or(-1);
        return -1;
    }
    /// The other player reaches `state`, and the local client has heard of it.
    void SetOtherStage(LoadingState state) {
        other->client.SetLocalProperties({{"LR", static_cast<std::int32_t>(state)}});
        // The wait is on the local client's view of the room, so the frames a test runs next
        // already work with the new stage.
        ASSERT_TRUE(service.Settle([&] { return StageOf(other->Actor()) == static_cast<int>(state); }));
    }
    /// Everything the local client sent so far has reached the other player.
    void Flush() {
        // The property is sent after the calls a test wants to count, so once the other client
        // sees it, those calls have arrived too. The number grows each time: a second Flush waits
        // for 2 and is not satisfied by the 1 left from the first.
        ++flushes;
        Rooms().SetLocalPlayerProperties({{"flush", flushes}});
        ASSERT_TRUE(service.Settle([&] {
            // The other client may have no room, and the local player may not be in its list yet.
            // Both count as not arrived.
            const platform::RoomPlayer* local = other->client.Room() ? other->client.Room()->Find(Rooms().LocalActorNumber()) : nullptr;
            return local && PhotonManager::IntProperty(local->properties, "flush") == flushes;
        }));
    }
    /// Runs the game until `done` holds, the service answering between frames as if at once.
    bool RunOnline(const std::function<bool()>& done, float seconds) {
        return RunUntil(
            [&] {
                // The service is brought up to date before the condition is asked, so a call sent
                // in one frame can take effect in the next. RunUntil alone does not do this.
                EXPECT_TRUE(service.Sync());
                return done();
            },
            seconds);
    }

    LoopbackRooms service;
    // Null until LaunchOnline runs, so the offline test must not use it. Each launch points it to
    // a new peer held by the service.
    LoopbackRooms::Peer* other = nullptr;
    int flushes = 0;
};

TEST_F(RaceLoadingScreen, OfflineTheTrackActivatesOnceTheBarIsFullThoughItLoadedLongBefore) {
    preferences.SetRaceMode(RaceType::SinglePlayer);
    preferences.Prefs.Tracks.SinglePlayerTrack = Tracks::VXM;
    application.LoadSceneToStartRace();
    LoadingScreenUI& loading = Loading();
    ASSERT_TRUE(loading.IsShowing());
    EXPECT_TRUE(loading.MainBackgroundButton->Owner().ActiveSelf());
    EXPECT_FALSE(loading.LoadingTipText->GetText().empty());
    EXPECT_FALSE(loading.MultiplayerScrollRect->Owner().ActiveSelf()) << "no player list offline";

    Run(2.f);
    ASSERT_TRUE(application.SceneLoadingRoutine());
    // The track has finished its loading part after 2 seconds, yet the scene does not change until
    // the bar is full.
    EXPECT_GE(application.SceneLoadingRoutine()->Progress(), LoadingScreenUI::ACTIVATION_PROGRESS);
    // The offline bar takes 4.5 seconds, so 2 seconds give 0.444, shown as 44%.
    EXPECT_NEAR(loading.Progress(), 2.f / 4.5f, 0.01f);
    EXPECT_EQ(loading.LoadingPercentageText->GetText(), "44%");
    // The marker's rear edge trails the progress by a tenth: about 0.344 against 0.444. The two
    // anchors below span that stretch of the bar.
    EXPECT_NEAR(loading.ScrollbarValue(), loading.Progress() - 0.1f, 1e-5f);
    EXPECT_NEAR(loading.ProgressBarScrollbar->AnchorMax().x, loading.ProgressFillImage->FillAmount(), 1e-5f)
        << "the marker leads at the fill's edge";
    EXPECT_NEAR(loading.ProgressBarScrollbar->AnchorMin().x, loading.ScrollbarValue(), 1e-5f);
    EXPECT_EQ(loading.ProgressBarScrollbar->Owner().Parent(), &loading.ProgressFillImage->Owner()) << "measured along the fill";
    EXPECT_TRUE(loading.ProgressBarLoadingGlowImage->Enabled());
    // The glow's strength changes with time, so only its range is checked.
    const float glow = loading.ProgressBarLoadingGlowImage->GetColor().a;
    EXPECT_GE(glow, 0.6f);
    EXPECT_LE(glow, 1.f);
    // This brings the total to 4.4 seconds, just short of the full bar. The next wait allows 0.2
    // more and so covers the 4.5 second mark.
    Run(2.4f);
    EXPECT_EQ(ActiveScene(), "Bootstrap") << "held until the bar is full";
    EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "VXM"; }, 0.2f));
    EXPECT_EQ(loading.LoadingPercentageText->GetText(), "100%");
    EXPECT_FALSE(loading.ProgressBarLoadingGlowImage->Enabled()) << "no glow on a full bar";
}

TEST_F(RaceLoadingScreen, TheBarrierActivatesSpawnsAndStartsOnceEveryPlayerIsThere) {
    LaunchOnline(true);
    LoadingScreenUI& loading = Loading();
    const std::int32_t local = Rooms().LocalActorNumber();
    ASSERT_TRUE(loading.IsShowing());
    // The canvas's y axis points up, so the list's lowest edge must lie above the highest edge of
    // each part below it.
    const platform::CanvasRect players = platform::RectOf(loading.MultiplayerScrollRect->Owner())->Rect();
    for (const platform::SceneObject* below : {loading.LoadingTipText->Owner().Parent(), &loading.LoadingPercentageText->Owner()})
        EXPECT_GT(players.min.y, platform::RectOf(*below)->Rect().max.y) << below->Name() << " lies under the player list";
    EXPECT_TRUE(loading.MultiplayerScrollRect->Owner().ActiveSelf());
    EXPECT_EQ(StageOf(local), static_cast<int>(LoadingState::Loading));
    ASSERT_EQ(loading.Rows().size(), 2u);
    EXPECT_EQ(loading.Rows()[0]->ActorNumber(), local);
    EXPECT_EQ(loading.Rows()[0]->Owner().SiblingIndex(), 0) << "the own row on top";
    EXPECT_EQ(loading.Rows()[1]->NameText->GetText(), OTHER);
    EXPECT_TRUE(loading.Rows()[1]->NameText->Literal()) << "another player's name is never markup";

    // 8.4 seconds stop just before the online bar is full, and the 0.2 after them pass the 8.5
    // second mark.
    Run(8.4f);
    EXPECT_EQ(StageOf(local), static_cast<int>(LoadingState::Loading)) << "the online bar takes 8.5 s";
    Run(0.2f);
    EXPECT_EQ(StageOf(local), static_cast<int>(LoadingState::Loaded));
    Run(2.f);
    EXPECT_EQ(ActiveScene(), "Bootstrap") << "the other player is still loading";
    EXPECT_EQ(loading.Rows()[1]->State, LoadingState::Connecting);

    SetOtherStage(LoadingState::Loaded);
    EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "VXM"; }, 1.f));
    EXPECT_EQ(StageOf(local), static_cast<int>(LoadingState::Activated)) << "published on the change of scene";
    Run(0.3f);
    // A count of zero proves something only after a Flush. Without it the call might have been
    // sent and still be on its way.
    Flush();
    EXPECT_EQ(other->Calls("SpawnCar_RPC"), 0) << "the other player's track is not active yet";
    SetOtherStage(LoadingState::Activated);
    // The car is made in answer to a call that travels through the service, so the service has to
    // run between the frames.
    EXPECT_TRUE(RunOnline([&] { return StageOf(local) == static_cast<int>(LoadingState::Spawned); }, 1.f)) << "the own car is made";
    EXPECT_EQ(other->Calls("SpawnCar_RPC"), 1);
    SetOtherStage(LoadingState::Spawned);
    Run(0.3f);
    EXPECT_FALSE(loading.IsRefreshingBarrier());
    Flush();
    EXPECT_EQ(other->Calls("KALDStartRace_RPC"), 0) << "the start comes a second later";
    // With the 0.3 seconds above this makes 1.3 since the last player was ready, past the one
    // second delay.
    Run(1.f);
    EXPECT_TRUE(RunOnline([&] { return other->Calls("KALDStartRace_RPC") == 1; }, 0.5f));
    EXPECT_TRUE(RunOnline([&] { return Ui().CurrentUIScreen() == Screen::InGame; }, 0.5f)) << "the start call starts the race";
    EXPECT_TRUE(loading.Rows().empty()) << "hiding the screen destroys its rows";
    // More time and another Flush show that neither call is sent again once the race is running.
    Run(2.f);
    Flush();
    EXPECT_EQ(other->Calls("SpawnCar_RPC"), 1);
    EXPECT_EQ(other->Calls("KALDStartRace_RPC"), 1);
    EXPECT_EQ(CountEvents("MPTimeOutPlayers"), 0);
}

TEST_F(RaceLoadingScreen, APlayerWhoLeavesIsDroppedAndTheRestStartWithoutHim) {
    LaunchOnline(true);
    LoadingScreenUI& loading = Loading();
    const std::int32_t local = Rooms().LocalActorNumber();
    Run(1.f);
    // The pointer is kept while the row moves from Rows to DroppedRows, and it stays usable
    // because the same row object is kept there.
    LoadingScreenElementHandler* row = loading.Rows()[1].Get();
    // The lamp is noted before the player leaves, so that it can be compared with the one on the
    // dropped row.
    const platform::Sprite lamp = row->StatusImage1->GetSprite();
    other->client.LeaveRoom();
    ASSERT_TRUE(service.Settle([&] { return Rooms().PlayerList().size() == 1; }));
    Run(0.3f);
    ASSERT_EQ(loading.Rows().size(), 1u);
    ASSERT_EQ(loading.DroppedRows().size(), 1u);
    EXPECT_EQ(row->State, LoadingState::Disconnected);
    EXPECT_TRUE(row->Owner().ActiveSelf()) << "a dropped row stays on screen";
    EXPECT_EQ(row->StatusImage1->GetSprite().texture, lamp.texture) << "with its last lamps";
    // The count is noted after the drop, and the check at the end shows that it stood still
    // through activation, spawn and start.
    const int refreshes = row->RefreshCount();

    // About 1.3 of the bar's 8.5 seconds have passed, so 10 more are ample. The only row left is
    // the local one, and nothing else holds the barrier.
    EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "VXM"; }, 10.f)) << "the barrier completes with one row";
    EXPECT_TRUE(RunOnline([&] { return StageOf(local) == static_cast<int>(LoadingState::Spawned); }, 1.f));
    EXPECT_TRUE(RunOnline([&] { return Ui().CurrentUIScreen() == Screen::InGame; }, 2.f));
    EXPECT_EQ(row->RefreshCount(), refreshes) << "no longer refreshed";
    EXPECT_EQ(CountEvents("MPTimeOutPlayers"), 1) << "the master reports the dropped rows";
}

TEST_F(RaceLoadingScreen, ANewMasterAfterTheHostLeftHalfWayStartsTheRaceWithTheCarsThereAre) {
    LaunchOnline(false);
    LoadingScreenUI& loading = Loading();
    const std::int32_t local = Rooms().LocalActorNumber();
    // This fills the online bar, so the local player is loaded and the other player's stage
    // decides what happens next.
    Run(8.6f);
    SetOtherStage(LoadingState::Loaded);
    EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "VXM"; }, 1.f));
    SetOtherStage(LoadingState::Activated);
    // The other player is the host in this test, so the spawn call that a master's game would send
    // is sent by hand.
    other->client.SendCall("SpawnCar_RPC", protocol::CallTarget::All, {});
    EXPECT_TRUE(RunOnline([&] { return StageOf(local) == static_cast<int>(LoadingState::Spawned); }, 1.f));
    SetOtherStage(LoadingState::Spawned);
    other->client.LeaveRoom();  // before the host's start call
    // The local client becomes master only when the service has passed the role on, and the start
    // of the race depends on it.
    ASSERT_TRUE(service.Settle([&] { return Rooms().IsMasterClient(); }));
    EXPECT_TRUE(RunOnline([&] { return Ui().CurrentUIScreen() == Screen::InGame; }, 3.f)) << "the new master starts the race";
    EXPECT_TRUE(AnyLineHas("A second spawn call for this race is ignored.")) << "its own spawn call made no second car";
    EXPECT_TRUE(loading.Rows().empty());
}

TEST_F(RaceLoadingScreen, AStuckBarrierDropsEveryRowAfter160RefreshesAndOnlyTheMasterSendsTheCalls) {
    // Both rounds run on one fixture, so the end of the loop has to undo the first launch before
    // the second one connects.
    for (const bool master : {false, true}) {
        LaunchOnline(master, master ? "Kai" : "Mo");
        LoadingScreenUI& loading = Loading();
        const std::int32_t local = Rooms().LocalActorNumber();
        // The other player never gets past `Connecting` here. The bar is full after 8.5 seconds,
        // but the rows must outlast these 39. They may go within the next 4, which makes 160
        // refreshes about a quarter of a second each.
        Run(39.f);
        EXPECT_NE(ActiveScene(), "VXM") << master;
        ASSERT_EQ(loading.Rows().size(), 2u) << master;
        EXPECT_TRUE(RunUntil([&] { return loading.Rows().empty(); }, 4.f)) << master;
        // The local player's row is dropped along with the other one, so the barrier has nobody
        // left to wait for.
        EXPECT_EQ(loading.DroppedRows().size(), 2u);
        // On the master the spawn call goes out at once, before the track is active: every
        // client holds it until its own track is.
        EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "VXM"; }, 2.f)) << "activation follows with no row left";
        if (master) {
            EXPECT_TRUE(RunOnline([&] { return Ui().CurrentUIScreen() == Screen::InGame; }, 3.f)) << "the race starts";
            EXPECT_EQ(StageOf(local), static_cast<int>(LoadingState::Spawned));
            EXPECT_EQ(other->Calls("SpawnCar_RPC"), 1);
            EXPECT_EQ(other->Calls("KALDStartRace_RPC"), 1);
            EXPECT_EQ(Rooms().PlayerList().size(), 2u) << "nobody was thrown out";
        } else {
            Run(1.5f);
            // The client activated its track but stays one stage short of `Spawned`, since only a
            // master would send the call that makes the cars.
            EXPECT_EQ(StageOf(local), static_cast<int>(LoadingState::Activated)) << "no spawn call from a client";
            EXPECT_TRUE(loading.IsRefreshingBarrier()) << "a non-master client goes on refreshing";
        }
        Rooms().LeaveRoom();
        other->client.LeaveRoom();
        // Both clients must be out of the room before the next round creates or joins one.
        ASSERT_TRUE(service.Settle([&] { return Rooms().InLobby() && other->client.InLobby(); }));
        preferences.SetRaceMode(RaceType::SinglePlayer);
        application.LoadEmptyScene();
        // The history is cleared before the home screen is shown, so the next round does not start
        // with this round's screens behind it.
        Ui().ClearNavigationHistory();
        Ui().ShowUI(Screen::HomeScreen);
        Run(0.1f);
        EXPECT_FALSE(loading.IsRefreshingBarrier()) << "hiding the screen ends its barrier";
    }
}

}  // namespace

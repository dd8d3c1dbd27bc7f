#include <gtest/gtest.h>

#include <string>
#include <vector>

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
constexpr int LOCAL = 1;
constexpr int OTHER = 2;

class RaceLoadingScreen : public RaceScreensFixture {
protected:
    LoadingScreenUI& Loading() { return *Ui().LoadingScreenUIInstance; }
    PhotonManager& Rooms() { return *PhotonManager::Instance(); }

    /// An online race in a room of the local player and one other, the local one master
    /// when asked; the launch leaves both at `Connecting`.
    void LaunchOnline(bool master) {
        Rooms().SetCurrentRaceRoom({Tracks::VXM, GameConstants::CarTypes::WingedCar, 3, GameConstants::DayNight::Day});
        Rooms().SetPlayerList({{LOCAL, PLAYER, {{"LR", 0}}}, {OTHER, "<b>Kai</b>", {{"LR", 0}}}});
        Rooms().SetLocalActorNumber(LOCAL);
        Rooms().SetIsMasterClient(master);
        preferences.SetRaceMode(RaceType::MultiPlayer);
        application.SetKALDProperties(3, Tracks::VXM, GameConstants::CarTypes::WingedCar);
        application.LoadSceneToMultiplayer();
        Run(FRAME);
    }
    int LoadingStateOf(int actor) {
        for (const auto& player : Rooms().PlayerList())
            if (player.ActorNumber == actor) return player.IntProperties.at("LR");
        return -1;
    }
    void SetStateOf(int actor, LoadingState state) {
        std::vector<PhotonManager::RoomPlayer> players = Rooms().PlayerList();
        for (auto& player : players)
            if (player.ActorNumber == actor) player.IntProperties["LR"] = static_cast<int>(state);
        Rooms().SetPlayerList(players);
    }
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
    EXPECT_GE(application.SceneLoadingRoutine()->Progress(), LoadingScreenUI::ACTIVATION_PROGRESS);
    EXPECT_NEAR(loading.Progress(), 2.f / 4.5f, 0.01f);
    EXPECT_EQ(loading.LoadingPercentageText->GetText(), "44%");
    EXPECT_NEAR(loading.ScrollbarValue(), loading.Progress() - 0.1f, 1e-5f);
    EXPECT_NEAR(loading.ProgressBarScrollbar->AnchorMax().x, loading.ProgressFillImage->FillAmount(), 1e-5f)
        << "the marker leads at the fill's edge";
    EXPECT_NEAR(loading.ProgressBarScrollbar->AnchorMin().x, loading.ScrollbarValue(), 1e-5f);
    EXPECT_EQ(loading.ProgressBarScrollbar->Owner().Parent(), &loading.ProgressFillImage->Owner()) << "measured along the fill";
    EXPECT_TRUE(loading.ProgressBarLoadingGlowImage->Enabled());
    const float glow = loading.ProgressBarLoadingGlowImage->GetColor().a;
    EXPECT_GE(glow, 0.6f);
    EXPECT_LE(glow, 1.f);
    Run(2.4f);
    EXPECT_EQ(ActiveScene(), "Bootstrap") << "held until the bar is full";
    EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "VXM"; }, 0.2f));
    EXPECT_EQ(loading.LoadingPercentageText->GetText(), "100%");
    EXPECT_FALSE(loading.ProgressBarLoadingGlowImage->Enabled()) << "no glow on a full bar";
}

TEST_F(RaceLoadingScreen, TheBarrierActivatesSpawnsAndStartsOnceEveryPlayerIsThere) {
    LaunchOnline(true);
    LoadingScreenUI& loading = Loading();
    ASSERT_TRUE(loading.IsShowing());
    EXPECT_TRUE(loading.MultiplayerScrollRect->Owner().ActiveSelf());
    EXPECT_EQ(LoadingStateOf(LOCAL), static_cast<int>(LoadingState::Loading));
    ASSERT_EQ(loading.Rows().size(), 2u);
    EXPECT_EQ(loading.Rows()[0]->ActorNumber(), LOCAL);
    EXPECT_EQ(loading.Rows()[0]->Owner().SiblingIndex(), 0) << "the own row on top";
    EXPECT_EQ(loading.Rows()[1]->NameText->GetText(), "<b>Kai</b>");
    EXPECT_TRUE(loading.Rows()[1]->NameText->Literal()) << "another player's name is never markup";

    Run(8.4f);
    EXPECT_EQ(LoadingStateOf(LOCAL), static_cast<int>(LoadingState::Loading)) << "the online bar takes 8.5 s";
    Run(0.2f);
    EXPECT_EQ(LoadingStateOf(LOCAL), static_cast<int>(LoadingState::Loaded));
    Run(2.f);
    EXPECT_EQ(ActiveScene(), "Bootstrap") << "the other player is still loading";
    EXPECT_EQ(loading.Rows()[1]->State, LoadingState::Connecting);

    SetStateOf(OTHER, LoadingState::Loaded);
    EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "VXM"; }, 1.f));
    EXPECT_EQ(LoadingStateOf(LOCAL), static_cast<int>(LoadingState::Activated)) << "published on the change of scene";
    EXPECT_EQ(Rooms().SpawnCarCallsSent(), 0);
    SetStateOf(OTHER, LoadingState::Activated);
    Run(0.3f);
    EXPECT_EQ(Rooms().SpawnCarCallsSent(), 1);
    SetStateOf(LOCAL, LoadingState::Spawned);
    SetStateOf(OTHER, LoadingState::Spawned);
    Run(0.3f);
    EXPECT_FALSE(loading.IsRefreshingBarrier());
    EXPECT_EQ(Rooms().StartRaceCallsSent(), 0) << "the start comes a second later";
    Run(1.f);
    EXPECT_EQ(Rooms().StartRaceCallsSent(), 1);
    Run(2.f);
    EXPECT_EQ(Rooms().SpawnCarCallsSent(), 1);
    EXPECT_EQ(Rooms().StartRaceCallsSent(), 1);

    loading.Show(true);
    EXPECT_EQ(loading.Rows().size(), 2u) << "showing again changes nothing";
    Ui().ShowUI(Screen::InGame);
    EXPECT_TRUE(loading.Rows().empty());
    EXPECT_EQ(CountEvents("MPTimeOutPlayers"), 0);
}

TEST_F(RaceLoadingScreen, APlayerWhoLeavesIsDroppedAndTheRestStartWithoutHim) {
    LaunchOnline(true);
    LoadingScreenUI& loading = Loading();
    Run(1.f);
    LoadingScreenElementHandler* other = loading.Rows()[1].Get();
    const platform::Sprite lamp = other->StatusImage1->GetSprite();
    Rooms().SetPlayerList({Rooms().PlayerList()[0]});
    Run(0.3f);
    ASSERT_EQ(loading.Rows().size(), 1u);
    ASSERT_EQ(loading.DroppedRows().size(), 1u);
    EXPECT_EQ(other->State, LoadingState::Disconnected);
    EXPECT_TRUE(other->Owner().ActiveSelf()) << "a dropped row stays on screen";
    EXPECT_EQ(other->StatusImage1->GetSprite().texture, lamp.texture) << "with its last lamps";
    const int refreshes = other->RefreshCount();

    EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "VXM"; }, 10.f)) << "the barrier completes with one row";
    Run(0.3f);
    EXPECT_EQ(Rooms().SpawnCarCallsSent(), 1);
    SetStateOf(LOCAL, LoadingState::Spawned);
    Run(1.5f);
    EXPECT_EQ(Rooms().SpawnCarCallsSent(), 1);
    EXPECT_EQ(Rooms().StartRaceCallsSent(), 1);
    EXPECT_EQ(other->RefreshCount(), refreshes) << "no longer refreshed";
    Ui().ShowUI(Screen::InGame);
    EXPECT_EQ(CountEvents("MPTimeOutPlayers"), 1) << "the master reports the dropped rows";
}

TEST_F(RaceLoadingScreen, AStuckBarrierDropsEveryRowAfter160RefreshesAndOnlyTheMasterSendsTheCalls) {
    for (const bool master : {false, true}) {
        LaunchOnline(master);
        LoadingScreenUI& loading = Loading();
        Run(39.f);
        EXPECT_NE(ActiveScene(), "VXM") << master;
        ASSERT_EQ(loading.Rows().size(), 2u) << master;
        EXPECT_TRUE(RunUntil([&] { return loading.Rows().empty(); }, 4.f)) << master;
        EXPECT_EQ(loading.DroppedRows().size(), 2u);
        EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "VXM"; }, 2.f)) << "activation follows with no row left";
        Run(1.5f);
        EXPECT_EQ(Rooms().SpawnCarCallsSent(), master ? 1 : 0);
        EXPECT_EQ(Rooms().StartRaceCallsSent(), master ? 1 : 0);
        EXPECT_EQ(loading.IsRefreshingBarrier(), !master) << "a non-master client goes on refreshing";
        application.LoadEmptyScene();
        Ui().ShowUI(Screen::HomeScreen);
        Run(0.1f);
    }
}

}  // namespace

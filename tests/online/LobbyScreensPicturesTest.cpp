// Pictures of the multiplayer menu, the lobby with its password popup and the race options'
// online section at three screen shapes, with the longest race names, checked for text that
// spills, tiny text, small touch targets and anything off screen. VOSTREL_SCREEN_PICTURES
// names a folder to keep the pictures in.

#include <gtest/gtest.h>

#include <string>

#include "../platform/render/RenderTestSupport.h"
#include "../ui/race/ScreenPictures.h"
#include "LobbyScreensFixture.h"
#include "online/PlayerAPI.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"
#include "ui/race/RaceOptionsUI.h"

namespace {

using namespace screen_pictures;

class LobbyScreensPictures : public LobbyScreensFixture {
protected:
    void Resize(platform::IVec2 size) {
        drawable = size;
        SetScreen(World(), size);
        Frame();
    }
    /// Draws the current screen, keeps it as `name` and checks the layout below `root`. The
    /// fixture has no backend, so the game is offline and the top bar would cover the menu
    /// with its notice; the picture is of the screen as a player online sees it.
    void Picture(platform::SceneObject& root, const std::string& name) {
        Frame();
        if (platform::SceneObject* blocker = Ui().NoInternetConnectionBlocker.Get()) blocker->SetActive(false);
        const std::vector<unsigned char> shot = Render(World(), drawable);
        ASSERT_FALSE(shot.empty());
        Save(shot, drawable, name);
        const std::string where = name + " " + std::to_string(drawable.x) + "x" + std::to_string(drawable.y);
        if (&root != &Lobby().MainBackgroundButton->Owner()) return ExpectReadable(root, CanvasSizeOf(root), where);
        // The list scrolls: only the rows wholly in its viewport are seen.
        const platform::CanvasRect viewport = Lobby().LobbyElementsScrollView->Viewport()->Rect();
        for (auto& row : Lobby().LobbyElements) {
            const platform::CanvasRect box = platform::RectOf(row->Owner())->Rect();
            if (row->Owner().ActiveSelf() && box.min.y >= viewport.min.y && box.max.y <= viewport.max.y)
                ExpectReadable(row->Owner(), CanvasSizeOf(root), where);
            row->Owner().SetActive(false);
        }
        ExpectReadable(root, CanvasSizeOf(root), where);
        Frame();
    }
};

TEST_F(LobbyScreensPictures, TheMenuTheLobbyAndTheOnlineOptionsAtThreeShapes) {
    REQUIRE_GL();
    ConnectToLobby();
    // As long as a race name can be typed, of wide letters, and markup that must show as typed.
    Host("wide", 1, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    Host("plain", 2, "");
    Host("marked", 3, "<b>Bold</b> & <color=red>Red</color>", "7777");
    Host("full", 4, "Full House", "", 1);
    StartRace(Host("racing", 5, "Night Heat", "", 1));
    Host("more", 6, "Sunday League");
    Preferences().Prefs.Settings.PlayerName = "Maximiliane Oberhausener";

    for (const platform::IVec2 size : {platform::IVec2{1280, 720}, platform::IVec2{2436, 1125}, platform::IVec2{1024, 768}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Resize(size);
        Ui().ClearNavigationHistory();
        OpenOnline(Screen::MultiplayerMenu);
        ASSERT_TRUE(FramesUntil([&] { return Rooms().PlayersOnline() == 7; }));
        Menu().RefreshLobbyStats();
        Picture(Menu().MainBackgroundButton->Owner(), "multiplayer_menu");

        Ui().ShowUI(Screen::MultiPlayerLobby);
        ASSERT_TRUE(ListsRaces(6));
        Refreshes(2);
        Picture(Lobby().MainBackgroundButton->Owner(), "lobby");
        ASSERT_TRUE(ListsRaces(6));
        Tap(Row(2).JoinRoomButton->Owner());
        Type(*Lobby().PasswordField, "1234");
        Tap(Lobby().ConfirmPasswordButton->Owner());
        ASSERT_TRUE(FramesUntil([&] { return Lobby().PasswordMessageText->GetText() == MultiPlayerLobbyUI::WRONG_PASSWORD_TEXT; }));
        Picture(Lobby().MainBackgroundButton->Owner(), "lobby_password");
        Tap(Lobby().CancelButton->Owner());

        Ui().ShowUI(Screen::RaceSetup);
        Ui().ShowUI(Screen::RaceOptionsScreen);
        RaceOptionsUI& options = *Ui().RaceOptionsUIInstance;
        if (!options.IsPrivateToggleTicked()) Tap(options.PrivateToggleButton->Owner());
        Picture(options.MainBackgroundButton->Owner(), "race_options_online");
        Tap(options.SetPasswordButton->Owner());
        Picture(options.MainBackgroundButton->Owner(), "race_options_password");
        Tap(options.CancelButton->Owner());
    }

    // The pause screen of an online race: the section's lines, read-only.
    Resize({1280, 720});
    World().CreateObject("PlayerCar").AddComponent<PlayerAPI>();
    Ui().ShowUI(Screen::RaceSetup);
    Ui().ShowUI(Screen::RaceOptionsScreen);
    Picture(Ui().RaceOptionsUIInstance->MainBackgroundButton->Owner(), "pause_online");
}

TEST_F(LobbyScreensPictures, AnEmptyLobby) {
    REQUIRE_GL();
    ConnectToLobby();
    Resize({1280, 720});
    OpenOnline(Screen::MultiPlayerLobby);
    Refreshes(2);
    Picture(Lobby().MainBackgroundButton->Owner(), "lobby_empty");
}

}  // namespace

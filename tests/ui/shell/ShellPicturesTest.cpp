// The shell's screens drawn offscreen at a phone, a wide phone and a tablet size: nothing
// clipped, off screen, too small to read or to tap. With VOSTREL_SCREEN_PICTURES set the
// pictures are saved there.

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "content/screens/SplashLayout.h"
#include "core/WaitThenLoad.h"
#include "platform/widgets/Image.h"
#include "ui/race/CareerModeManager.h"
#include "ui/shell/GenericWarningUI.h"
#include "ui/shell/HomeScreenUI.h"
#include "ui/shell/InitLoadingUI.h"
#include "ui/shell/LinkErrorUI.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"
#include "ui/shell/VersionErrorUI.h"

namespace {

using Screen = UIManager::UIScreen;

// Draws the game's shell screens offscreen at each of three drawable sizes and checks both the
// layout tree and the pixels. A test boots the shell or loads a small scene of its own, steps a
// frame, puts the widgets in the state it wants, then passes the result of Render to Save and At
// and the screen's root to ExpectReadable. Positions are in canvas units with y up, and At turns
// them into pixels through Scale. The colour predicates are loose ranges, so they tell a dark
// strip from a yellow one without pinning an exact shade.
class ShellPictures : public ShellFixture, public ::testing::WithParamInterface<platform::IVec2> {
protected:
    // GetParam is static and googletest sets the parameter before it builds the fixture, so it can
    // be read here although the WithParamInterface base is constructed after ShellFixture.
    ShellPictures() : ShellFixture(GetParam()) {}
    void BootShell() {
        Boot();
        Frame();
    }
    // Dereferences the instance unchecked, so call it only after BootShell; StartUpScreen never
    // boots the shell and finds its screen through the world instead.
    UIManager& Ui() { return *UIManager::Instance(); }
    // The drawable in canvas units, the units RectOf gives and At takes. At a scale of 1.5, for
    // example, 2436x1125 pixels are 1624x750 units. Scale reads the first sorted canvas, so one
    // must exist already.
    platform::Vec2 CanvasSize() { return platform::Vec2(drawable) / Scale(); }
    static bool Dark(std::array<int, 3> rgb) { return rgb[0] < 70 && rgb[1] < 70 && rgb[2] < 80; }
    static bool Yellow(std::array<int, 3> rgb) { return rgb[0] > 200 && rgb[1] > 170 && rgb[2] < 120; }
};

TEST_P(ShellPictures, TopBarAndHomeMenu) {
    REQUIRE_GL();
    BootShell();
    TopBarUI& bar = *Ui().TopBarUIInstance;
    bar.LedBoardText->SetText("FRIDAY NIGHT SPECIAL");  // a full window of the board
    Frame();
    const auto shot = Render();
    ASSERT_FALSE(shot.empty());
    Save(shot, "home");
    ExpectReadable(RootOf(bar));
    ExpectReadable(RootOf(*Ui().HomeScreenUIInstance));
    const platform::Vec2 size = CanvasSize();
    // 20 units below the top edge, half way across: y runs upwards, so the top is size.y.
    EXPECT_TRUE(Dark(At(shot, {size.x / 2.f, size.y - 20.f}))) << "the bar is a dark strip";
    const platform::CanvasRect single = platform::RectOf(Ui().HomeScreenUIInstance->SinglePlayerButton->Owner())->Rect();
    // Sampled 20 units above the tile's lower edge, where the caption lies, rather than at its
    // centre.
    EXPECT_TRUE(Yellow(At(shot, {single.Center().x, single.min.y + 20.f}))) << "the lead tile's caption strip";
    // Render clears to magenta (255, 0, 255), so a corner pixel with red over 240 and green under
    // 20 is one that nothing was drawn on.
    const auto magenta = At(shot, {size.x - 5.f, 5.f});
    EXPECT_FALSE(magenta[0] > 240 && magenta[1] < 20) << "the backdrop covers the whole screen";

    // The bar on the pause screen of a race, with its widest set of buttons and both notices.
    Ui().ShowUI(Screen::RaceSetup);
    // These settings are made by hand after ShowUI, and no Frame runs before the next Render, so
    // no update of the world can change them before the picture is taken.
    bar.ResumeButton->Owner().SetActive(true);
    bar.RestartRaceButton->Owner().SetActive(true);
    bar.PlayerStatisticsButton->Owner().SetActive(false);
    bar.ScreenTitleText->SetText(bar.RaceOptionsTitle);
    bar.GameControllerNotificationGo->SetActive(true);
    const auto paused = Render();
    Save(paused, "top-bar-race");
    ExpectReadable(RootOf(bar));
    const platform::CanvasRect title = platform::RectOf(bar.ScreenTitleText->Owner())->Rect();
    const platform::CanvasRect notice = platform::RectOf(*bar.GameControllerNotificationGo)->Rect();
    EXPECT_LT(title.max.x, notice.min.x) << "the title's box stays clear of the notices";
    // The box was measured once, above; only the text changes here. PreferredSize is compared with
    // no tolerance, stricter than the one unit that ExpectReadable allows.
    for (const std::string* text :
         {&bar.HotLapsTitle, &bar.SinglePlayerTitle, &bar.MultiplayerTitle, &bar.CareerTitle, &bar.RaceOptionsTitle, &bar.CarSelectionTitle,
          &bar.TrackSelectionTitle, &bar.SettingsTitle, &bar.LeaderboardTitle, &bar.PlayerStatisticsTitle}) {
        bar.ScreenTitleText->SetText(*text);
        EXPECT_LE(bar.ScreenTitleText->PreferredSize().x, title.Width()) << *text << " fits its box";
    }
}

TEST_P(ShellPictures, Popups) {
    REQUIRE_GL();
    BootShell();
    CareerModeManager::Instance()->SetCareerLoaded(true);
    struct Case {
        const char* name;
        Screen screen;
    };
    for (const Case entry : {Case{"warning-banned", Screen::BannedWarningScreen}, Case{"warning-restart", Screen::RestartCareerModeScreen},
                             Case{"link-error", Screen::LinkError}}) {
        // Each case goes back to the settings screen first, so its popup opens from there and not
        // from the popup of the case before.
        Ui().ShowUI(Screen::AppSettingsScreen);
        Ui().ShowUI(entry.screen);
        Frame();
        const auto shot = Render();
        ASSERT_FALSE(shot.empty());
        Save(shot, entry.name);
        // Both warnings are shown by the one GenericWarningUI, while the link error has its own
        // screen; a case with another screen needs its root chosen here too.
        platform::SceneObject& root =
            entry.screen == Screen::LinkError ? RootOf(*Ui().LinkErrorUInstance) : RootOf(*Ui().GenericWarningUIInstance);
        ExpectReadable(root);
        const platform::CanvasRect panel = platform::RectOf(Get(root, "Panel"))->Rect();
        const platform::Text& text = *Get(Get(root, "Panel"), "Text").GetComponent<platform::Text>();
        const platform::CanvasRect box = platform::RectOf(text.Owner())->Rect();
        // The box's top less the text's preferred height is where the last line ends, for text
        // laid out from the top. With a top of 500 and a height of 120 that is 380, which must be
        // at least a touch target and 36 units above the panel's lower edge.
        EXPECT_GE(box.max.y - text.PreferredSize().y, panel.min.y + Theme::TOUCH_TARGET + 36.f)
            << entry.name << ": text clear of the buttons";
        // The second sample is 20 units left of the panel at the same height. Brightness is the
        // sum of the three channels: a panel of 40, 44, 50 sums to 134, so the screen beside it
        // must sum to less than 104.
        const auto inside = At(shot, panel.Center()), outside = At(shot, {panel.min.x - 20.f, panel.Center().y});
        EXPECT_GT(inside[0] + inside[1] + inside[2], outside[0] + outside[1] + outside[2] + 30)
            << entry.name << ": a raised panel over the dimmed screen";
    }
    Ui().ShowUI(Screen::VersionError);
    Frame();
    const auto update = Render();
    Save(update, "forced-update");
    ExpectReadable(RootOf(*Ui().VersionErrorUIInstance));
}

TEST_P(ShellPictures, StartUpScreen) {
    REQUIRE_GL();
    World().RegisterScene("StartUpPicture", 91, [](platform::World& world, platform::Scene& scene) {
        platform::SceneObject& splash = world.CreateObject("SplashScreen", &scene);
        WaitThenLoad& loader = splash.AddComponent<WaitThenLoad>();
        loader.TimeToWait = 100.f;  // never loads: the bar stays up
        BuildSplashLayout(world, splash, loader);
    });
    World().LoadScene("StartUpPicture");
    Frame();
    InitLoadingUI& screen = *World().FindFirst<InitLoadingUI>();
    // A fixed, long tip in place of whatever the screen put there, so that the picture is the same
    // on each run and ExpectReadable measures a demanding text.
    screen.LoadingTipsText->SetText("Lift before the turn and let the rear come round: the throttle steers a sprint car on the clay.");
    const auto mark = Render();
    ASSERT_FALSE(mark.empty());
    Save(mark, "start-up-mark");
    ExpectReadable(RootOf(screen));
    // The mark takes the first five seconds and the bar fills over the next five, so 7.5 s leaves
    // it about half full: 2.5 of 5.
    Run(7.5f, FRAME);
    const auto loading = Render();
    Save(loading, "start-up-bar");
    ExpectReadable(RootOf(screen));
    const platform::CanvasRect bar = platform::RectOf(screen.LoadingBarFillImage->Owner())->Rect();
    // The fill image's rectangle stands for the whole bar, filled or not. Samples at a quarter and
    // three quarters lie well away from the edge of the fill near the middle, so a frame more or
    // less does not matter.
    EXPECT_TRUE(Yellow(At(loading, {bar.min.x + bar.Width() * 0.25f, bar.Center().y}))) << "the bar fills from the left";
    EXPECT_FALSE(Yellow(At(loading, {bar.min.x + bar.Width() * 0.75f, bar.Center().y}))) << "half way at half time";
}

// The generator names each run by its size, such as 2436x1125; googletest allows only letters,
// digits and underscores there, hence the plain x. The sizes differ in shape as well as in pixels:
// 16:9, about 2.17:1 and 4:3.
INSTANTIATE_TEST_SUITE_P(Sizes, ShellPictures,
                         ::testing::Values(platform::IVec2{1280, 720}, platform::IVec2{2436, 1125}, platform::IVec2{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace

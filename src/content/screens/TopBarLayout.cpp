/*
 * Builds the strip along the top of the shell, its notices, and the cover for screens that need
 * the internet. Controls are placed inwards from either edge, and two pairs share a place: the
 * title with the news board, and Statistics with Resume. In each pair the second starts inactive.
 * The finished parts go into TopBarUI, while the offline cover lies on another canvas and is
 * stored in UIManager directly.
 */
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "ui/effects/AutoTextTyper.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"

using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::ButtonStyle;
using ScreenKit::TextStyle;

namespace {

constexpr float ICON_BUTTON = Theme::TOUCH_TARGET;  ///< side of the square Home, Back and Statistics buttons
constexpr float WIDE_BUTTON = 200.f;                ///< Resume and Restart
constexpr float NOTICE_ICON = 40.f;
constexpr float WIFI_NOTICE = 130.f;  ///< icon and caption of the no-internet notice
constexpr float PAD_NOTICE = 96.f;    ///< icon and caption of the controller notice
constexpr float NEWS_WIDTH = 470.f;   ///< holds the board's window of characters in the display face
constexpr float ACCENT_LINE = 3.f;
constexpr float TITLE_WIDTH = 334.f;  ///< the longest title, clear of the notices on the narrowest canvas

// A control on the bar, `fromLeft` or from the right edge, centred on the bar's height.
void OnBar(SceneObject& object, bool fromLeft, float offset, Vec2 size) {
    // Anchors to the chosen edge and flips the sign, so a positive offset leads inwards on both
    // sides. An offset of 20 from the right becomes x = -20, and the control's right edge lies 20
    // inside the bar.
    RectOf(object)->Place({fromLeft ? 0.f : 1.f, 0.5f}, {fromLeft ? offset : -offset, 0.f}, size);
}

// Builds an icon with a caption in the same colour under one node, hidden at first. `fromRight` is
// the distance from the bar's right edge to the notice's right edge.
SceneObject& Notice(ShellContext& shell, SceneObject& bar, const std::string& name, const platform::Sprite& icon,
                    const platform::Color& color, const std::string& caption, float fromRight, float width) {
    SceneObject& notice = ScreenKit::Node(shell.world, bar, name);
    OnBar(notice, false, fromRight, {width, ICON_BUTTON});
    // Must remain the first child made here, because BuildTopBar finds the wifi icon as the front
    // of the children.
    platform::Image& picture = ScreenKit::Icon(shell.world, notice, "Icon", icon, color);
    RectOf(picture.Owner())->Place({0.f, 0.5f}, {0.f, 0.f}, {NOTICE_ICON, NOTICE_ICON});
    platform::Text& label = ScreenKit::Label(shell.world, notice, "Label", caption, TextStyle::Small);
    label.SetColor(color);
    label.SetWrap(false);
    // The caption gets what the icon and a gap of 6 leave over: 130 - 46 = 84 for the offline
    // notice.
    RectOf(label.Owner())->Place({0.f, 0.5f}, {NOTICE_ICON + 6.f, 0.f}, {width - NOTICE_ICON - 6.f, ICON_BUTTON});
    notice.SetActive(false);
    return notice;
}

// Covers the screens that need the internet while there is none; the top bar stays usable above it.
void BuildOfflineBlocker(ShellContext& shell, platform::SpriteLibrary& art) {
    SceneObject& blocker = ScreenKit::Node(shell.world, shell.offlineBlocker.Owner(), "NoInternetConnectionBlocker");
    platform::Image& cover = blocker.AddComponent<platform::Image>();
    cover.SetColor(Theme::SCRIM);  // a raycast target: taps stop here
    RectOf(blocker)->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // With the pivot on the bottom edge, the height taken off by the size delta comes entirely
    // from the top, where the bar is. A centred pivot would take half from each end and leave part
    // of the bar covered.
    RectOf(blocker)->SetPivot({0.5f, 0.f});
    RectOf(blocker)->SetSizeDelta({0.f, -Theme::TOP_BAR_HEIGHT});
    RectOf(blocker)->SetAnchoredPosition({0.f, 0.f});
    platform::Image& panel = ScreenKit::Panel(shell.world, blocker, "Panel");
    RectOf(panel.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, {640.f, 260.f});
    platform::Image& icon = ScreenKit::Icon(shell.world, panel.Owner(), "Icon", art.Get("Shell/Wifi"), Theme::DANGER);
    RectOf(icon.Owner())->Place({0.5f, 1.f}, {0.f, -28.f}, {64.f, 64.f});
    platform::Text& title = ScreenKit::Label(shell.world, panel.Owner(), "Title", "NO INTERNET CONNECTION", TextStyle::Heading,
                                             platform::Alignment::MiddleCenter);
    RectOf(title.Owner())->Place({0.5f, 1.f}, {0.f, -104.f}, {600.f, 44.f});
    platform::Text& body =
        ScreenKit::Label(shell.world, panel.Owner(), "Text", "Career, online races and leaderboards come back as soon as you are online.",
                         TextStyle::Body, platform::Alignment::MiddleCenter);
    // Measured from the panel's bottom edge, unlike the icon and title. The text covers 24 to 108,
    // and the title's lower edge is at 260 - 148 = 112, so they stay 4 apart.
    RectOf(body.Owner())->Place({0.5f, 0.f}, {0.f, 24.f}, {580.f, 84.f});
    // Hides the cover together with its panel, so taps pass until it is switched on.
    blocker.SetActive(false);
    shell.ui.NoInternetConnectionBlocker = &blocker;
}

}  // namespace

void BuildTopBar(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    // The news board types through the shell's one typer.
    ScreenKit::Node(world, shell.shell, "AutoTextTyper").AddComponent<AutoTextTyper>();

    // The root is the strip itself: a screen-wide root on the top layer would take every tap.
    auto [bar, strip] = ScreenKit::MakeScreen<TopBarUI>(world, shell.topBar.Owner(), "TopBar");
    // Both anchors lie on the top edge and span the width, so the height is exactly the size delta
    // below. The pivot at the top makes the strip hang down from the edge.
    RectOf(strip)->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    RectOf(strip)->SetPivot({0.5f, 1.f});
    RectOf(strip)->SetSizeDelta({0.f, Theme::TOP_BAR_HEIGHT});
    RectOf(strip)->SetAnchoredPosition({0.f, 0.f});
    // Relies on MakeScreen having put an Image on the root it returns.
    strip.GetComponent<platform::Image>()->SetColor(Theme::PANEL_DEEP);

    // A thin line along the strip's lower edge, as wide as the strip. It takes no taps.
    platform::Image& accent = ScreenKit::Panel(world, strip, "Accent", Theme::YELLOW, 0.f);
    RectOf(accent.Owner())->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    RectOf(accent.Owner())->SetPivot({0.5f, 0.f});
    RectOf(accent.Owner())->SetSizeDelta({0.f, ACCENT_LINE});
    accent.SetRaycastTarget(false);

    const Vec2 square{ICON_BUTTON, ICON_BUTTON};
    platform::Button& home = ScreenKit::MakeButton(world, strip, "HomeButton", "", ButtonStyle::Secondary, art.Get("Shell/Home"));
    OnBar(home.Owner(), true, Theme::MARGIN, square);
    platform::Button& back = ScreenKit::MakeButton(world, strip, "BackButton", "", ButtonStyle::Secondary, art.Get("Shell/Back"));
    OnBar(back.Owner(), true, Theme::MARGIN + ICON_BUTTON + Theme::GAP, square);
    // Leaves room for Home and Back, each with a GAP after it, plus 8 more before the text.
    const float titleLeft = Theme::MARGIN + 2.f * (ICON_BUTTON + Theme::GAP) + 8.f;

    platform::Text& title = ScreenKit::Label(world, strip, "ScreenTitle", "", TextStyle::Title);
    title.SetWrap(false);
    OnBar(title.Owner(), true, titleLeft, {TITLE_WIDTH, ICON_BUTTON});

    platform::Image& board = ScreenKit::Panel(world, strip, "LedBoard", Theme::PANEL, Theme::SMALL_RADIUS);
    // Starts at the same left edge as the title, so the two would overlap if both were shown with
    // text.
    OnBar(board.Owner(), true, titleLeft, {NEWS_WIDTH, 64.f});
    platform::Text& news =
        ScreenKit::Label(world, board.Owner(), "LedBoardText", "", TextStyle::Heading, platform::Alignment::MiddleLeft, true);
    news.SetColor(Theme::YELLOW);
    news.SetWrap(false);
    // Wrapping is off, so news wider than the board is cut at its edge and doesn't run over the
    // bar.
    news.SetOverflow(platform::Text::Overflow::Truncate);
    RectOf(news.Owner())->Stretch(Theme::GAP);
    // Must follow Stretch, as it replaces the size set there. The width keeps a GAP on each side,
    // but the height loses just 8 in total, which leaves 56 of the board's 64 for the text.
    RectOf(news.Owner())->SetSizeDelta({-2.f * Theme::GAP, -8.f});
    board.Owner().SetActive(false);

    platform::Button& statistics =
        ScreenKit::MakeButton(world, strip, "PlayerStatisticsButton", "", ButtonStyle::Secondary, art.Get("Shell/Statistics"));
    OnBar(statistics.Owner(), false, Theme::MARGIN, square);
    platform::Button& resume = ScreenKit::MakeButton(world, strip, "ResumeButton", "RESUME", ButtonStyle::Go, art.Get("Shell/Resume"));
    // Takes the same corner as the Statistics button, so the two are meant for different moments.
    // Resume and Restart are switched off below.
    OnBar(resume.Owner(), false, Theme::MARGIN, {WIDE_BUTTON, ICON_BUTTON});
    platform::Button& restart =
        ScreenKit::MakeButton(world, strip, "RestartRaceButton", "RESTART", ButtonStyle::Secondary, art.Get("Shell/Restart"));
    // Sits one GAP to the left of Resume, which is WIDE_BUTTON wide.
    OnBar(restart.Owner(), false, Theme::MARGIN + WIDE_BUTTON + Theme::GAP, {WIDE_BUTTON, ICON_BUTTON});
    resume.Owner().SetActive(false);
    restart.Owner().SetActive(false);

    // Left of the widest set of buttons the bar ever shows (Resume and Restart).
    const float noticesRight = Theme::MARGIN + 2.f * (WIDE_BUTTON + Theme::GAP) + Theme::GAP;
    // Restart's left edge is MARGIN + 400 + GAP from the right and the notice begins at MARGIN +
    // 400 + 3 * GAP, so two GAPs stay free. The controller notice has its own place further left
    // and doesn't move when this one is hidden.
    SceneObject& wifi =
        Notice(shell, strip, "WifiWarningNotification", art.Get("Shell/Wifi"), Theme::DANGER, "OFFLINE", noticesRight, WIFI_NOTICE);
    SceneObject& controller = Notice(shell, strip, "GameControllerNotification", art.Get("Shell/Controller"), Theme::GREEN, "PAD",
                                     noticesRight + WIFI_NOTICE + Theme::GAP * 0.5f, PAD_NOTICE);

    bar.HomeButton = &home;
    bar.BackButton = &back;
    bar.ResumeButton = &resume;
    bar.RestartRaceButton = &restart;
    bar.PlayerStatisticsButton = &statistics;
    bar.ScreenTitleText = &title;
    // Keeps the board's object, not just its text, so that the panel and the news can be switched
    // together.
    bar.LedBoardGo = &board.Owner();
    bar.LedBoardText = &news;
    bar.WifiWarningNotificationGo = &wifi;
    // Works because Notice creates the icon before the caption. With that order changed, the front
    // child would be the label.
    bar.WifiIcon = wifi.Children().front()->GetComponent<platform::Image>();
    bar.GameControllerNotificationGo = &controller;
    shell.ui.TopBarUIInstance = &bar;

    // Building the cover last doesn't put it over the bar, since it goes on the offline canvas and
    // the layers decide what lies on top.
    BuildOfflineBlocker(shell, art);
}

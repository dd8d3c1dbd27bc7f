// The interface effects on a stepped clock: the typewriter's marquee and its replacement,
// the shine on a fill's edge, the self-scrolling list and the travelling glow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "ui/effects/AlphaPingPong.h"
#include "ui/effects/AutoScroller.h"
#include "ui/effects/AutoTextTyper.h"
#include "ui/effects/Example.h"
#include "ui/effects/ShineOnFillImage.h"

namespace {

using platform::testing::WidgetWorld;

constexpr float STEP = 0.075f;  ///< the news board's time per character

// The base world is built before the members, so both can be made in their initialisers. The typer
// sits on an object of its own and is handed the text with each call. The zero-length frame in the
// constructor lets the world step once without using up any typing time.
struct TyperWorld : WidgetWorld {
    AutoTextTyper& typer = world.CreateObject("Typer").AddComponent<AutoTextTyper>();
    platform::Text& text = Widget("Board", {200.f, 100.f}, {400.f, 50.f}, false).AddComponent<platform::Text>();
    TyperWorld() { Frame(0.f); }
};

// The piece is five characters longer than the window. The board should therefore grow through 20
// prefixes and then shift by one character five times, from "A…T" to "F…Y".
TEST(AutoTextTyper, ALongPieceRunsThroughItsWindowThenPausesAndRestartsEmpty) {
    TyperWorld ui;
    const std::string piece = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters through a window of 20
    ui.typer.SetText(ui.text, piece, true, 2.f, STEP, 20);
    std::vector<std::string> shown;
    // Step in tenths of a character so that every step of the routine is seen once.
    for (int tick = 0; tick < 26 * 10; ++tick) {
        ui.Frame(STEP / 10.f);
        // Only changes are recorded, so a text that stays up for ten ticks counts once and the
        // list reads as the sequence of steps.
        if (shown.empty() || shown.back() != ui.text.GetText()) shown.push_back(ui.text.GetText());
    }
    // Twenty prefixes and five shifted windows make 25 texts, and the empty board makes 26. This
    // is an assertion because the loop below indexes up to element 20.
    ASSERT_GE(shown.size(), 26u);
    // The first recorded text may be the empty board or already "A", depending on when the first
    // character lands. With an empty entry, the prefix of length j is at index j, otherwise at j -
    // 1.
    for (std::size_t j = 1; j <= 20; ++j) EXPECT_EQ(shown[j - 1 + (shown[0].empty() ? 1 : 0)], piece.substr(0, j));
    EXPECT_EQ(ui.text.GetText(), piece.substr(5, 20)) << "the last window ends at the last character";

    // The last window stays one character step plus the pause, then the board starts empty.
    float held = 0.f;
    // The 5 s limit ends the loop if the board never clears, so the test fails on the duration
    // below instead of hanging.
    while (ui.text.GetText() == piece.substr(5, 20) && held < 5.f) {
        ui.Frame(0.005f);
        held += 0.005f;
    }
    // The last window appears on the 25th step, and the loop above ran for 26, so one step of its
    // time is already spent. Of 0.075 s + 2 s = 2.075 s, 2 s are left to measure.
    EXPECT_NEAR(held, 2.075f - STEP, 0.03f) << "measured from the window's first appearance, one step in";
    EXPECT_EQ(ui.text.GetText(), "");
}

TEST(AutoTextTyper, SetTextOnATextThatIsTypingReplacesItAndResetStopsIt) {
    TyperWorld ui;
    ui.typer.SetText(ui.text, "OLD NEWS THAT IS LONG", true, 2.f, STEP, 20);
    // The old piece has to be partly typed before it is replaced, otherwise a leftover routine
    // would have nothing to betray it.
    for (int i = 0; i < 5; ++i) ui.Frame(STEP);
    ui.typer.SetText(ui.text, "NEW", true, 2.f, STEP, 20);
    for (int i = 0; i < 40; ++i) {
        ui.Frame(STEP / 2.f);
        // An empty board passes too, since the empty string is a prefix of "NEW". A single
        // character written from the old piece, such as "O", fails.
        EXPECT_TRUE(std::string("NEW").starts_with(ui.text.GetText())) << "the old routine never writes again: " << ui.text.GetText();
    }
    ui.typer.ResetText(ui.text);
    const std::string kept = ui.text.GetText();
    // The wait is long enough to reach past the 2 s pause, so a routine that was still alive would
    // have cleared or retyped the board meanwhile.
    for (int i = 0; i < 60; ++i) ui.Frame(STEP);
    EXPECT_EQ(ui.text.GetText(), kept) << "a stopped text keeps what it showed";
    EXPECT_FALSE(ui.typer.IsTyping(ui.text));
}

TEST(ShineOnFillImage, FollowsTheFillsEdgeAndShowsFromTheThresholdUp) {
    WidgetWorld ui;
    platform::SceneObject& bar = ui.Widget("Bar", {200.f, 100.f}, {300.f, 20.f});
    platform::Image& fill = *bar.GetComponent<platform::Image>();
    fill.SetType(platform::Image::Type::Filled);
    platform::SceneObject& shine = ui.Widget(bar, "Shine", {0.f, 0.f}, {12.f, 0.f});
    // The effect lives on its own object and not on the shine, which it switches on and off.
    ShineOnFillImage& effect = ui.world.CreateObject("Effect").AddComponent<ShineOnFillImage>();
    effect.FillImage = &fill;
    effect.ShineImageRect = platform::RectOf(shine);
    effect.HideShineUnderValue = 0.25f;
    effect.OffsetVector = {-3.f, 0.f};
    struct Case {
        float fill;
        bool shown;
    };
    // The middle case equals the threshold exactly, so the comparison must include it. Starting
    // with the hidden case also proves that the shine is switched back on.
    for (const Case entry : {Case{0.1f, false}, Case{0.25f, true}, Case{0.8f, true}}) {
        fill.SetFillAmount(entry.fill);
        ui.Frame();
        EXPECT_EQ(shine.ActiveSelf(), entry.shown) << entry.fill;
        if (!entry.shown) continue;
        // The edge is followed through the anchor, a fraction of the bar's width, and the offset
        // is added in units. At 0.8 on the 300 wide bar the anchor lies at 240 and the shine at
        // 237.
        EXPECT_FLOAT_EQ(platform::RectOf(shine)->AnchorMin().x, entry.fill);
        EXPECT_FLOAT_EQ(platform::RectOf(shine)->AnchorMax().y, 1.f);
        EXPECT_FLOAT_EQ(platform::RectOf(shine)->AnchoredPosition().x, -3.f);
    }
}

TEST(AutoScroller, AFingerHoldsItAndOnceAtTheBottomItStaysUntilEnabledAgain) {
    WidgetWorld ui;
    platform::SceneObject& viewport = ui.Widget("List", {200.f, 200.f}, {300.f, 200.f});
    // The content is 1200 high in a viewport of 200, which leaves 1000 to scroll. The normalized
    // position runs from 1 at the top to 0 at the bottom.
    platform::SceneObject& content = ui.Widget(viewport, "Content", {150.f, 100.f}, {300.f, 1200.f});
    platform::ScrollView& view = viewport.AddComponent<platform::ScrollView>();
    view.SetViewport(platform::RectOf(viewport));
    view.SetContent(platform::RectOf(content));
    AutoScroller& scroller = viewport.AddComponent<AutoScroller>();
    scroller.AutoScrollSpeed = 0.1f;
    platform::Input::SetCurrent(&ui.input);  // the scroller counts the fingers on the screen
    ui.Frame();
    const float start = view.VerticalNormalizedPosition();
    EXPECT_LT(start, 1.f) << "it starts at the top and moves on";
    ui.input.InjectTouch(0, platform::TouchPhase::Began, {500.f, 400.f});
    for (int i = 0; i < 3; ++i) ui.Frame();
    EXPECT_FLOAT_EQ(view.VerticalNormalizedPosition(), start) << "held by a finger";
    ui.input.InjectTouch(0, platform::TouchPhase::Ended, {500.f, 400.f});
    ui.Frame();
    for (int i = 0; i < 20; ++i) ui.Frame();
    EXPECT_FLOAT_EQ(view.VerticalNormalizedPosition(), 0.f);
    EXPECT_TRUE(scroller.Stopped());
    // At 0.6 there is room to scroll again, so a list that stays there shows that the stop is
    // remembered and not worked out from the position.
    view.SetVerticalNormalizedPosition(0.6f);  // scrolled back up by hand
    for (int i = 0; i < 5; ++i) ui.Frame();
    EXPECT_FLOAT_EQ(view.VerticalNormalizedPosition(), 0.6f);
    scroller.SetEnabled(false);
    scroller.SetEnabled(true);
    // No frame runs between enabling and these checks, so the reset must happen in the enabling
    // itself.
    EXPECT_FALSE(scroller.Stopped());
    EXPECT_FLOAT_EQ(view.VerticalNormalizedPosition(), 1.f) << "enabled again, it starts over from the top";
    // The current input is shared beyond this test, so it must not keep pointing at this world's
    // input once the test ends.
    platform::Input::SetCurrent(nullptr);
}

TEST(InterfaceGlows, TheTravellingGlowGoesClockwiseFromTheBottomLeftAndThePulseStaysInItsRange) {
    WidgetWorld ui;
    platform::SceneObject& background = ui.Widget("Background", {200.f, 200.f}, {200.f, 100.f});
    platform::SceneObject& glowObject = ui.Widget(background, "Glow", {0.f, 0.f}, {10.f, 10.f});
    Example& glow = ui.world.CreateObject("Glow").AddComponent<Example>();
    glow.BgImage = background.GetComponent<platform::Image>();
    glow.GlowImage = glowObject.GetComponent<platform::Image>();
    AlphaPingPong& pulse = glowObject.AddComponent<AlphaPingPong>();
    ui.Frame(0.f);
    const float side = Example::TIME_TO_ANIMATE_COMPLETELY / 4.f;
    // Each entry is the end of a side, not its start: side 0 climbs from the bottom left to (0,
    // 100), and side 3 returns to (0, 0).
    const platform::Vec2 corners[] = {{0.f, 100.f}, {200.f, 100.f}, {200.f, 0.f}, {0.f, 0.f}};
    for (int i = 0; i < 4; ++i) {
        // The frame that reaches a corner moves on to the next one.
        float passed = 0.f;
        while (glow.CurrentIndex() == i && passed < 1.f) {
            ui.Frame(0.025f);
            passed += 0.025f;
        }
        // Every side takes a quarter of the round, although the sides are 100 and 200 long. The
        // tolerance leaves room for one frame of 0.025 s too many.
        EXPECT_NEAR(passed, side, 0.03f) << i;
        const platform::Vec2 at = platform::RectOf(glowObject)->AnchoredPosition();
        EXPECT_NEAR(at.x, corners[i].x, 0.01f) << i;
        EXPECT_NEAR(at.y, corners[i].y, 0.01f) << i;
    }
    // The extremes start at the opposite ends of the alpha range, so the samples taken over 4 s
    // can replace them.
    float lowest = 1.f, highest = 0.f;
    for (int i = 0; i < 200; ++i) {
        ui.Frame(0.02f);
        lowest = std::min(lowest, glowObject.GetComponent<platform::Image>()->GetColor().a);
        highest = std::max(highest, glowObject.GetComponent<platform::Image>()->GetColor().a);
    }
    EXPECT_NEAR(lowest, pulse.MinAlpha, 0.02f);
    EXPECT_NEAR(highest, 1.f, 0.02f);
}

}  // namespace

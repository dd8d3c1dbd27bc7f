/*
 * Drives a ScrollView with drags, taps and the wheel, and checks its offset, its events and which
 * rows can still be hit. SetUp stacks ten button rows in a masked viewport, then runs a layout
 * pass, because the scroll range depends on the content height worked out there. The offset counts
 * units scrolled down from the top, while the normalised position runs the other way, from 1 at
 * the top to 0 at the bottom.
 */
#include <gtest/gtest.h>

#include "platform/widgets/Button.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "platform/widgets/WidgetTestSupport.h"

namespace platform {
namespace {

using testing::WidgetWorld;

// A 300-unit viewport over ten 100-unit rows: it can scroll 700 units.
struct ScrollFixture : ::testing::Test {
    // The world comes first because the references below are initialised from it, and the viewport
    // precedes the content that it parents.
    WidgetWorld ui;
    SceneObject& viewport = ui.Widget("Leaderboard", {400.f, 225.f}, {300.f, 300.f});
    SceneObject& content = ui.world.CreateObject("Rows", viewport);
    ScrollView& scroll = viewport.AddComponent<ScrollView>();
    std::vector<Button*> rows;
    int clicks = 0;

    void SetUp() override {
        viewport.AddComponent<Mask>();
        content.AddComponent<RectTransform>();
        VerticalLayoutSettings settings;
        settings.fitHeightToContent = true;
        content.AddComponent<VerticalLayoutGroup>().SetSettings(settings);
        for (int i = 0; i < 10; ++i) {
            SceneObject& row = ui.world.CreateObject("Row", content);
            row.AddComponent<RectTransform>().SetSizeDelta({0.f, 100.f});
            row.AddComponent<Image>();
            rows.push_back(&row.AddComponent<Button>());
            rows.back()->onClick.Add([this] { ++clicks; });
        }
        scroll.SetContent(RectOf(content));
        ui.canvas.UpdateLayout({800, 450});
    }

    // Runs enough frames for coasting or spring-back to come to rest, so that tests can compare
    // final offsets.
    void Settle(int frames = 120) {
        for (int i = 0; i < frames; ++i) ui.Frame();
    }
};

TEST_F(ScrollFixture, DraggingScrollsAndDoesNotClickTheRowBelow) {
    EXPECT_FLOAT_EQ(scroll.Range(), 700.f);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.f);
    CanvasInput& input = ui.world.GetService<CanvasInput>();
    // The viewport's top is at y = 375, so y = 150 is 225 units down the content, in the third
    // row. After scrolling 150, y = 300 is 75 + 150 = 225 units down: the same row.
    Graphic* grabbed = input.Raycast({400.f, 150.f}).graphic;
    ui.Drag({400.f, 150.f}, {400.f, 300.f}, 10);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll.Offset(), 150.f, 1e-3f);
    // The content moved with the finger: the row it grabbed is still under it.
    EXPECT_EQ(input.Raycast({400.f, 300.f}).graphic, grabbed);

    // A tap still reaches a row.
    ui.Tap({400.f, 300.f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollFixture, FlickCoastsThenStops) {
    // The finger covers 200 units in only 4 steps, so it is still moving fast when it lifts.
    ui.Drag({400.f, 100.f}, {400.f, 300.f}, 4);
    const float released = scroll.Offset();
    Settle(400);
    EXPECT_GT(scroll.Offset(), released);
    EXPECT_LE(scroll.Offset(), 700.f);
    EXPECT_FLOAT_EQ(scroll.Velocity(), 0.f);
}

TEST_F(ScrollFixture, ElasticOverscrollSpringsBackAndClampedStops) {
    ui.Drag({400.f, 300.f}, {400.f, 100.f}, 4);  // pulls the top down, past the start
    EXPECT_LT(scroll.Offset(), 0.f);
    EXPECT_GT(scroll.Offset(), -200.f);  // stretched less than the finger moved
    Settle();
    EXPECT_FLOAT_EQ(scroll.Offset(), 0.f);

    ScrollSettings settings;
    settings.movement = ScrollSettings::Movement::Clamped;
    settings.inertia = false;
    scroll.SetSettings(settings);
    // Five drags of 270 units ask for 1350, well past the range, so the offset must stop at
    // exactly 700. With inertia off no settling is needed before the check.
    for (int i = 0; i < 5; ++i) ui.Drag({400.f, 100.f}, {400.f, 370.f}, 4);
    EXPECT_FLOAT_EQ(scroll.Offset(), 700.f);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0.f);
}

TEST_F(ScrollFixture, NormalisedPositionSetsTheOffsetAndMasksHideRowsOutside) {
    std::vector<float> heard;
    scroll.onValueChanged.Add([&](float position) { heard.push_back(position); });
    // Half way is (1 - 0.5) * 700 = 350 units down. Setting the same position again must not raise
    // a second event.
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll.Offset(), 350.f);
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(heard, (std::vector<float>{0.5f}));
    // The first row is now far above the viewport, and not hit through the mask.
    EXPECT_GT(RectOf(rows[0]->Owner())->Rect().min.y, 375.f);
    // The content's top is now at 375 + 350 = 725, so a row does lie at y = 420. Only the mask,
    // which ends at 375, keeps it from being hit.
    const CanvasHit hit = ui.world.GetService<CanvasInput>().Raycast({400.f, 420.f});
    EXPECT_EQ(hit.graphic, nullptr);
}

TEST_F(ScrollFixture, WheelScrollsAndTheBarShowsTheVisiblePart) {
    SceneObject& bar = ui.world.CreateObject("Bar", viewport);
    // The vertical anchors are only a start: once this is the scrollbar handle, the scroll view
    // moves them to mark the visible part.
    bar.AddComponent<RectTransform>().SetAnchors({0.97f, 0.f}, {1.f, 1.f});
    bar.GetComponent<RectTransform>()->SetSizeDelta({0.f, 0.f});
    scroll.SetScrollbarHandle(RectOf(bar));

    // The wheel acts on what is under the pointer, so the mouse is put over the viewport first,
    // with no button held.
    ui.input.InjectMouse({400.f, 225.f}, false);
    ui.input.InjectScroll(-5.f);  // five notches toward the bottom
    ui.Frame();
    EXPECT_FLOAT_EQ(scroll.Offset(), 5.f * scroll.Settings().wheelStep);
    ui.canvas.UpdateLayout({800, 450});
    // 300 of 1000 units show, starting 200 units down.
    EXPECT_NEAR(RectOf(bar)->AnchorMax().y, 0.8f, 1e-4f);
    EXPECT_NEAR(RectOf(bar)->AnchorMin().y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace platform

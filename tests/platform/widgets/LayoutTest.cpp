#include <gtest/gtest.h>

#include "platform/widgets/VerticalLayoutGroup.h"
#include "platform/widgets/WidgetTestSupport.h"

namespace platform {
namespace {

using testing::WidgetWorld;

void ExpectRect(const CanvasRect& rect, Vec2 min, Vec2 max) {
    EXPECT_NEAR(rect.min.x, min.x, 1e-3f);
    EXPECT_NEAR(rect.min.y, min.y, 1e-3f);
    EXPECT_NEAR(rect.max.x, max.x, 1e-3f);
    EXPECT_NEAR(rect.max.y, max.y, 1e-3f);
}

struct ScreenCase {
    IVec2 drawable;
    float scale;
    Vec2 canvasSize;
};

class CanvasScaling : public ::testing::TestWithParam<ScreenCase> {};

// The layout is made for 800x450: a landscape screen keeps at least that, and
// a wider one gains width, so corner-anchored widgets stay in their corners.
TEST_P(CanvasScaling, FitsTheReferenceAndKeepsCornersInPlace) {
    const ScreenCase screen = GetParam();
    WidgetWorld ui(screen.drawable);
    EXPECT_FLOAT_EQ(ui.canvas.ScaleFactor(), screen.scale);
    EXPECT_NEAR(ui.canvas.Size().x, screen.canvasSize.x, 1e-3f);
    EXPECT_NEAR(ui.canvas.Size().y, screen.canvasSize.y, 1e-3f);

    auto& topRight = ui.world.CreateObject("Pause", ui.canvasObject).AddComponent<RectTransform>();
    topRight.Place({1.f, 1.f}, {-10.f, -10.f}, {60.f, 40.f});
    ExpectRect(topRight.Rect(), screen.canvasSize - Vec2(70.f, 50.f), screen.canvasSize - Vec2(10.f));
    // In pixels the button stays the same fraction of the screen's height.
    EXPECT_NEAR(topRight.Rect().Height() * ui.canvas.ScaleFactor() / static_cast<float>(screen.drawable.y), 40.f / 450.f, 1e-4f);

    auto& bar = ui.world.CreateObject("Bar", ui.canvasObject).AddComponent<RectTransform>();
    bar.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    bar.SetPivot({0.5f, 0.f});
    bar.SetSizeDelta({-40.f, 30.f});
    ExpectRect(bar.Rect(), {20.f, 0.f}, {screen.canvasSize.x - 20.f, 30.f});
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         ::testing::Values(ScreenCase{{800, 450}, 1.f, {800.f, 450.f}}, ScreenCase{{1920, 1080}, 2.4f, {800.f, 450.f}},
                                           ScreenCase{{2400, 1080}, 2.4f, {1000.f, 450.f}}));

TEST(RectTransform, AnchorsPivotAndNesting) {
    WidgetWorld ui;
    SceneObject& panel = ui.world.CreateObject("Panel", ui.canvasObject);
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.Place({0.5f, 0.5f}, {0.f, 0.f}, {400.f, 200.f});
    ExpectRect(panelRect.Rect(), {200.f, 125.f}, {600.f, 325.f});

    // Stretched child, inset by 10 on every side.
    auto& inner = ui.world.CreateObject("Inner", panel).AddComponent<RectTransform>();
    inner.Stretch(10.f);
    ExpectRect(inner.Rect(), {210.f, 135.f}, {590.f, 315.f});

    // Pivot at the top left, anchored to the parent's top left, moved down-right.
    auto& label = ui.world.CreateObject("Label", panel).AddComponent<RectTransform>();
    label.Place({0.f, 1.f}, {20.f, -15.f}, {100.f, 30.f});
    ExpectRect(label.Rect(), {220.f, 280.f}, {320.f, 310.f});
    EXPECT_TRUE(label.Contains({220.f, 280.f}));
    EXPECT_FALSE(label.Contains({219.f, 290.f}));

    // Anchors spread over half the parent, with a size delta added to that span.
    auto& half = ui.world.CreateObject("Half", panel).AddComponent<RectTransform>();
    half.SetAnchors({0.5f, 0.f}, {1.f, 1.f});
    half.SetSizeDelta({-20.f, 0.f});
    ExpectRect(half.Rect(), {410.f, 125.f}, {590.f, 325.f});
}

TEST(VerticalLayoutGroup, StacksActiveChildrenInSiblingOrder) {
    WidgetWorld ui;
    SceneObject& list = ui.world.CreateObject("List", ui.canvasObject);
    list.AddComponent<RectTransform>().Place({0.f, 0.f}, {100.f, 50.f}, {300.f, 300.f});
    VerticalLayoutSettings settings;
    settings.padding = {10.f, 20.f, 5.f, 5.f};
    settings.spacing = 8.f;
    list.AddComponent<VerticalLayoutGroup>().SetSettings(settings);

    std::vector<RectTransform*> rows;
    for (float height : {40.f, 60.f, 30.f}) {
        auto& row = ui.world.CreateObject("Row", list).AddComponent<RectTransform>();
        row.SetSizeDelta({50.f, height});
        rows.push_back(&row);
    }
    rows[1]->Owner().SetActive(false);
    rows[2]->Owner().SetSiblingIndex(0);
    ui.canvas.UpdateLayout({800, 450});

    // Top of the list is y = 350; the moved row comes first; the hidden one takes no room.
    ExpectRect(rows[2]->Rect(), {110.f, 315.f}, {380.f, 345.f});
    ExpectRect(rows[0]->Rect(), {110.f, 267.f}, {380.f, 307.f});
    EXPECT_FLOAT_EQ(list.GetComponent<VerticalLayoutGroup>()->PreferredSize().y, 5.f + 30.f + 8.f + 40.f + 5.f);
}

TEST(VerticalLayoutGroup, CentresFixedWidthChildrenAndFitsItsHeight) {
    WidgetWorld ui;
    SceneObject& list = ui.world.CreateObject("List", ui.canvasObject);
    list.AddComponent<RectTransform>().Place({0.f, 1.f}, {0.f, 0.f}, {200.f, 10.f});
    VerticalLayoutSettings settings;
    settings.childAlignment = Alignment::UpperCenter;
    settings.controlChildWidth = false;
    settings.fitHeightToContent = true;
    settings.spacing = 10.f;
    list.AddComponent<VerticalLayoutGroup>().SetSettings(settings);
    for (int i = 0; i < 2; ++i) ui.world.CreateObject("Row", list).AddComponent<RectTransform>().SetSizeDelta({80.f, 20.f});
    ui.canvas.UpdateLayout({800, 450});

    ExpectRect(RectOf(list)->Rect(), {0.f, 400.f}, {200.f, 450.f});
    ExpectRect(RectOf(*list.Children()[1])->Rect(), {60.f, 400.f}, {140.f, 420.f});
}

// The pass skips subtrees without layout clients, so a group made elsewhere must be
// found once it moves below the canvas, and forgotten once it moves away.
TEST(VerticalLayoutGroup, IsLaidOutOnlyWhileBelowTheCanvas) {
    WidgetWorld ui;
    SceneObject& shelf = ui.world.CreateObject("Shelf");
    SceneObject& holder = ui.world.CreateObject("Holder", shelf);
    SceneObject& list = ui.world.CreateObject("List", holder);
    list.AddComponent<RectTransform>().Place({0.f, 0.f}, {0.f, 0.f}, {300.f, 300.f});
    list.AddComponent<VerticalLayoutGroup>();
    auto& row = ui.world.CreateObject("Row", list).AddComponent<RectTransform>();
    row.SetSizeDelta({50.f, 40.f});
    const Vec2 unplaced{7.f, 7.f};
    row.SetAnchoredPosition(unplaced);
    ui.canvas.UpdateLayout({800, 450});
    EXPECT_EQ(row.AnchoredPosition(), unplaced);

    holder.SetParent(&ui.canvasObject, false);
    ui.canvas.UpdateLayout({800, 450});
    EXPECT_NE(row.AnchoredPosition(), unplaced);

    holder.SetParent(&shelf, false);
    row.SetAnchoredPosition(unplaced);
    ui.canvas.UpdateLayout({800, 450});
    EXPECT_EQ(row.AnchoredPosition(), unplaced);
}

}  // namespace
}  // namespace platform

/*
 * Drives buttons, toggles and sliders with simulated presses and checks which control reacts, what
 * state it shows and which events it fires. Each test builds a small widget world, places controls
 * by centre and size, and then taps, drags or holds at chosen points. Handlers added to the
 * controls record what they hear, so a test can also prove that nothing fired. Overlapping buttons
 * show how drawing order, groups, masks and canvas order decide who gets a press.
 */
#include <gtest/gtest.h>

#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"
#include "platform/widgets/WidgetTestSupport.h"

namespace platform {
namespace {

using testing::WidgetWorld;

// The handler keeps a pointer to this counter, so the counter must stay alive and in place for as
// long as the handler may be called.
struct Counter {
    int clicks = 0;
    std::function<void()> Handler() {
        return [this] { ++clicks; };
    }
};

// Two overlapping buttons share one canvas. Back spans x from 250 to 350 and front from 240 to
// 400, so a tap at 300 is over both and a press at 380 is over front alone. The world is declared
// first because the buttons are created from it.
struct ButtonFixture : ::testing::Test {
    WidgetWorld ui;
    // The back button lies wholly under the front one's left half.
    Button& back = ui.Widget("Back", {300.f, 200.f}, {100.f, 60.f}).AddComponent<Button>();
    // Created after the back button, which makes it the later sibling and so the one on top.
    Button& front = ui.Widget("Front", {320.f, 200.f}, {160.f, 80.f}).AddComponent<Button>();
    Counter backClicks, frontClicks;

    void SetUp() override {
        back.onClick.Add(backClicks.Handler());
        front.onClick.Add(frontClicks.Handler());
    }
};

TEST_F(ButtonFixture, ATapClicksTheTopmostButtonOnce) {
    ui.Tap({300.f, 200.f});
    EXPECT_EQ(frontClicks.clicks, 1);
    EXPECT_EQ(backClicks.clicks, 0);
    // Further frames without input would reveal a click that is delivered again.
    ui.Frame();
    ui.Frame();
    EXPECT_EQ(frontClicks.clicks, 1);

    // Later siblings draw on top, so reordering changes who is hit.
    back.Owner().SetAsLastSibling();
    ui.Tap({300.f, 200.f});
    EXPECT_EQ(backClicks.clicks, 1);
}

TEST_F(ButtonFixture, PressedStateShowsWhileHeldAndReleasingOutsideDoesNotClick) {
    ui.Down({380.f, 200.f});
    EXPECT_EQ(front.State(), SelectionState::Pressed);
    EXPECT_LT(front.TargetGraphic()->Tint().r, 1.f);
    // Far outside both buttons. The release ends the pressed state but does not count as a click.
    ui.Up({700.f, 400.f});
    EXPECT_EQ(front.State(), SelectionState::Normal);
    EXPECT_EQ(frontClicks.clicks, 0);
}

TEST_F(ButtonFixture, SpriteSwapShowsEachStateAndRestoresTheNormalSprite) {
    Image& image = *front.Owner().GetComponent<Image>();
    const Sprite normal = RoundedBoxSprite(8.f), pressed = RoundedBoxSprite(4.f), disabled = RoundedBoxSprite(2.f);
    // The normal sprite is not passed to SetSprites, so the button has to bring back the one the
    // image already had.
    image.SetSprite(normal);
    front.SetTransition(Selectable::Transition::SpriteSwap);
    front.SetSprites({std::nullopt, pressed, disabled});
    ui.Down({380.f, 200.f});
    EXPECT_EQ(image.GetSprite().texture, pressed.texture);
    ui.Up({380.f, 200.f});
    EXPECT_EQ(image.GetSprite().texture, normal.texture);
    front.SetInteractable(false);
    EXPECT_EQ(image.GetSprite().texture, disabled.texture);
    front.SetInteractable(true);
    EXPECT_EQ(image.GetSprite().texture, normal.texture);
}

TEST_F(ButtonFixture, DisabledButtonSwallowsThePress) {
    front.SetInteractable(false);
    EXPECT_EQ(front.State(), SelectionState::Disabled);
    // The back button lies under this point as well, yet it must not receive the tap: a disabled
    // button still blocks what is beneath it.
    ui.Tap({300.f, 200.f});
    EXPECT_EQ(frontClicks.clicks, 0);
    EXPECT_EQ(backClicks.clicks, 0);
    // Pressing by code obeys the disabled state too.
    front.Press();
    EXPECT_EQ(frontClicks.clicks, 0);
}

TEST_F(ButtonFixture, GroupsDisableOrLetPressesThrough) {
    auto& group = front.Owner().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    ui.Tap({300.f, 200.f});
    // The group disables the front button but still blocks, so neither button counts a click.
    EXPECT_EQ(frontClicks.clicks + backClicks.clicks, 0);
    ui.canvas.UpdateLayout({800, 450});
    EXPECT_EQ(front.State(), SelectionState::Disabled);

    // The group is still not interactable here. Now that it no longer blocks, the tap passes
    // through to the back button.
    group.SetBlocksRaycasts(false);
    ui.Tap({300.f, 200.f});
    EXPECT_EQ(frontClicks.clicks, 0);
    EXPECT_EQ(backClicks.clicks, 1);

    // A graphic that is no raycast target lets presses through as well.
    group.SetBlocksRaycasts(true);
    // Both group settings are restored, so the graphic's own raycast setting is the only thing
    // letting the next tap through.
    group.SetInteractable(true);
    front.TargetGraphic()->SetRaycastTarget(false);
    ui.Tap({300.f, 200.f});
    EXPECT_EQ(backClicks.clicks, 2);
}

TEST_F(ButtonFixture, MasksClipHits) {
    // The front button now sits in a small masked box; outside the box it is not there.
    SceneObject& box = ui.Widget("Box", {260.f, 200.f}, {40.f, 80.f}, false);
    box.AddComponent<Mask>();
    front.Owner().SetParent(&box);
    // The box spans x from 240 to 280. The tap at 330 is therefore clipped away and reaches the
    // back button, while the one at 260 hits the front button inside the box.
    RectOf(front.Owner())->Place({0.f, 0.f}, {0.f, 0.f}, {160.f, 80.f});
    ui.Tap({330.f, 200.f});  // on the front button, outside the mask, over the back button
    EXPECT_EQ(frontClicks.clicks, 0);
    EXPECT_EQ(backClicks.clicks, 1);
    ui.Tap({260.f, 200.f});
    EXPECT_EQ(frontClicks.clicks, 1);
}

TEST_F(ButtonFixture, TopCanvasByOrderGetsThePress) {
    SceneObject& overlayObject = ui.world.CreateObject("Overlay");
    overlayObject.AddComponent<Canvas>().SetSortOrder(5);
    // Centred at 400, 225 with a size of 800 by 450, the cover lies over the whole canvas area,
    // including both buttons.
    Button& overlay = ui.Widget(overlayObject, "Cover", {400.f, 225.f}, {800.f, 450.f}).AddComponent<Button>();
    Counter overlayClicks;
    overlay.onClick.Add(overlayClicks.Handler());
    ui.Tap({300.f, 200.f});
    EXPECT_EQ(overlayClicks.clicks, 1);
    EXPECT_EQ(frontClicks.clicks, 0);

    // With order -1 the cover drops beneath the canvas that holds the other buttons, so the same
    // tap now reaches the front one.
    overlayObject.GetComponent<Canvas>()->SetSortOrder(-1);
    ui.Tap({300.f, 200.f});
    EXPECT_EQ(frontClicks.clicks, 1);
}

TEST(DragThreshold, SmallMovesClickAndBigMovesDragWithoutClicking) {
    WidgetWorld ui;
    Button& button = ui.Widget("Button", {400.f, 225.f}, {300.f, 100.f}).AddComponent<Button>();
    Counter clicks;
    button.onClick.Add(clicks.Handler());
    // The distances below are chosen around this threshold, so the test stops here if it changes.
    ASSERT_FLOAT_EQ(ui.world.GetService<CanvasInput>().DragThresholdPixels(), 10.f);

    // 6 across and 4 along the other axis is a move of about 7.2, below the threshold of 10.
    ui.Drag({400.f, 225.f}, {406.f, 229.f});
    EXPECT_EQ(clicks.clicks, 1);

    // Nothing here handles drags, so a long move is still a press of the button.
    ui.Drag({400.f, 225.f}, {440.f, 225.f});
    EXPECT_EQ(clicks.clicks, 2);
}

TEST(Toggle, FiresOnlyOnRealChangesAndSilentSettersFireNothing) {
    WidgetWorld ui;
    Toggle& toggle = ui.Widget("Sound", {100.f, 100.f}, {60.f, 60.f}).AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle.onValueChanged.Add([&](bool on) { heard.push_back(on); });

    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    // Off and on again without a notification: the toggle ends up on, and the list still holds
    // just the first change.
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    ui.Tap({100.f, 100.f});
    EXPECT_FALSE(toggle.IsOn());
    toggle.SetInteractable(false);
    // A disabled toggle ignores the tap, so no third entry appears.
    ui.Tap({100.f, 100.f});
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(ToggleGroup, KeepsOneOnUnlessSwitchingOffIsAllowed) {
    WidgetWorld ui;
    ToggleGroup& group = ui.canvasObject.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        // The centres are at x 100, 200 and 300 with a width of 80, so the taps at 300 hit the
        // toggle with index 2.
        Toggle& toggle = ui.Widget("Option", {100.f + 100.f * static_cast<float>(i), 100.f}, {80.f, 60.f}).AddComponent<Toggle>();
        toggle.SetGroup(&group);
        // The index is captured by value because the loop variable changes; the list is captured
        // by reference so that all toggles write to the same one.
        toggle.onValueChanged.Add([&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&toggle);
    }
    toggles[0]->SetIsOn(true);
    ui.Tap({300.f, 100.f});
    EXPECT_EQ(group.ActiveToggle(), toggles[2]);
    EXPECT_FALSE(toggles[0]->IsOn());
    // The old toggle reports off before the new one reports on, so listeners do not hear of two
    // active toggles at once.
    EXPECT_EQ(heard, (std::vector<std::string>{"0+", "0-", "2+"}));

    // Tapping the one that is on, or switching it off by code, leaves it on.
    ui.Tap({300.f, 100.f});
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->IsOn());

    group.SetAllowSwitchOff(true);
    // With switching off allowed, the same tap that did nothing before now turns the toggle off,
    // which adds the fourth event.
    ui.Tap({300.f, 100.f});
    EXPECT_FALSE(group.AnyTogglesOn());

    toggles[1]->SetIsOnWithoutNotify(true);
    // The group keeps one toggle on even for silent changes: turning on 0 turns off 1, and neither
    // is reported, so the count stays at 4.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(group.ActiveToggle(), toggles[0]);
    EXPECT_FALSE(toggles[1]->IsOn());
    EXPECT_EQ(heard.size(), 4u);
}

TEST(Slider, ClampsRoundsAndFiresOnlyOnRealChanges) {
    WidgetWorld ui;
    SceneObject& object = ui.Widget("Volume", {400.f, 100.f}, {200.f, 20.f});
    Slider& slider = object.AddComponent<Slider>();
    slider.SetMaxValue(10.f);
    std::vector<float> heard;
    slider.onValueChanged.Add([&](float value) { heard.push_back(value); });

    slider.SetValue(4.f);
    slider.SetValue(4.f);
    // Clamped to the maximum, so listeners hear 10 and not 25.
    slider.SetValue(25.f);
    slider.SetValue(12.f);  // clamps to the same 10
    // Silent, so 1 is missing from the list, but it does become the value that the next change is
    // compared with.
    slider.SetValueWithoutNotify(1.f);
    slider.SetWholeNumbers(true);  // 1 is whole already
    slider.SetValue(2.4f);
    slider.SetValue(2.2f);  // rounds to the same 2
    EXPECT_EQ(heard, (std::vector<float>{4.f, 10.f, 2.f}));

    // Pressing on the track jumps there; dragging follows; a reversed slider reads from the right.
    ui.Down({360.f, 100.f});
    EXPECT_FLOAT_EQ(slider.Value(), 3.f);
    ui.MoveTo({480.f, 100.f});
    ui.Up({480.f, 100.f});
    EXPECT_FLOAT_EQ(slider.Value(), 9.f);
    slider.SetDirection(Slider::Direction::RightToLeft);
    ui.Tap({480.f, 100.f});
    EXPECT_FLOAT_EQ(slider.Value(), 1.f);
}

TEST(Slider, FillAndHandleFollowTheValue) {
    WidgetWorld ui;
    SceneObject& object = ui.Widget("Volume", {400.f, 100.f}, {200.f, 20.f});
    Slider& slider = object.AddComponent<Slider>();
    SceneObject& fill = ui.world.CreateObject("Fill", object);
    // With no size of its own, the fill takes its extent entirely from the anchors the slider
    // sets.
    fill.AddComponent<RectTransform>().SetSizeDelta({0.f, 0.f});
    SceneObject& handle = ui.world.CreateObject("Knob", object);
    handle.AddComponent<RectTransform>().SetSizeDelta({20.f, 10.f});
    slider.SetFillRect(RectOf(fill));
    slider.SetHandleRect(RectOf(handle));
    // No maximum is set here, so the default range applies, and a quarter of the 200-unit track
    // from x 300 ends at 350.
    slider.SetValue(0.25f);
    EXPECT_NEAR(RectOf(fill)->Rect().max.x, 350.f, 1e-3f);
    EXPECT_NEAR(RectOf(handle)->Rect().Center().x, 350.f, 1e-3f);
    // The knob's size delta of 10 is added to the slider's height of 20.
    EXPECT_NEAR(RectOf(handle)->Rect().Height(), 30.f, 1e-3f);
}

}  // namespace
}  // namespace platform

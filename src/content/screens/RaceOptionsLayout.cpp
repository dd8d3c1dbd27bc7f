/*
 * Builds the race options screen as two panels side by side: controls on the left, steering
 * assist, laps and AI opponents on the right. Small helpers make the repeated parts, namely
 * headings, slider rows and tiles, and a running offset stacks the rows downwards. The left panel
 * holds two alternative sets of controls, one for touch and one for a controller, in the same
 * place. Widgets and tiles are registered with RaceOptionsUI as they are made, and the finished
 * screen is published through the UIManager last.
 */
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "core/util/EnumHelpers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"
#include "ui/race/RaceOptionsUI.h"
#include "ui/shell/UIManager.h"
#include "vehicle/InputControlMode.h"

using ControlMode = GameConstants::ControlMode;
using platform::Alignment;
using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

constexpr float HEADING = 44.f;
// Also the step from one slider row to the next, so rows follow each other without an extra gap.
constexpr float SLIDER_ROW = 90.f;  ///< a line of text over a slider
constexpr float TILE_HEIGHT = 104.f;
constexpr float ASSIST_HEIGHT = 72.f;

// MakeSliderRow fills all three pointers; they are null only until then.
struct SliderRow {
    SceneObject* row = nullptr;
    platform::Text* value = nullptr;
    platform::Slider* slider = nullptr;
};

// Pins `object` across its parent's width, `top` units below the parent's top.
void PinTop(SceneObject& object, float top, float height, float inset = Theme::GAP * 1.5f) {
    platform::RectTransform* rect = RectOf(object);
    // With the anchors at both sides, the width delta is relative to the parent, so -2 * inset
    // leaves one inset free on either side. The vertical anchors coincide, which makes the height
    // absolute.
    rect->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rect->SetPivot({0.5f, 1.f});
    rect->SetAnchoredPosition({0.f, -top});
    rect->SetSizeDelta({-2.f * inset, height});
}

// The text doubles as the object's name, so headings under one parent should differ.
platform::Text& Heading(platform::World& world, SceneObject& parent, const std::string& text, float top) {
    platform::Text& heading = ScreenKit::Label(world, parent, text, text, TextStyle::Heading);
    PinTop(heading.Owner(), top, HEADING);
    return heading;
}

// A row with a caption on the left, the value line on the right (or alone on the left
// when there is no caption) and the slider beneath.
SliderRow MakeSliderRow(platform::World& world, SceneObject& parent, const std::string& name, const std::string& caption, float top,
                        bool dimmable) {
    SliderRow made;
    SceneObject& row = ScreenKit::Node(world, parent, name);
    PinTop(row, top, SLIDER_ROW);
    // Only dimmable rows get a group. Callers that later ask the row for its CanvasGroup must have
    // passed true.
    if (dimmable) row.AddComponent<platform::CanvasGroup>();
    made.row = &row;
    if (!caption.empty()) {
        platform::Text& label = ScreenKit::Label(world, row, "Caption", caption, TextStyle::BodyBold);
        RectOf(label.Owner())->Place({0.f, 1.f}, {0.f, 0.f}, {260.f, 32.f});
    }
    platform::Text& value =
        ScreenKit::Label(world, row, "Value", "", TextStyle::Body, caption.empty() ? Alignment::MiddleLeft : Alignment::MiddleRight);
    value.SetWrap(false);
    // No inset, because the row is already inset itself. The value spans the full width even
    // beside a caption and stays clear of it by being aligned to the right.
    PinTop(value.Owner(), 0.f, 32.f, 0.f);
    made.value = &value;
    platform::Slider& slider = ScreenKit::MakeSlider(world, row, "Slider");
    RectOf(slider.Owner())->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    RectOf(slider.Owner())->SetPivot({0.5f, 0.f});
    // Anchored to the row's bottom and lowered by 6 units, which lets the tall touch area reach
    // slightly past the row.
    RectOf(slider.Owner())->SetAnchoredPosition({0.f, -6.f});
    RectOf(slider.Owner())->SetSizeDelta({0.f, Theme::TOUCH_TARGET});
    made.slider = &slider;
    return made;
}

platform::Toggle& ModeTile(platform::World& world, SceneObject& row, ControlMode mode, const std::string& caption, int index,
                           platform::ToggleGroup& group, RaceOptionsUI& screen) {
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    platform::Toggle& tile = ScreenKit::ChoiceTile(world, row, caption);
    platform::RectTransform* rect = RectOf(tile.Owner());
    // The row is cut into quarters: index 1 spans 0.25 to 0.5 of the width. A fifth tile would
    // need a new divisor here and in AssistTile, if it is to match.
    rect->SetAnchors({static_cast<float>(index) / 4.f, 0.f}, {static_cast<float>(index + 1) / 4.f, 1.f});
    // Half a GAP is taken off either side of the tile, which makes a full GAP between neighbours.
    rect->SetSizeDelta({-Theme::GAP, 0.f});
    tile.SetGroup(&group);
    // The sprite's key is built from the enumerator's name, so renaming a mode also changes the
    // sprite that is looked up.
    platform::Image& icon = ScreenKit::Icon(world, tile.Owner(), "Icon", art.Get("ControlModes/" + EnumHelpers::Name(mode)));
    RectOf(icon.Owner())->Place({0.5f, 1.f}, {0.f, -10.f}, {54.f, 54.f});
    platform::Text& label = ScreenKit::Label(world, tile.Owner(), "Label", caption, TextStyle::Small, Alignment::MiddleCenter);
    label.SetColor(Theme::INK);
    label.SetWrap(false);
    RectOf(label.Owner())->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    RectOf(label.Owner())->SetPivot({0.5f, 0.f});
    RectOf(label.Owner())->SetAnchoredPosition({0.f, 4.f});
    RectOf(label.Owner())->SetSizeDelta({-8.f, 32.f});
    InputControlMode& control = tile.Owner().AddComponent<InputControlMode>();
    control.ControlModeInstance = mode;
    control.InputControlModeToggle = &tile;
    // Tiles are listed in the order of the calls, which is also their order from left to right.
    screen.InputControlModes.emplace_back(&control);
    return tile;
}

// The toggle is returned and the caption is written to `label`, so one call fills both of the
// screen's fields for an assist level.
platform::Toggle& AssistTile(platform::World& world, SceneObject& row, const std::string& caption, int index, platform::ToggleGroup& group,
                             platform::Handle<platform::Text>& label) {
    platform::Toggle& tile = ScreenKit::ChoiceTile(world, row, caption);
    platform::RectTransform* rect = RectOf(tile.Owner());
    rect->SetAnchors({static_cast<float>(index) / 4.f, 0.f}, {static_cast<float>(index + 1) / 4.f, 1.f});
    rect->SetSizeDelta({-Theme::GAP, 0.f});
    tile.SetGroup(&group);
    platform::Text& text = ScreenKit::Label(world, tile.Owner(), "Label", caption, TextStyle::BodyBold, Alignment::MiddleCenter);
    text.SetWrap(false);
    label = &text;
    return tile;
}

}  // namespace

void BuildRaceOptionsScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [screen, area] = ScreenKit::MakeScreen<RaceOptionsUI>(world, shell.screens.Owner(), "RaceOptions");
    screen.SelectedAssistToggleTextColor = Theme::YELLOW;

    const float top = Theme::TOP_BAR_HEIGHT + Theme::GAP, bottom = Theme::MARGIN;
    // Makes one of the two panels between the given fractions of the screen's width. The return
    // type is spelled out because the lambda must return a reference to the panel's object, not a
    // copy.
    const auto half = [&](const std::string& name, float from, float to) -> SceneObject& {
        platform::Image& panel = ScreenKit::Panel(world, area, name);
        platform::RectTransform* rect = RectOf(panel.Owner());
        // As tall as the reference canvas allows, from the top, so taller screens leave
        // the background below rather than empty panel.
        rect->SetAnchors({from, 1.f}, {to, 1.f});
        rect->SetPivot({0.5f, 1.f});
        // Width and shift together give MARGIN at the screen's edge and GAP / 2 at the middle. For
        // the left panel the free space is (MARGIN + GAP / 2) / 2 plus the shift on the left,
        // which is MARGIN, and the same minus the shift on the right, which is GAP / 2. The right
        // panel mirrors this, so the panels are one GAP apart.
        rect->SetAnchoredPosition(
            {from == 0.f ? (Theme::MARGIN - Theme::GAP * 0.5f) * 0.5f : -(Theme::MARGIN - Theme::GAP * 0.5f) * 0.5f, -top});
        rect->SetSizeDelta({-(Theme::MARGIN + Theme::GAP * 0.5f), Theme::REFERENCE.y - top - bottom});
        return panel.Owner();
    };

    // Controls: the mode, and the sensitivity of each touch mode or of the controller.
    SceneObject& controls = half("Controls", 0.f, 0.5f);
    // The heading belongs to the panel and not to the touch node, so it stays when the touch
    // controls are hidden.
    Heading(world, controls, "CONTROLS", Theme::GAP);
    SceneObject& touch = ScreenKit::Node(world, controls, "Touch");
    screen.DefaultControlsParent = &touch;
    SceneObject& modes = ScreenKit::Node(world, touch, "Modes");
    PinTop(modes, Theme::GAP + HEADING + Theme::GAP * 0.5f, TILE_HEIGHT, Theme::GAP);
    // Replaces the width from PinTop: the row is inset by GAP / 2 and the outer tiles by another
    // GAP / 2, so they begin one GAP from the panel's edge.
    RectOf(modes)->SetSizeDelta({-2.f * Theme::GAP + Theme::GAP, TILE_HEIGHT});
    platform::ToggleGroup& modeGroup = modes.AddComponent<platform::ToggleGroup>();
    // The screen keeps the row's object here, not the ToggleGroup component on it.
    screen.ControlsToggleGroup = &modes;
    ModeTile(world, modes, ControlMode::DirectionalArrows, "Arrows", 0, modeGroup, screen);
    ModeTile(world, modes, ControlMode::VirtualWheel, "Wheel", 1, modeGroup, screen);
    ModeTile(world, modes, ControlMode::TiltSteering, "Tilt", 2, modeGroup, screen);
    ModeTile(world, modes, ControlMode::ExternalController, "Controller", 3, modeGroup, screen);
    // First slider row, 148 + 3 * GAP below the panel's top. The rows below advance y by 90 inside
    // the call, so y ends as the top of the last row, not as the next free position.
    float y = Theme::GAP + HEADING + Theme::GAP + TILE_HEIGHT + Theme::GAP;
    const SliderRow arrows = MakeSliderRow(world, touch, "Arrows", "Arrows", y, true);
    screen.ArrowSensitivitySlider = arrows.slider;
    screen.ArrowSensitivitySliderText = arrows.value;
    const SliderRow wheel = MakeSliderRow(world, touch, "Wheel", "Wheel", y += SLIDER_ROW, true);
    screen.SteeringSensitivitySlider = wheel.slider;
    screen.SteeringSensitivitySliderText = wheel.value;
    const SliderRow tilt = MakeSliderRow(world, touch, "Tilt", "Tilt", y += SLIDER_ROW, true);
    screen.TiltSensitivitySlider = tilt.slider;
    screen.TiltSensitivitySliderText = tilt.value;
    const SliderRow deadZone = MakeSliderRow(world, touch, "TiltDeadZone", "Tilt dead zone", y += SLIDER_ROW, true);
    screen.DeadZoneSensitivitySlider = deadZone.slider;
    screen.DeadZoneSensitivitySliderText = deadZone.value;

    // Lies over the same area as the touch node and is switched off at the end of this block, so
    // that the two do not show together at first.
    SceneObject& pad = ScreenKit::Node(world, controls, "Controller");
    screen.ExternalControllerParent = &pad;
    platform::Image& padIcon = ScreenKit::Icon(world, pad, "Icon", art.Get("ControlModes/ExternalController"));
    RectOf(padIcon.Owner())->Place({0.f, 1.f}, {Theme::GAP * 1.5f, -(Theme::GAP + HEADING + Theme::GAP * 0.5f)}, {72.f, 72.f});
    platform::Text& padCaption = ScreenKit::Label(world, pad, "Caption", "Controller connected", TextStyle::BodyBold);
    RectOf(padCaption.Owner())->Place({0.f, 1.f}, {Theme::GAP * 2.5f + 72.f, -(Theme::GAP + HEADING + Theme::GAP * 0.5f)}, {400.f, 72.f});
    // Back to the height of the first touch slider, so the sliders do not jump when one set of
    // controls replaces the other.
    y = Theme::GAP + HEADING + Theme::GAP + TILE_HEIGHT + Theme::GAP;
    const SliderRow padSensitivity = MakeSliderRow(world, pad, "Sensitivity", "Steering", y, false);
    screen.ExternalControllerSensitivitySlider = padSensitivity.slider;
    screen.ExternalControllerSensitivityValueText = padSensitivity.value;
    const SliderRow padDeadZone = MakeSliderRow(world, pad, "DeadZone", "Stick dead zone", y + SLIDER_ROW, false);
    screen.ControllerDeadZoneSlider = padDeadZone.slider;
    screen.ControllerDeadZoneSliderValueText = padDeadZone.value;
    pad.SetActive(false);

    // The race: steering assist, laps and the field.
    SceneObject& race = half("Race", 0.5f, 1.f);
    Heading(world, race, "STEERING ASSIST", Theme::GAP);
    SceneObject& assists = ScreenKit::Node(world, race, "Assists");
    PinTop(assists, Theme::GAP + HEADING + Theme::GAP * 0.5f, ASSIST_HEIGHT, Theme::GAP);
    RectOf(assists)->SetSizeDelta({-2.f * Theme::GAP + Theme::GAP, ASSIST_HEIGHT});
    platform::ToggleGroup& assistGroup = assists.AddComponent<platform::ToggleGroup>();
    // The label handle is passed by reference and set inside the call; it must be the field that
    // belongs to the same assist level as the toggle.
    screen.FullAssistToggle = &AssistTile(world, assists, "Full", 0, assistGroup, screen.FullAssistToggleText);
    screen.NormalAssistToggle = &AssistTile(world, assists, "Normal", 1, assistGroup, screen.NormalAssistToggleText);
    screen.LimitedAssistToggle = &AssistTile(world, assists, "Limited", 2, assistGroup, screen.LimitedAssistToggleText);
    screen.NoAssistToggle = &AssistTile(world, assists, "Off", 3, assistGroup, screen.NoAssistToggleText);
    y = Theme::GAP + HEADING + Theme::GAP * 0.5f + ASSIST_HEIGHT + Theme::GAP;
    Heading(world, race, "RACE", y);
    y += HEADING + Theme::GAP * 0.5f;
    // An empty caption leaves the line to the value alone, aligned to the left, so the text put
    // there has to name the setting as well.
    const SliderRow laps = MakeSliderRow(world, race, "Laps", "", y, false);
    screen.LapsSlider = laps.slider;
    screen.NumberOfLapsText = laps.value;
    laps.slider->SetWholeNumbers(true);
    const SliderRow quantity = MakeSliderRow(world, race, "AIQuantity", "", y += SLIDER_ROW, true);
    // Found because the row was made dimmable; the group lets the whole row, text and slider, be
    // faded or blocked at once.
    screen.AIQuantityGroup = quantity.row->GetComponent<platform::CanvasGroup>();
    screen.AIQuantitySlider = quantity.slider;
    screen.AIQuantitySliderText = quantity.value;
    quantity.slider->SetMinValue(1.f);
    quantity.slider->SetMaxValue(10.f);
    quantity.slider->SetWholeNumbers(true);
    // y now is this row's top, 340 + 3 * GAP. The online section is given y - 90 = 250 + 3 * GAP,
    // the top of the AI quantity row, so a row added between the two would shift it unless that
    // argument changes too.
    const SliderRow level = MakeSliderRow(world, race, "AIDifficulty", "", y += SLIDER_ROW, true);
    screen.AIDifficultyGroup = level.row->GetComponent<platform::CanvasGroup>();
    screen.AIDifficultySlider = level.slider;
    screen.AIDifficultySliderText = level.value;
    level.slider->SetMinValue(0.f);
    // Whole numbers from 0 to 3 give four levels of difficulty.
    level.slider->SetMaxValue(3.f);
    level.slider->SetWholeNumbers(true);
    // Online races have no AI field: their own rows take its place.
    BuildRaceOptionsOnlineSection(world, screen, race, area, y - SLIDER_ROW);

    shell.ui.RaceOptionsUIInstance = &screen;
}

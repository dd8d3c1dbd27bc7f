/*
 * Builds the car selection screen as a tree of scene objects: a row of class tiles along the
 * bottom and, above it, a stepper for the driver whose colours the car wears. Control starts in
 * `BuildCarSelectionScreen`, which makes the screen through `ScreenKit`, then fills its fields
 * with the widgets as they are created. Nothing here reacts to input or picks a car; the tiles and
 * buttons are only placed and wired. The finished screen is handed to the shell's `ui` at the end,
 * once its fields are set.
 */
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "core/util/EnumHelpers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"
#include "presentation/CarTag.h"
#include "ui/race/CarSelectionToggleElement.h"
#include "ui/race/CarSelectionUI.h"
#include "ui/shell/UIManager.h"

using CarTypes = GameConstants::CarTypes;
using platform::Alignment;
using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

constexpr Vec2 CLASS_TILE{252.f, 148.f};
constexpr float STEPPER_WIDTH = 640.f;
constexpr float STEPPER_HEIGHT = 84.f;

// A step button: a yellow square whose caption is an arrow in the display face.
platform::Button& StepButton(platform::World& world, SceneObject& parent, const std::string& name, const std::string& arrow,
                             float anchorX) {
    platform::Button& button = ScreenKit::MakeButton(world, parent, name, arrow, ScreenKit::ButtonStyle::Primary);
    // The sign of the inset follows the anchor, so both buttons move inwards: anchor 0 shifts 6
    // units right, anchor 1 shifts 6 units left. Callers should pass exactly 0 or 1, as any other
    // value takes the leftward shift.
    RectOf(button.Owner())->Place({anchorX, 0.5f}, {anchorX == 0.f ? 6.f : -6.f, 0.f}, {Theme::TOUCH_TARGET, Theme::TOUCH_TARGET});
    if (platform::Text* label = ScreenKit::CaptionOf(button.Owner())) {
        label->SetFont(Theme::DISPLAY_FONT);
        label->SetFontSize(Theme::HEADING_SIZE);
    }
    return button;
}

}  // namespace

void BuildCarSelectionScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [screen, area] = ScreenKit::MakeScreen<CarSelectionUI>(world, shell.screens.Owner(), "CarSelection");
    AddCarDragArea(world, area, UIManager::UIScreen::CarSelection);

    // The classes along the bottom, the car itself in the middle of the screen above them.
    SceneObject& classes = ScreenKit::Node(world, area, "Classes");
    // The width is four tiles and the three gaps between them. Tile `i` starts at i * (252 + GAP),
    // so the fourth ends exactly at the row's right edge; a fifth class needs this sum, both
    // arrays and the loop bound changed.
    RectOf(classes)->Place({0.5f, 0.f}, {0.f, Theme::MARGIN}, {4.f * CLASS_TILE.x + 3.f * Theme::GAP, CLASS_TILE.y});
    platform::ToggleGroup& group = classes.AddComponent<platform::ToggleGroup>();
    const CarTypes cars[] = {CarTypes::WingedCar, CarTypes::NonWingedCar, CarTypes::MidgetCar, CarTypes::BBModifiedCar};
    platform::Handle<CarSelectionToggleElement>* fields[] = {&screen.WingedSelectionElement, &screen.NonWingedSelectionElement,
                                                             &screen.MidgetToggleSelectionElement,
                                                             &screen.BBModifiedToggleSelectionElement};
    // `cars` and `fields` are parallel arrays: entry `i` of one must belong to entry `i` of the
    // other, or a tile would be wired to another class's field.
    for (int i = 0; i < 4; ++i) {
        // The enumerator's name also forms the icon's path below, so renaming an enumerator needs
        // the picture renamed too. The visible label uses the description instead.
        const std::string name = EnumHelpers::Name(cars[i]);
        platform::Toggle& tile = ScreenKit::ChoiceTile(world, classes, name);
        RectOf(tile.Owner())->Place({0.f, 0.f}, {static_cast<float>(i) * (CLASS_TILE.x + Theme::GAP), 0.f}, CLASS_TILE);
        tile.SetGroup(&group);
        platform::Image& icon = ScreenKit::Icon(world, tile.Owner(), "Icon", art.Get("CarClasses/" + name));
        RectOf(icon.Owner())->Place({0.5f, 1.f}, {0.f, -10.f}, {180.f, 90.f});
        platform::Text& label =
            ScreenKit::Label(world, tile.Owner(), "Label", EnumHelpers::Description(cars[i]), TextStyle::BodyBold, Alignment::MiddleCenter);
        label.SetWrap(false);
        RectOf(label.Owner())->Place({0.5f, 0.f}, {0.f, 6.f}, {CLASS_TILE.x - Theme::GAP, 40.f});
        CarTag& tag = tile.Owner().AddComponent<CarTag>();
        tag.Car = cars[i];
        CarSelectionToggleElement& element = tile.Owner().AddComponent<CarSelectionToggleElement>();
        element.CarToggle = &tile;
        element.Tag = &tag;
        *fields[i] = &element;
    }

    // The skin: the driver whose colours the car wears, stepped through the class's roster.
    platform::Image& stepper = ScreenKit::Panel(world, area, "Skin");
    RectOf(stepper.Owner())->Place({0.5f, 0.f}, {0.f, Theme::MARGIN + CLASS_TILE.y + Theme::GAP}, {STEPPER_WIDTH, STEPPER_HEIGHT});
    screen.PreviousCarSkinButton = &StepButton(world, stepper.Owner(), "Previous", "<", 0.f);
    screen.NextCarSkinButton = &StepButton(world, stepper.Owner(), "Next", ">", 1.f);
    platform::Text& caption = ScreenKit::Label(world, stepper.Owner(), "Caption", "DRIVER", TextStyle::Small, Alignment::UpperCenter);
    // The 24 leaves 12 units at each end besides the button itself: its 6 unit inset and 6 units
    // of clearance before the text.
    RectOf(caption.Owner())->Place({0.5f, 1.f}, {0.f, -4.f}, {STEPPER_WIDTH - 2.f * Theme::TOUCH_TARGET - 24.f, 26.f});
    platform::Text& driver = ScreenKit::Label(world, stepper.Owner(), "Driver", "", TextStyle::Heading, Alignment::LowerCenter, true);
    driver.SetWrap(false);
    driver.SetColor(Theme::YELLOW);
    RectOf(driver.Owner())->Place({0.5f, 0.f}, {0.f, 8.f}, {STEPPER_WIDTH - 2.f * Theme::TOUCH_TARGET - 24.f, 48.f});
    // The text starts empty, and this handle is how the screen reaches it to show a name.
    screen.DriverSelectedText = &driver;

    shell.ui.CarSelectionUIInstance = &screen;
}

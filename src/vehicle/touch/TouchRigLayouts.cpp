/*
 * Assembles the scene objects of the touch layouts from a few small helpers. `Rig` makes a root
 * that fills the canvas, `Button` builds a panel with a rim and a `TouchButton` on it, and
 * `Pedals` adds the same throttle and brake to every layout. The steering part differs: two arrow
 * buttons, a wheel, or nothing. `BuildForDevices` runs all three builders and stores the results
 * in the manager; it hides none of them.
 */
#include "vehicle/touch/TouchRigLayouts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/touch/TouchButton.h"
#include "vehicle/touch/TouchRig.h"
#include "vehicle/touch/TouchWheel.h"
#include "vehicle/touch/VirtualInput.h"

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

// `PANEL` and `YELLOW` match the default colours in `TouchButton` and `TouchWheel` to two decimals
// (0x1d is 29 / 255, about 0.11), so change them together if the defaults should still look the
// same.
const Color PANEL = Color::FromHex(0x1d2129, 0.72f);
const Color YELLOW = Color::FromHex(0xffd64f, 0.95f);
const Color GREEN = Color::FromHex(0xa6f007, 0.95f);
const Color INK = Color::FromHex(0xf2f2f2, 0.92f);
const Color RIM = Color::FromHex(0xffffff, 0.3f);

// A filled triangle pointing right (or left), white with soft edges, for the arrow buttons;
// painted when first shown, so a race without a window paints none.
platform::Sprite ArrowSprite(bool right) {
    constexpr int SIDE = 96;
    platform::Sprite sprite;
    // The painter runs after this function has returned, so it captures `right` by value; a
    // reference would dangle by then.
    sprite.texture = platform::Texture::Deferred(platform::IVec2(SIDE), [right] {
        constexpr int SAMPLES = 4;
        const std::array<Vec2, 3> corner{Vec2{20.f, 12.f}, Vec2{84.f, 48.f}, Vec2{20.f, 84.f}};
        // A point is inside when it lies on the left of all three edges or exactly on one, which
        // the sign of the cross product tells. Listing the corners in the opposite order would
        // reject the whole interior.
        auto inside = [&](Vec2 p) {
            for (int i = 0; i < 3; ++i) {
                const Vec2 a = corner[static_cast<std::size_t>(i)], b = corner[static_cast<std::size_t>((i + 1) % 3)];
                if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0.f) return false;  // corners run anticlockwise
            }
            return true;
        };
        // Every byte starts at 255, so the picture is white throughout and only the alpha byte is
        // written below.
        std::vector<unsigned char> pixels(SIDE * SIDE * 4, 255);
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                int covered = 0;
                for (int sy = 0; sy < SAMPLES; ++sy)
                    for (int sx = 0; sx < SAMPLES; ++sx) {
                        const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / SAMPLES;
                        const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / SAMPLES;
                        // The left arrow mirrors the sample, not the corners, because mirrored
                        // corners would run the other way round and fail the test. A sample at x =
                        // 10.125 is looked up at 96 - 10.125 = 85.875.
                        covered += inside({right ? px : SIDE - px, py}) ? 1 : 0;
                    }
                // Alpha is the share of the 16 samples that are covered: 16 give 255, 8 give 8 *
                // 255 / 16 = 127, and none gives 0.
                pixels[static_cast<std::size_t>((y * SIDE + x) * 4 + 3)] = static_cast<unsigned char>(covered * 255 / (SAMPLES * SAMPLES));
            }
        return pixels;
    });
    return sprite;
}

SceneObject& Widget(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& object = parent.GetWorld().CreateObject(name, parent);
    object.AddComponent<platform::RectTransform>().Place(anchor, position, size);
    return object;
}

platform::Image& Panel(SceneObject& object, const platform::Sprite& sprite, Color color) {
    platform::Image& image = object.AddComponent<platform::Image>();
    image.SetSprite(sprite);
    // A sprite with a border is sliced, so its rounded corners keep their shape when stretched
    // over a tall pedal; one without a border is scaled as a whole.
    image.SetType(sprite.border != platform::Vec4(0.f) ? platform::Image::Type::Sliced : platform::Image::Type::Simple);
    image.SetColor(color);
    return image;
}

// A picture or caption on a button that never takes the press itself.
void Icon(SceneObject& button, const platform::Sprite& sprite, Vec2 size, Color color) {
    SceneObject& icon = Widget(button, "Icon", Vec2(0.5f), Vec2(0.f), size);
    Panel(icon, sprite, color).SetRaycastTarget(false);
}

void Caption(SceneObject& button, const std::string& text, Vec2 size, Color color) {
    SceneObject& object = Widget(button, "Caption", Vec2(0.5f), Vec2(0.f), size);
    platform::Text& caption = object.AddComponent<platform::Text>();
    caption.SetText(text);
    caption.SetFont(platform::FONT_SPARTAN_BOLD);
    caption.SetSlant(0.2f);
    caption.SetFontSize(26.f);
    caption.SetColor(color);
    caption.SetAlignment(platform::Alignment::MiddleCenter);
    caption.SetRaycastTarget(false);
}

// The panel image goes on the button's own object and before `SetColors`, because `TouchButton`
// looks for its image there when it shows its state. The rim, icon and caption are children, so
// they get the dark tint while the button is held instead of the pressed colour.
TouchButton& Button(SceneObject& rig, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, std::string_view axis, int direction,
                    Color pressed) {
    SceneObject& object = Widget(rig, name, anchor, position, size);
    Panel(object, platform::RoundedBoxSprite(18.f), PANEL);
    // A faint rim keeps an idle button visible over dark and bright ground alike.
    SceneObject& rim = Widget(object, "Rim", Vec2(0.5f), Vec2(0.f), size);
    Panel(rim, platform::RoundedFrameSprite(18.f, 2.5f), RIM).SetRaycastTarget(false);
    TouchButton& button = object.AddComponent<TouchButton>();
    button.SetColors(PANEL, pressed);
    button.SetAxis(std::string(axis), direction);
    return button;
}

// The root is stretched over the canvas so that the widgets' anchors, such as {1, 0} for the
// bottom right, refer to the canvas corners.
TouchRig& Rig(SceneObject& canvas, const std::string& name) {
    SceneObject& root = canvas.GetWorld().CreateObject(name, canvas);
    root.AddComponent<platform::RectTransform>().Stretch();
    return root.AddComponent<TouchRig>();
}

// The pedals sit at the bottom right: the tall throttle at the edge, the brake beside it.
void Pedals(SceneObject& rig) {
    using L = TouchRigLayouts;
    const float m = L::EDGE_MARGIN;
    TouchButton& gas = Button(rig, "Throttle", {1.f, 0.f}, {-m, m}, {L::PEDAL_WIDTH, L::GAS_HEIGHT}, VirtualInput::VERTICAL, 1, GREEN);
    Caption(gas.Owner(), "GAS", {L::PEDAL_WIDTH, 40.f}, INK);
    // The offset is -28 - 112 - 20 = -160: one pedal width and a gap of 20 units to the left of
    // the throttle.
    TouchButton& brake = Button(rig, "Brake", {1.f, 0.f}, {-m - L::PEDAL_WIDTH - 20.f, m}, {L::PEDAL_WIDTH, L::BRAKE_HEIGHT},
                                VirtualInput::VERTICAL, -1, YELLOW);
    Caption(brake.Owner(), "BRAKE", {L::PEDAL_WIDTH, 40.f}, INK);
}

}  // namespace

TouchRig& TouchRigLayouts::BuildArrows(SceneObject& canvas) {
    TouchRig& rig = Rig(canvas, "ArrowControl");
    const float m = EDGE_MARGIN;
    const Vec2 size{ARROW_SIZE};
    TouchButton& left = Button(rig.Owner(), "Left", {0.f, 0.f}, {m, m}, size, VirtualInput::HORIZONTAL, -1, YELLOW);
    Icon(left.Owner(), ArrowSprite(false), Vec2(ARROW_SIZE * 0.55f), INK);
    // Starts at 28 + 124 + 20 = 172 units from the left, leaving a gap of 20 after the left arrow.
    TouchButton& right = Button(rig.Owner(), "Right", {0.f, 0.f}, {m + ARROW_SIZE + 20.f, m}, size, VirtualInput::HORIZONTAL, 1, YELLOW);
    Icon(right.Owner(), ArrowSprite(true), Vec2(ARROW_SIZE * 0.55f), INK);
    Pedals(rig.Owner());
    return rig;
}

TouchRig& TouchRigLayouts::BuildWheel(SceneObject& canvas, TouchWheel*& wheel) {
    TouchRig& rig = Rig(canvas, "WheelControl");
    SceneObject& rim = Widget(rig.Owner(), "SteeringWheel", {0.f, 0.f}, {EDGE_MARGIN, EDGE_MARGIN}, Vec2(WHEEL_SIZE));
    Panel(rim, platform::DiscSprite(WHEEL_SIZE), PANEL);
    // A dark hub leaves a ring for the thumb; the marker shows which way is up on the wheel.
    SceneObject& hub = Widget(rim, "Hub", Vec2(0.5f), Vec2(0.f), Vec2(WHEEL_SIZE * 0.46f));
    // The hub is 210 * 0.46 = 96.6 units across, which leaves a ring about 57 wide. The marker, 46
    // across, fits in that ring without touching the hub.
    Panel(hub, platform::DiscSprite(WHEEL_SIZE * 0.46f), Color::FromHex(0x15171c, 0.85f)).SetRaycastTarget(false);
    SceneObject& marker = Widget(rim, "Marker", Vec2(0.5f), Vec2(0.f), Vec2(46.f));
    Panel(marker, platform::DiscSprite(46.f), INK).SetRaycastTarget(false);
    wheel = &rim.AddComponent<TouchWheel>();
    // Colours and marker are set once the image and the marker object exist. `SetMarker` publishes
    // at once, which moves the marker from the centre, where it was created, to the top of the
    // rim.
    wheel->SetAxisName(std::string(VirtualInput::HORIZONTAL));
    wheel->SetColors(PANEL, YELLOW);
    wheel->SetMarker(&marker);
    Pedals(rig.Owner());
    return rig;
}

// No widget here presses the `HORIZONTAL` axis; the rig carries the pedals only.
TouchRig& TouchRigLayouts::BuildTilt(SceneObject& canvas) {
    TouchRig& rig = Rig(canvas, "TiltControl");
    Pedals(rig.Owner());
    return rig;
}

// `wheel` is filled in by `BuildWheel`, so it must run before the pointer is stored in `devices`.
void TouchRigLayouts::BuildForDevices(platform::SceneObject& canvas, CF2VOQManager& devices) {
    TouchWheel* wheel = nullptr;
    TouchRig& arrows = BuildArrows(canvas);
    TouchRig& wheelRig = BuildWheel(canvas, wheel);
    TouchRig& tilt = BuildTilt(canvas);
    devices.ArrowControl = &arrows;
    devices.ArrowControlRectTransform = platform::RectOf(arrows.Owner());
    devices.WheelControl = &wheelRig;
    devices.WheelControlRectTransform = platform::RectOf(wheelRig.Owner());
    devices.TiltControl = &tilt;
    devices.TiltControlRectTransform = platform::RectOf(tilt.Owner());
    devices.SteeringWheelControl = wheel;
}

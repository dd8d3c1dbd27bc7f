/*
 * Makes the themed widgets that screen layouts are put together from, each as a new object with
 * its components under a given parent. Most builders rest on Node, which makes the object and
 * stretches its rect; Panel, Label and Icon add one graphic to it, and the buttons, tiles and
 * sliders combine those with a control component. Nothing is kept between calls, so the scene
 * holds all the state. Child names such as "Label" matter, because CaptionOf finds a caption by
 * its name.
 */
#include "content/screens/ScreenKit.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

namespace ScreenKit {

namespace {

constexpr float ICON_SHARE = 0.55f;  ///< of a button's height, its icon's size
constexpr float FRAME_THICKNESS = 4.f;

struct Face {
    const char* font;
    float size;
    float slant;
    Color color;
};

// The switch has no default branch; the return after it covers a value outside the enum with the
// plain body face. Title, Heading and Number differ only in size.
Face FaceOf(TextStyle style) {
    switch (style) {
        case TextStyle::Title:
            return {Theme::DISPLAY_FONT, Theme::TITLE_SIZE, Theme::DISPLAY_SLANT, Theme::INK};
        case TextStyle::Heading:
            return {Theme::DISPLAY_FONT, Theme::HEADING_SIZE, Theme::DISPLAY_SLANT, Theme::INK};
        case TextStyle::Number:
            return {Theme::DISPLAY_FONT, Theme::NUMBER_SIZE, Theme::DISPLAY_SLANT, Theme::INK};
        case TextStyle::Body:
            return {Theme::BODY_FONT, Theme::BODY_SIZE, 0.f, Theme::INK};
        case TextStyle::BodyBold:
            return {Theme::BODY_BOLD_FONT, Theme::BODY_SIZE, 0.f, Theme::INK};
        case TextStyle::Small:
            return {Theme::BODY_FONT, Theme::SMALL_SIZE, 0.f, Theme::INK_DIM};
    }
    return {Theme::BODY_FONT, Theme::BODY_SIZE, 0.f, Theme::INK};
}

}  // namespace

Color FillOf(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return Theme::YELLOW;
        case ButtonStyle::Secondary:
            return Theme::PANEL_RAISED;
        case ButtonStyle::Go:
            return Theme::GREEN;
        case ButtonStyle::Quiet:
            // Zero alpha: the button still has a panel as its target graphic, it just can't be
            // seen.
            return {0.f, 0.f, 0.f, 0.f};
    }
    return Theme::PANEL_RAISED;
}

Color InkOf(ButtonStyle style) {
    // The two bright fills, yellow and green, take the dark ink; the other styles take the light
    // one.
    return style == ButtonStyle::Primary || style == ButtonStyle::Go ? Theme::INK_ON_ACCENT : Theme::INK;
}

platform::Canvas& MakeCanvas(platform::World& world, SceneObject* parent, const std::string& name, Theme::Layer layer) {
    // With a null parent the canvas object is made at the top of the world instead of under
    // another object.
    SceneObject& object = parent ? world.CreateObject(name, *parent) : world.CreateObject(name);
    object.AddComponent<platform::RectTransform>();
    platform::Canvas& canvas = object.AddComponent<platform::Canvas>();
    canvas.SetSortOrder(Theme::SortOrder(layer));
    canvas.SetScaling({Theme::REFERENCE});
    return canvas;
}

SceneObject& Node(platform::World& world, SceneObject& parent, const std::string& name) {
    SceneObject& object = world.CreateObject(name, parent);
    // The stretched rect is only a starting point. Callers that need a fixed place or size
    // override it afterwards.
    object.AddComponent<platform::RectTransform>().Stretch();
    return object;
}

platform::Button& ScreenRoot(platform::World& world, SceneObject& parent, const std::string& name) {
    SceneObject& object = Node(world, parent, name);
    // The button needs a graphic to take taps over the whole area, so it gets one with zero alpha.
    // Unlike Label and Icon, it stays a raycast target.
    platform::Image& catcher = object.AddComponent<platform::Image>();
    catcher.SetColor({0.f, 0.f, 0.f, 0.f});
    platform::Button& button = object.AddComponent<platform::Button>();
    button.SetTargetGraphic(&catcher);
    // No transition, since a pressed or disabled tint has no place on a graphic meant to stay
    // clear.
    button.SetTransition(platform::Selectable::Transition::None);
    object.SetActive(false);
    return button;
}

platform::Image& Panel(platform::World& world, SceneObject& parent, const std::string& name, const Color& color, float radius) {
    SceneObject& object = Node(world, parent, name);
    platform::Image& image = object.AddComponent<platform::Image>();
    image.SetSprite(platform::RoundedBoxSprite(radius));
    // Sliced drawing keeps the corners at their radius whatever size the panel is stretched to.
    image.SetType(platform::Image::Type::Sliced);
    // The panel is left as a raycast target, which the buttons and tiles built on it rely on. A
    // purely decorative panel must have that turned off by its caller, as MakeSlider does for its
    // track and fill.
    image.SetColor(color);
    return image;
}

platform::Text& Label(platform::World& world, SceneObject& parent, const std::string& name, const std::string& text, TextStyle style,
                      platform::Alignment alignment, bool literal) {
    SceneObject& object = Node(world, parent, name);
    platform::Text& label = object.AddComponent<platform::Text>();
    const Face face = FaceOf(style);
    label.SetFont(face.font);
    label.SetFontSize(face.size);
    label.SetSlant(face.slant);
    label.SetColor(face.color);
    label.SetAlignment(alignment);
    label.SetLiteral(literal);
    // A caption usually lies over a control, so it lets taps through to the graphic behind it.
    label.SetRaycastTarget(false);
    label.SetText(text);
    return label;
}

platform::Image& Icon(platform::World& world, SceneObject& parent, const std::string& name, const platform::Sprite& sprite,
                      const Color& color) {
    SceneObject& object = Node(world, parent, name);
    platform::Image& image = object.AddComponent<platform::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

platform::Button& MakeButton(platform::World& world, SceneObject& parent, const std::string& name, const std::string& caption,
                             ButtonStyle style, const platform::Sprite& icon) {
    platform::Image& fill = Panel(world, parent, name, FillOf(style));
    SceneObject& object = fill.Owner();
    platform::Button& button = object.AddComponent<platform::Button>();
    button.SetTargetGraphic(&fill);
    button.SetColors(Theme::ControlColors());
    // The default argument is an empty sprite, so a missing texture is what marks a button without
    // an icon.
    const bool withIcon = icon.texture != nullptr;
    if (withIcon) {
        platform::Image& picture = Icon(world, object, "Icon", icon, InkOf(style));
        // A square on the left, its side a share of the button's height.
        picture.Owner().GetComponent<platform::RectTransform>()->SetAnchors({0.f, 0.5f - ICON_SHARE / 2.f}, {0.f, 0.5f + ICON_SHARE / 2.f});
        // The pivot on the left edge makes the offset below the distance from the button's left
        // side to the icon's.
        picture.Owner().GetComponent<platform::RectTransform>()->SetPivot({0.f, 0.5f});
        picture.Owner().GetComponent<platform::RectTransform>()->SetAnchoredPosition({Theme::GAP, 0.f});
        // The anchors span 0.225 to 0.775 of the height, so a zero height delta gives 55% of the
        // button. The width is fixed from Theme::TOUCH_TARGET, which makes the icon square on a
        // button of that height.
        picture.Owner().GetComponent<platform::RectTransform>()->SetSizeDelta({Theme::TOUCH_TARGET * ICON_SHARE, 0.f});
    }
    platform::Text& label = Label(world, object, "Label", caption, TextStyle::BodyBold,
                                  withIcon ? platform::Alignment::MiddleLeft : platform::Alignment::MiddleCenter);
    label.SetColor(InkOf(style));
    label.SetWrap(false);
    platform::RectTransform* rect = label.Owner().GetComponent<platform::RectTransform>();
    rect->Stretch(Theme::GAP * 0.5f);
    // Works with the size set next, around a centred pivot. With an icon of width w and a gap g,
    // the label is w + 2g narrower than the button and moved right by w/2 + g/2. It then starts at
    // w + 1.5g, half a gap after the icon's end at w + g, and stops g/2 short of the right edge.
    if (withIcon) rect->SetAnchoredPosition({Theme::TOUCH_TARGET * ICON_SHARE * 0.5f + Theme::GAP * 0.5f, 0.f});
    if (withIcon) rect->SetSizeDelta({-(Theme::TOUCH_TARGET * ICON_SHARE + Theme::GAP * 2.f), -Theme::GAP});
    return button;
}

platform::Toggle& ChoiceTile(platform::World& world, SceneObject& parent, const std::string& name) {
    platform::Image& fill = Panel(world, parent, name, Theme::PANEL_RAISED);
    SceneObject& object = fill.Owner();
    platform::Toggle& toggle = object.AddComponent<platform::Toggle>();
    toggle.SetTargetGraphic(&fill);
    toggle.SetColors(Theme::ControlColors());
    SceneObject& frameObject = Node(world, object, "Frame");
    platform::Image& frame = frameObject.AddComponent<platform::Image>();
    frame.SetSprite(platform::RoundedFrameSprite(Theme::RADIUS, FRAME_THICKNESS));
    frame.SetType(platform::Image::Type::Sliced);
    frame.SetColor(Theme::YELLOW);
    frame.SetRaycastTarget(false);
    // The toggle shows the frame while it is on. The frame is a child that fills the tile and
    // takes no taps, so the panel stays the only thing to press.
    toggle.SetCheckGraphic(&frame);
    return toggle;
}

// Looks at direct children only and stops at the first one named "Label"; the result is null if
// that child has no Text. ChoiceTile makes no caption itself, so a tile has one only after its
// layout adds a child of that name.
platform::Text* CaptionOf(SceneObject& object) {
    for (SceneObject* child : object.Children())
        if (child && child->Name() == "Label") return child->GetComponent<platform::Text>();
    return nullptr;
}

platform::Slider& MakeSlider(platform::World& world, SceneObject& parent, const std::string& name) {
    constexpr float TRACK = 10.f, KNOB = 40.f;
    SceneObject& object = Node(world, parent, name);
    // The clear image covers the whole slider and is the one part left as a raycast target, so a
    // touch anywhere on the slider counts, not just one on the thin track or the knob.
    platform::Image& catcher = object.AddComponent<platform::Image>();
    catcher.SetColor({0.f, 0.f, 0.f, 0.f});
    platform::Image& track = Panel(world, object, "Track", Theme::PANEL_DEEP, TRACK / 2.f);
    track.SetRaycastTarget(false);
    platform::RectTransform* trackRect = track.Owner().GetComponent<platform::RectTransform>();
    trackRect->SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
    // 40 units narrower than the slider, so the track starts and ends 20 units in, where the
    // knob's centre stops.
    trackRect->SetSizeDelta({-KNOB, TRACK});
    // The fill and knob move along a middle strip inset by half a knob, so the knob
    // never leaves the slider at either end.
    SceneObject& strip = Node(world, object, "Strip");
    platform::RectTransform* stripRect = strip.GetComponent<platform::RectTransform>();
    stripRect->SetSizeDelta({-KNOB, 0.f});
    platform::Image& fill = Panel(world, strip, "Fill", Theme::YELLOW, TRACK / 2.f);
    fill.SetRaycastTarget(false);
    // The height is relative to the strip, which is as tall as the slider. At Theme::TOUCH_TARGET
    // height the two cancel and leave 10 units; a slider 20 units taller would get a fill of 30.
    // The knob's height below follows the same rule and comes to 40.
    fill.Owner().GetComponent<platform::RectTransform>()->SetSizeDelta({0.f, TRACK - Theme::TOUCH_TARGET});
    SceneObject& knobObject = Node(world, strip, "Handle");
    platform::Image& knob = knobObject.AddComponent<platform::Image>();
    knob.SetSprite(platform::DiscSprite(KNOB));
    knob.SetColor(Theme::INK);
    knob.SetRaycastTarget(false);
    knobObject.GetComponent<platform::RectTransform>()->SetSizeDelta({KNOB, KNOB - Theme::TOUCH_TARGET});
    platform::Slider& slider = object.AddComponent<platform::Slider>();
    // The knob shows the pressed and disabled tints, because the image that takes the touches is
    // invisible.
    slider.SetTargetGraphic(&knob);
    slider.SetColors(Theme::ControlColors());
    slider.SetFillRect(fill.Owner().GetComponent<platform::RectTransform>());
    slider.SetHandleRect(knobObject.GetComponent<platform::RectTransform>());
    return slider;
}

}  // namespace ScreenKit

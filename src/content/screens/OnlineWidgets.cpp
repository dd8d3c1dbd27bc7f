/*
 * Assembles a masked text field and a complete password popup from the kit's panels, labels and
 * buttons. The popup uses the text field for its password row, and other layouts can use the field
 * alone. Both functions only build and wire widgets to each other; reacting to clicks and reading
 * the text is left to the caller, who gets references to the parts.
 */
#include "content/screens/OnlineWidgets.h"

#include "content/screens/ScreenKit.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::ButtonStyle;
using ScreenKit::TextStyle;

namespace OnlineWidgets {

namespace {

constexpr Vec2 POPUP{640.f, 380.f};
constexpr float PAD = 32.f;  ///< inside the popup's panel
constexpr float FIELD_HEIGHT = Theme::TOUCH_TARGET;

}  // namespace

// The input field sits on the well itself, not on a child. Placing RectOf(field.Owner()) therefore
// moves and sizes the whole widget, and the text and placeholder follow because they are stretched
// inside the well.
platform::InputField& MakeTextField(platform::World& world, SceneObject& parent, const std::string& name, const std::string& placeholder) {
    platform::Image& well = ScreenKit::Panel(world, parent, name, Theme::PANEL_DEEP, Theme::SMALL_RADIUS);
    // A text longer than the well is cut at its edge.
    well.Owner().AddComponent<platform::Mask>();
    platform::InputField& field = well.Owner().AddComponent<platform::InputField>();
    // The state colours set next tint this graphic, so the well shows the field's state.
    field.SetTargetGraphic(&well);
    field.SetColors(Theme::ControlColors());
    platform::Text& text = ScreenKit::Label(world, well.Owner(), "Text", "", TextStyle::BodyBold, platform::Alignment::MiddleLeft, true);
    text.SetWrap(false);
    text.SetOverflow(platform::Text::Overflow::Truncate);
    // The placeholder below uses the same inset, so both texts occupy the same area of the well.
    RectOf(text.Owner())->Stretch(Theme::GAP);
    field.SetTextComponent(&text);
    platform::Text& hint = ScreenKit::Label(world, well.Owner(), "Placeholder", placeholder, TextStyle::Body);
    hint.SetColor(Theme::INK_DIM);
    hint.SetWrap(false);
    RectOf(hint.Owner())->Stretch(Theme::GAP);
    field.SetPlaceholder(&hint);
    platform::Image& caret = ScreenKit::Icon(world, well.Owner(), "Caret", {}, Theme::YELLOW);
    // Only the height and the starting place at the left edge matter here; the field receives the
    // rectangle itself so that it can move the caret.
    RectOf(caret.Owner())->Place({0.f, 0.5f}, {0.f, 0.f}, {3.f, Theme::BODY_SIZE + 4.f});
    field.SetCaret(RectOf(caret.Owner()));
    return field;
}

// Nesting decides what a tap meets: the scrim fills the screen area, the panel lies on the scrim,
// and the controls lie on the panel.
PasswordPopup MakePasswordPopup(platform::World& world, SceneObject& screenArea, const std::string& title,
                                const std::string& confirmCaption) {
    // The scrim takes every tap beside the panel, so nothing under the popup reacts.
    platform::Image& scrim = ScreenKit::Panel(world, screenArea, "PasswordPopup", Theme::SCRIM, 0.f);
    SceneObject& background = scrim.Owner();
    platform::Button& catcher = background.AddComponent<platform::Button>();
    catcher.SetTargetGraphic(&scrim);
    catcher.SetTransition(platform::Selectable::Transition::None);
    platform::Color fill = Theme::PANEL;
    fill.a = 1.f;
    platform::Image& panel = ScreenKit::Panel(world, background, "Panel", fill);
    RectOf(panel.Owner())->Place({0.5f, 0.5f}, {0.f, -Theme::TOP_BAR_HEIGHT / 2.f + Theme::GAP}, POPUP);
    // With a button of its own the panel keeps taps from passing up to the scrim's button, so a
    // click action put on the scrim would not fire for taps on the panel.
    platform::Button& panelCatcher = panel.Owner().AddComponent<platform::Button>();
    panelCatcher.SetTargetGraphic(&panel);
    panelCatcher.SetTransition(platform::Selectable::Transition::None);
    SceneObject& inside = panel.Owner();

    platform::Image& accent = ScreenKit::Panel(world, inside, "Accent", Theme::YELLOW, 3.f);
    // The accent is decoration; a tap on it should land on the panel behind.
    accent.SetRaycastTarget(false);
    RectOf(accent.Owner())->Place({0.f, 1.f}, {PAD, -PAD}, {8.f, 40.f});
    platform::Text& heading = ScreenKit::Label(world, inside, "Title", title, TextStyle::Heading);
    heading.SetWrap(false);
    RectOf(heading.Owner())->Place({0.f, 1.f}, {PAD + 24.f, -PAD}, {POPUP.x - 2.f * PAD - 24.f - Theme::TOUCH_TARGET, 40.f});
    platform::Button& close = ScreenKit::MakeButton(world, inside, "ClosePasswordPopupButton", "X", ButtonStyle::Quiet);
    RectOf(close.Owner())->Place({1.f, 1.f}, {-Theme::GAP * 0.5f, -Theme::GAP * 0.5f}, {Theme::TOUCH_TARGET, Theme::TOUCH_TARGET});
    if (platform::Text* x = ScreenKit::CaptionOf(close.Owner())) {
        x->SetFont(Theme::DISPLAY_FONT);
        x->SetFontSize(Theme::HEADING_SIZE);
        x->SetColor(Theme::INK_DIM);
    }

    platform::Text& message = ScreenKit::Label(world, inside, "Message", "", TextStyle::Body, platform::Alignment::UpperLeft);
    RectOf(message.Owner())->Place({0.f, 1.f}, {PAD, -(PAD + 40.f + Theme::GAP * 1.5f)}, {POPUP.x - 2.f * PAD, 70.f});
    platform::InputField& field = MakeTextField(world, inside, "PasswordField", "Password");
    // The offset adds up the rows above: 32 + 40 + 1.5 * GAP for the message's top, then its
    // height of 70 and one more GAP. A change to the message's height has to be repeated here.
    RectOf(field.Owner())
        ->Place({0.f, 1.f}, {PAD, -(PAD + 40.f + Theme::GAP * 1.5f + 70.f + Theme::GAP)}, {POPUP.x - 2.f * PAD, FIELD_HEIGHT});

    // Two equal buttons and the GAP between them fill the inner width of 576, so each is 288 - GAP
    // / 2 wide.
    const float button = (POPUP.x - 2.f * PAD - Theme::GAP) / 2.f;
    platform::Button& cancel = ScreenKit::MakeButton(world, inside, "CancelButton", "CANCEL", ButtonStyle::Secondary);
    RectOf(cancel.Owner())->Place({0.f, 0.f}, {PAD, PAD}, {button, Theme::TOUCH_TARGET});
    platform::Button& confirm = ScreenKit::MakeButton(world, inside, "ConfirmPasswordButton", confirmCaption, ButtonStyle::Primary);
    RectOf(confirm.Owner())->Place({1.f, 0.f}, {-PAD, PAD}, {button, Theme::TOUCH_TARGET});
    // Everything else is a descendant of the scrim, so activating this one object shows the whole
    // popup.
    background.SetActive(false);
    // The order must match the members of PasswordPopup, with confirm before cancel. The last
    // three are all buttons, so a swap would still compile.
    return {background, message, field, close, confirm, cancel};
}

}  // namespace OnlineWidgets

/*
 * Builds the popup in which the player types a driver name, as a tree of scene objects with a
 * scrim at the root and a panel holding the rows. No click or text handling is attached here. The
 * widgets that need it are stored in the NameEntryUI component, which is published through the
 * UIManager at the end, once its fields are filled.
 */
#include "content/screens/OnlineWidgets.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "ui/shell/NameEntryUI.h"
#include "ui/shell/UIManager.h"

using platform::Alignment;
using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::ButtonStyle;
using ScreenKit::TextStyle;

namespace {

// Rows are measured from the panel's top and the apply button from its bottom, and nothing
// reconciles the two. The feedback strip ends 208 + 2.5 * GAP below the top and the button begins
// at 368 - TOUCH_TARGET, so they stay apart while 2.5 * GAP + TOUCH_TARGET is below 160.
constexpr Vec2 POPUP{720.f, 400.f};
constexpr float PAD = 32.f;
constexpr float TITLE = 40.f;
constexpr float PICTURE = 96.f;
constexpr float FEEDBACK = 40.f;
// Room for every name the check refuses as too long, so that the player sees why.
constexpr int FIELD_CHARACTER_LIMIT = 32;

}  // namespace

// Over the settings screen, on the name popup's canvas: the screen's root dims everything
// and closes the popup when tapped beside the panel.
void BuildNameEntryPopup(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [popup, area] = ScreenKit::MakeScreen<NameEntryUI>(world, shell.namePopup.Owner(), "NameEntry");
    // The result is used without a null check, so the screen's root has to carry an Image already.
    area.GetComponent<platform::Image>()->SetColor(Theme::SCRIM);

    // Full alpha on a copy: the scrim does not show through the panel, and the theme's own colour
    // stays as it is.
    platform::Color fill = Theme::PANEL;
    fill.a = 1.f;
    platform::Image& panel = ScreenKit::Panel(world, area, "Panel", fill);
    // Half the top bar's height downwards would centre the panel in the space below the bar; GAP
    // lifts it a little from there.
    RectOf(panel.Owner())->Place({0.5f, 0.5f}, {0.f, -Theme::TOP_BAR_HEIGHT / 2.f + Theme::GAP}, POPUP);
    // A tap on the panel would otherwise pass up to the root and close the popup.
    platform::Button& catcher = panel.Owner().AddComponent<platform::Button>();
    catcher.SetTargetGraphic(&panel);
    // The button is there to take taps, so pressing the panel must not tint it like a real button.
    catcher.SetTransition(platform::Selectable::Transition::None);
    SceneObject& inside = panel.Owner();

    platform::Image& accent = ScreenKit::Panel(world, inside, "Accent", Theme::YELLOW, 3.f);
    accent.SetRaycastTarget(false);
    RectOf(accent.Owner())->Place({0.f, 1.f}, {PAD, -PAD}, {8.f, TITLE});
    platform::Text& title = ScreenKit::Label(world, inside, "Title", "DRIVER NAME", TextStyle::Heading);
    title.SetWrap(false);
    // The width stops short of the close button: 720 - 64 - 24 - TOUCH_TARGET leaves 632 -
    // TOUCH_TARGET.
    RectOf(title.Owner())->Place({0.f, 1.f}, {PAD + 24.f, -PAD}, {POPUP.x - 2.f * PAD - 24.f - Theme::TOUCH_TARGET, TITLE});
    platform::Button& close = ScreenKit::MakeButton(world, inside, "CloseButton", "X", ButtonStyle::Quiet);
    RectOf(close.Owner())->Place({1.f, 1.f}, {-Theme::GAP * 0.5f, -Theme::GAP * 0.5f}, {Theme::TOUCH_TARGET, Theme::TOUCH_TARGET});
    // Without a caption the button simply keeps the look that its style gave it.
    if (platform::Text* x = ScreenKit::CaptionOf(close.Owner())) {
        x->SetFont(Theme::DISPLAY_FONT);
        x->SetFontSize(Theme::HEADING_SIZE);
        x->SetColor(Theme::INK_DIM);
    }

    // Shared top of the picture and the hint beside it, 72 + 1.5 * GAP below the panel's top.
    const float rowTop = PAD + TITLE + Theme::GAP * 1.5f;
    platform::Image& picture = ScreenKit::Icon(world, inside, "ProfilePicture", art.Get("Settings/Driver"), {1.f, 1.f, 1.f, 1.f});
    RectOf(picture.Owner())->Place({0.f, 1.f}, {PAD, -rowTop}, {PICTURE, PICTURE});
    const float fieldLeft = PAD + PICTURE + Theme::GAP * 1.5f;
    const float fieldWidth = POPUP.x - fieldLeft - PAD;
    platform::Text& hint =
        ScreenKit::Label(world, inside, "Hint", "5 to 24 letters, digits or spaces", TextStyle::Small, Alignment::MiddleLeft);
    hint.SetWrap(false);
    hint.SetColor(Theme::INK_DIM);
    RectOf(hint.Owner())->Place({0.f, 1.f}, {fieldLeft, -rowTop}, {fieldWidth, 24.f});
    platform::InputField& field = OnlineWidgets::MakeTextField(world, inside, "DriverNameInputField", "Your driver name");
    // The hint promises 24 characters at most, so a name of 25 to 32 can still be typed whole.
    field.SetCharacterLimit(FIELD_CHARACTER_LIMIT);
    // Subtracting the field's own height puts its bottom edge level with the picture's, at rowTop
    // + 96.
    RectOf(field.Owner())->Place({0.f, 1.f}, {fieldLeft, -(rowTop + PICTURE - Theme::TOUCH_TARGET)}, {fieldWidth, Theme::TOUCH_TARGET});

    // The feedback sits on a strip of its own, shown only while there is something to say.
    platform::Image& strip = ScreenKit::Panel(world, inside, "Feedback", Theme::PANEL_DEEP, Theme::SMALL_RADIUS);
    strip.SetRaycastTarget(false);
    RectOf(strip.Owner())->Place({0.f, 1.f}, {PAD, -(rowTop + PICTURE + Theme::GAP)}, {POPUP.x - 2.f * PAD, FEEDBACK});
    platform::Text& feedback =
        ScreenKit::Label(world, strip.Owner(), "PlayerNameFeedbackText", "", TextStyle::BodyBold, Alignment::MiddleCenter);
    feedback.SetWrap(false);
    feedback.SetColor(Theme::YELLOW);
    RectOf(feedback.Owner())->Stretch(4.f);
    // The text is a child of the strip and disappears with it, which is why the popup is given
    // both.
    strip.Owner().SetActive(false);

    platform::Button& apply = ScreenKit::MakeButton(world, inside, "ApplyButton", "APPLY", ButtonStyle::Primary);
    RectOf(apply.Owner())->Place({1.f, 0.f}, {-PAD, PAD}, {260.f, Theme::TOUCH_TARGET});

    popup.CloseButton = &close;
    popup.ApplyButton = &apply;
    popup.ProfilePictureImage = &picture;
    popup.PlayerNameFeedbackText = &feedback;
    popup.PlayerNameFeedbackPanel = &strip.Owner();
    popup.DriverNameInputField = &field;
    shell.ui.NameEntryUIInstance = &popup;
}

/*
 * Builds the player-support dialog: a scrim with three cards on it, one for the form and two for
 * the outcome of a send. Small helpers lay out a card, its corner button, captions, input fields
 * and notices; BuildCustomerSupport stacks the pieces and hands the widgets to a CustomerSupportUI
 * component. No click handlers are attached here, so what the buttons do rests with that component
 * and the fields filled in at the end. The cards are children of the scrim's object, so hiding
 * that one object closes the dialog as a whole. The shell gets its pointer to the form last, when
 * the fields are set.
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
#include "platform/widgets/Text.h"
#include "ui/shell/CustomerSupportUI.h"
#include "ui/shell/UIManager.h"

using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::ButtonStyle;
using ScreenKit::TextStyle;

namespace {

// The form's rows are measured down from its top and its buttons up from its bottom, so the height
// must cover both: 296 units of padding, title, captions and comment well, plus two gaps and two
// touch targets. A lower card would let the comment well run into the buttons.
constexpr Vec2 FORM{900.f, 520.f};
constexpr Vec2 NOTICE{700.f, 340.f};
constexpr float PAD = 32.f;  ///< inside a panel
constexpr float TITLE_HEIGHT = 40.f;
constexpr float LABEL_HEIGHT = 30.f;
constexpr float COMMENT_HEIGHT = 132.f;
constexpr float BUTTON_WIDTH = 260.f;
constexpr int NAME_LIMIT = 40;      ///< code points
constexpr int EMAIL_LIMIT = 120;    ///< code points
constexpr int COMMENT_LIMIT = 800;  ///< code points

/// An opaque panel centred in the room below the top bar, which takes its own taps so
/// that only a tap beside it reaches the backdrop.
SceneObject& Card(platform::World& world, SceneObject& parent, const std::string& name, Vec2 size, const std::string& title) {
    platform::Color fill = Theme::PANEL;
    // Whatever alpha the theme gives its panels, the card is solid, so nothing behind it shows
    // through the text.
    fill.a = 1.f;
    platform::Image& panel = ScreenKit::Panel(world, parent, name, fill);
    // Half the top bar's height down centres the card in the room beneath the bar; the added gap
    // then lifts it slightly above that centre.
    RectOf(panel.Owner())->Place({0.5f, 0.5f}, {0.f, -Theme::TOP_BAR_HEIGHT / 2.f + Theme::GAP}, size);
    platform::Button& catcher = panel.Owner().AddComponent<platform::Button>();
    catcher.SetTargetGraphic(&panel);
    // This button is there to absorb taps, so it must not light up or fade as a real control
    // would.
    catcher.SetTransition(platform::Selectable::Transition::None);
    platform::Image& accent = ScreenKit::Panel(world, panel.Owner(), "Accent", Theme::YELLOW, 3.f);
    accent.SetRaycastTarget(false);
    RectOf(accent.Owner())->Place({0.f, 1.f}, {PAD, -PAD}, {8.f, TITLE_HEIGHT});
    platform::Text& heading = ScreenKit::Label(world, panel.Owner(), "Title", title, TextStyle::Heading);
    heading.SetWrap(false);
    // The heading starts 24 units right of the accent bar's left edge and ends before the corner
    // button's place. On a 700 wide notice that leaves 700 - 64 - 24 = 612, less one touch target;
    // the notices keep this room free although they have no corner button.
    RectOf(heading.Owner())->Place({0.f, 1.f}, {PAD + 24.f, -PAD}, {size.x - 2.f * PAD - 24.f - Theme::TOUCH_TARGET, TITLE_HEIGHT});
    return panel.Owner();
}

platform::Button& CornerClose(platform::World& world, SceneObject& card, const std::string& name) {
    platform::Button& close = ScreenKit::MakeButton(world, card, name, "X", ButtonStyle::Quiet);
    RectOf(close.Owner())->Place({1.f, 1.f}, {-Theme::GAP * 0.5f, -Theme::GAP * 0.5f}, {Theme::TOUCH_TARGET, Theme::TOUCH_TARGET});
    // The caption is looked up through a pointer that may be null, so the button simply keeps its
    // default look if it has none.
    if (platform::Text* x = ScreenKit::CaptionOf(close.Owner())) {
        x->SetFont(Theme::DISPLAY_FONT);
        x->SetFontSize(Theme::HEADING_SIZE);
        x->SetColor(Theme::INK_DIM);
    }
    return close;
}

/// A dim caption over a field, its top `top` below the card's top.
void FieldLabel(platform::World& world, SceneObject& card, const std::string& name, const std::string& text, Vec2 at, float width) {
    platform::Text& label = ScreenKit::Label(world, card, name, text, TextStyle::Small);
    label.SetColor(Theme::INK_DIM);
    label.SetWrap(false);
    RectOf(label.Owner())->Place({0.f, 1.f}, at, {width, LABEL_HEIGHT});
}

platform::InputField& Field(platform::World& world, SceneObject& card, const std::string& name, const std::string& placeholder, Vec2 at,
                            Vec2 size, int limit) {
    platform::InputField& field = OnlineWidgets::MakeTextField(world, card, name, placeholder);
    field.SetCharacterLimit(limit);
    // The position is taken from the card's top left corner with y pointing up, so callers pass
    // negative y values to go down.
    RectOf(field.Owner())->Place({0.f, 1.f}, at, size);
    return field;
}

/// A notice after a send: a title, a line of text and a button that closes the form.
SceneObject& Notice(platform::World& world, SceneObject& backdrop, const std::string& name, const std::string& title,
                    const std::string& text, platform::Button*& close) {
    SceneObject& card = Card(world, backdrop, name, NOTICE, title);
    platform::Text& message = ScreenKit::Label(world, card, "Message", text, TextStyle::Body, platform::Alignment::UpperLeft);
    // The text starts one and a half gaps under the title and is 700 - 64 = 636 wide. Its height
    // is fixed at 130, so a longer message needs a taller notice as well.
    RectOf(message.Owner())->Place({0.f, 1.f}, {PAD, -(PAD + TITLE_HEIGHT + Theme::GAP * 1.5f)}, {NOTICE.x - 2.f * PAD, 130.f});
    // The button goes back through the reference parameter because the return value is already
    // taken by the card. Whatever the caller's pointer held before is overwritten.
    close = &ScreenKit::MakeButton(world, card, name + "CloseButton", "CLOSE", ButtonStyle::Primary);
    RectOf(close->Owner())->Place({0.5f, 0.f}, {0.f, PAD}, {BUTTON_WIDTH, Theme::TOUCH_TARGET});
    card.SetActive(false);
    return card;
}

}  // namespace

void BuildCustomerSupport(ShellContext& shell) {
    platform::World& world = shell.world;
    SceneObject& holder = ScreenKit::Node(world, shell.namePopup.Owner(), "CustomerSupport");
    // The component sits on the holder, outside the backdrop that is hidden at the end, so closing
    // the dialog does not switch off the object that has to open it again.
    CustomerSupportUI& form = holder.AddComponent<CustomerSupportUI>();

    // The scrim takes every tap beside the panels and closes the form, as the player expects.
    platform::Image& scrim = ScreenKit::Panel(world, holder, "CustomerSupportBackground", Theme::SCRIM, 0.f);
    SceneObject& backdrop = scrim.Owner();
    platform::Button& backdropButton = backdrop.AddComponent<platform::Button>();
    backdropButton.SetTargetGraphic(&scrim);
    backdropButton.SetTransition(platform::Selectable::Transition::None);

    SceneObject& card = Card(world, backdrop, "CustomerSupportForm", FORM, "PLAYER SUPPORT");
    platform::Button& quit = CornerClose(world, card, "CustomerSupportQuitButton");
    // 900 - 64 leaves 836 units between the paddings. Name and e-mail share them with one gap
    // between: a gap of 16, for example, would give two columns of 410.
    const float inner = FORM.x - 2.f * PAD;
    const float half = (inner - Theme::GAP) / 2.f;
    // A running cursor for the top edge of the next row. It starts 72 units and a gap below the
    // card's top and grows more negative with each row, so the statements below depend on their
    // order.
    float top = -(PAD + TITLE_HEIGHT + Theme::GAP);
    FieldLabel(world, card, "NameLabel", "Your name", {PAD, top}, half);
    FieldLabel(world, card, "EmailLabel", "E-mail for our reply", {PAD + half + Theme::GAP, top}, half);
    // No gap is added here: a caption belongs to the field right under it, while the step after a
    // field does add one.
    top -= LABEL_HEIGHT;
    platform::InputField& name =
        Field(world, card, "CustomerSupportNameField", "Name", {PAD, top}, {half, Theme::TOUCH_TARGET}, NAME_LIMIT);
    name.SetContentType(platform::InputField::ContentType::Name);
    platform::InputField& email = Field(world, card, "CustomerSupportEmailField", "name@example.com", {PAD + half + Theme::GAP, top},
                                        {half, Theme::TOUCH_TARGET}, EMAIL_LIMIT);
    top -= Theme::TOUCH_TARGET + Theme::GAP;
    FieldLabel(world, card, "CommentsLabel", "What happened? The game's log goes with it.", {PAD, top}, inner);
    top -= LABEL_HEIGHT;
    platform::InputField& comments =
        Field(world, card, "CustomerSupportCommentsField", "Tell us about the problem", {PAD, top}, {inner, COMMENT_HEIGHT}, COMMENT_LIMIT);
    // A comment runs over several lines from the top of its well.
    if (platform::Text* text = comments.TextComponent()) {
        text->SetWrap(true);
        text->SetAlignment(platform::Alignment::UpperLeft);
    }
    // The hint must be aligned like the typed text, or it would stand elsewhere in the well than
    // the first letter. The cast gives null both for a missing placeholder and for one that is not
    // a text, and the alignment is then left alone.
    if (auto* hint = dynamic_cast<platform::Text*>(comments.Placeholder())) hint->SetAlignment(platform::Alignment::UpperLeft);

    platform::Button& mail = ScreenKit::MakeButton(world, card, "EmailButton", "E-MAIL US", ButtonStyle::Secondary);
    RectOf(mail.Owner())->Place({0.f, 0.f}, {PAD, PAD}, {BUTTON_WIDTH, Theme::TOUCH_TARGET});
    platform::Button& submit = ScreenKit::MakeButton(world, card, "CustomerSupportSubmitButton", "SUBMIT", ButtonStyle::Primary);
    RectOf(submit.Owner())->Place({1.f, 0.f}, {-PAD, PAD}, {BUTTON_WIDTH, Theme::TOUCH_TARGET});
    platform::Text& sending = ScreenKit::Label(world, card, "SendingLogsText", CustomerSupportUI::SENDING_TEXT, TextStyle::BodyBold,
                                               platform::Alignment::MiddleRight);
    sending.SetColor(Theme::YELLOW);
    sending.SetWrap(false);
    // Exactly the submit button's rectangle: the text is meant to take the button's place during a
    // send, so the two should not be visible together.
    RectOf(sending.Owner())->Place({1.f, 0.f}, {-PAD, PAD}, {BUTTON_WIDTH, Theme::TOUCH_TARGET});
    sending.Owner().SetActive(false);

    // Both stay null until Notice fills them in, so they may be read only after the two calls
    // below.
    platform::Button* successClose = nullptr;
    platform::Button* failedClose = nullptr;
    SceneObject& success = Notice(world, backdrop, "CustomerSupportSuccess", "REQUEST SENT",
                                  "Thank you. Your request and the game's log have reached us, and we will answer at the "
                                  "e-mail address you gave.",
                                  successClose);
    SceneObject& failure = Notice(world, backdrop, "CustomerSupportError", "NOT SENT",
                                  "Your request could not be sent. Check your connection and try again in a moment.", failedClose);

    form.CustomerSupportBackgroundScreen = &backdrop;
    form.CustomerSupportSendLogsScreen = &card;
    form.CustomerSupportOnSuccessBackground = &success;
    form.CustomerSupportOnErrorBackground = &failure;
    form.CustomerSupportNameField = &name;
    form.CustomerSupportEmailField = &email;
    form.CustomerSupportCommentsField = &comments;
    form.CustomerSupportSubmitButton = &submit;
    form.SendingLogsText = &sending;
    form.CustomerSupportQuitButton = &quit;
    // Keep the pairs together: failedClose lies on the error notice and successClose on the
    // success notice. Swapped, a handler would answer to the button of the other card.
    form.FailedSendCloseButton = failedClose;
    form.SuccessSendCloseButton = successClose;
    form.CloseCSBackgroundButton = &backdropButton;
    form.EmailButtonClicked = &mail;
    // The form card stays active inside the hidden backdrop while both notices are off, so
    // activating the backdrop alone brings up the form.
    backdrop.SetActive(false);
    shell.ui.CustomerSupportUIInstance = &form;
}

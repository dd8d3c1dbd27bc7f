/*
 * Edits one string from the text typed each frame while the field has focus, and keeps the shown
 * text, placeholder and caret in step with it. OnFrame reads the input, Type and Erase rebuild the
 * string as code points, and Set stores it, shows it and raises the change event. Focus and
 * EndEdit bracket an edit by switching text input on and off. Layout places the caret at the end
 * of the shown text.
 */
#include "platform/widgets/InputField.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextMarkup.h"

namespace platform {
namespace {

constexpr double CARET_BLINK = 0.5;  ///< s on, then as long off

bool IsAsciiLetter(char32_t code) {
    return (code >= U'a' && code <= U'z') || (code >= U'A' && code <= U'Z');
}
bool IsDigit(char32_t code) {
    return code >= U'0' && code <= U'9';
}

std::u32string Limited(std::u32string codes, int limit) {
    // A limit of zero or less means none, and testing it first also keeps a negative value out of
    // the unsigned cast.
    if (limit > 0 && codes.size() > static_cast<std::size_t>(limit)) codes.resize(static_cast<std::size_t>(limit));
    return codes;
}

}  // namespace

Text* InputField::TextComponent() const {
    return static_cast<Text*>(textComponent_.Get());
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    if (text) text->SetLiteral(true);
    ShowText();
}

Input* InputField::GetInput() const {
    return GetWorld().GetService<CanvasInput>().GetInput();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit;
    // Passes the stored text through the new limit: going down to 4 turns "abcdef" into "abcd" and
    // raises the change event, while a limit that cuts nothing stays silent.
    Set(text_, true);
}

void InputField::Set(const std::string& text, bool notify) {
    // Cutting decoded code points cannot split a UTF-8 sequence. Only the length is enforced here;
    // the content type's rules are applied to typed characters in Type.
    const std::string next = EncodeUtf8(Limited(DecodeUtf8(text), characterLimit_));
    if (next == text_) return;
    // Stored before the event, so a handler that reads the text sees the new value, and one that
    // sets the same text again stops at the check above.
    text_ = next;
    ShowText();
    if (notify) onValueChanged.Raise(text_);
}

bool InputField::Accept(const std::u32string& before, char32_t& code) const {
    // Control characters, line breaks and tabs among them, are refused for all content types.
    if (code < 0x20 || code == 0x7f) return false;
    if (characterLimit_ > 0 && before.size() >= static_cast<std::size_t>(characterLimit_)) return false;
    switch (contentType_) {
        case ContentType::Standard:
            return true;
        case ContentType::Integer:
            return IsDigit(code) || (code == U'-' && before.empty());
        case ContentType::Name: {
            // An empty field counts as following a space, so the first letter is capitalised like
            // any other word start.
            const char32_t previous = before.empty() ? U' ' : before.back();
            if (code == U' ') return !before.empty() && previous != U' ';
            if (!(IsAsciiLetter(code) || IsDigit(code) || code == U'-' || code == U'\'' || code >= 0x80)) return false;
            // The change goes back through the reference, and Type appends the changed code: "anna
            // lee" becomes "Anna Lee". Letters from 0x80 up are kept as typed.
            if (previous == U' ' && code >= U'a' && code <= U'z') code = code - U'a' + U'A';
            return true;
        }
    }
    return false;
}

void InputField::Focus() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    focusTime_ = GetWorld().GetTime().unscaledTime;
    if (Input* input = GetInput()) input->StartTextInput();
    ShowText();
}

void InputField::EndEdit() {
    // Return, a deselect and a disable can all lead here, and this check keeps onEndEdit to one
    // raise per edit.
    if (!focused_) return;
    // Cleared before ShowText, which shows the placeholder only without focus, and before the
    // event, so a handler may call Focus again.
    focused_ = false;
    if (Input* input = GetInput()) input->StopTextInput();
    ShowText();
    onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (IsActiveAndEnabled()) Focus();
}

void InputField::OnDeselect() {
    EndEdit();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    EndEdit();
}

void InputField::OnFrame() {
    Input* input = GetInput();
    if (!focused_ || !input) return;
    // Typed text is handled before Return, so characters arriving in the same frame are part of
    // what onEndEdit reports.
    if (!input->TextInput().empty()) Type(input->TextInput());
    if (input->GetKeyDown(Key::Backspace)) Erase();
    if (input->GetKeyDown(Key::Return)) EndEdit();
}

void InputField::Type(const std::string& typed) {
    std::u32string codes = DecodeUtf8(text_);
    // Each code is judged against the text accepted so far, so typing "1-2" into an empty Integer
    // field gives "12".
    for (char32_t code : DecodeUtf8(typed))
        if (Accept(codes, code)) codes.push_back(code);
    Set(EncodeUtf8(codes), true);
}

void InputField::Erase() {
    std::u32string codes = DecodeUtf8(text_);
    if (codes.empty()) return;
    // Removes one code point, so a combining accent goes before its base letter.
    codes.pop_back();
    Set(EncodeUtf8(codes), true);
}

void InputField::ShowText() const {
    if (Text* text = TextComponent()) text->SetText(text_);
    if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty() && !focused_);
}

void InputField::Layout() {
    Selectable::Layout();
    RectTransform* caret = caret_.Get();
    Text* text = TextComponent();
    if (!caret || !text) return;
    const double since = GetWorld().GetTime().unscaledTime - focusTime_;
    // Time since focus wraps at one second: 0.3 shows the caret, 0.7 hides it and 1.2 shows it
    // again. Focus resets the start, so editing begins with the caret visible.
    const bool visible = focused_ && std::fmod(since, 2.0 * CARET_BLINK) < CARET_BLINK;
    caret->Owner().SetActive(visible);
    if (!visible) return;
    float lineHeight = 0.f;
    const Vec2 end = text->EndPosition(&lineHeight);
    const CanvasRect parent = caret->ParentRect();
    // With both anchors on the parent's lower left corner, the anchored position is an offset from
    // that corner, hence the subtraction of parent.min below. A line height of 20 gives a bar 16
    // high, centred 5 above the text's end position.
    caret->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    caret->SetPivot({0.f, 0.5f});
    caret->SetSizeDelta({caret->SizeDelta().x, lineHeight * 0.8f});
    caret->SetAnchoredPosition(end + Vec2(1.f, lineHeight * 0.25f) - parent.min);
}

}  // namespace platform

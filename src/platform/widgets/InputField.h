#pragma once

#include <string>

#include "platform/base/Event.h"
#include "platform/widgets/Selectable.h"

namespace platform {

class Graphic;
class Input;
class RectTransform;
class Text;

/// A line of text the player types. A tap starts editing (and the screen
/// keyboard); Return, a tap elsewhere or `EndEdit` finishes it and raises
/// `onEndEdit`. `onValueChanged` is raised for each real change, typed or set
/// by `SetText`. The text shows literally, so typed markup is never obeyed.
class InputField : public Selectable {
public:
    enum class ContentType {
        Standard,  ///< anything printable
        Integer,   ///< digits, with a minus sign first
        Name,      ///< letters, digits, spaces, hyphens and apostrophes; each word starts capitalised
    };

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text) { Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
    /// Code points; 0 for no limit. Also cuts text set by code.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type) { contentType_ = type; }

    /// Where the text shows.
    Text* TextComponent() const;
    void SetTextComponent(Text* text);
    /// Shown while the text is empty.
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder) { placeholder_ = placeholder; }
    /// A thin bar that follows the end of the text while editing; a child of the field.
    RectTransform* Caret() const { return caret_.Get(); }
    void SetCaret(RectTransform* caret) { caret_ = caret; }

    bool IsFocused() const { return focused_; }
    void Focus();
    void EndEdit();

    void OnPointerClick(const PointerEvent& event) override;
    void OnDeselect() override;
    void Layout() override;

    /// Whether `code` may be typed after `before` under this field's rules; may change its case.
    bool Accept(const std::u32string& before, char32_t& code) const;

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    void Set(const std::string& text, bool notify);
    void Type(const std::string& typed);
    void Erase();
    Input* GetInput() const;
    void ShowText() const;

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Handle<Component> textComponent_;
    Handle<Graphic> placeholder_;
    Handle<RectTransform> caret_;
    bool focused_ = false;
    double focusTime_ = 0.0;
};

}  // namespace platform

#pragma once

#include <string>
#include <vector>

#include "platform/widgets/Alignment.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/TextLayout.h"
#include "platform/widgets/VerticalLayoutGroup.h"

namespace platform {

/// Font files the interface can rely on being installed.
inline constexpr const char* FONT_PLAY_REGULAR = "/usr/share/fonts/truetype/play/Play-Regular.ttf";
inline constexpr const char* FONT_PLAY_BOLD = "/usr/share/fonts/truetype/play/Play-Bold.ttf";
inline constexpr const char* FONT_SPARTAN_BOLD = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";

/// A stroke around every glyph, drawn beneath them.
struct TextOutline {
    bool enabled = false;
    Color color{0.f, 0.f, 0.f, 1.f};
    float width = 1.f;  ///< canvas units
};

/// UTF-8 text drawn in its rectangle, with rich markup (see `ParseMarkup`)
/// unless it is literal. Glyphs are rasterised at the canvas's real pixel size.
class Text : public Graphic, public PreferredSizeSource {
public:
    enum class Overflow { Overflow, Truncate };  ///< Truncate drops lines that fall below the rectangle

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    /// Font file path; `BoldFont` empty uses the file's bold sibling or thickens it.
    const std::string& Font() const { return font_; }
    void SetFont(std::string path);
    const std::string& BoldFont() const { return boldFont_; }
    void SetBoldFont(std::string path);
    /// Horizontal shear for a leaning display face (0.2 is a fifth of the height).
    float Slant() const { return slant_; }
    void SetSlant(float slant) { Change(slant_, slant); }
    float FontSize() const { return fontSize_; }  ///< canvas units
    void SetFontSize(float size) { Change(fontSize_, size); }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment) { alignment_ = alignment; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { Change(wrap_, wrap); }
    Overflow GetOverflow() const { return overflow_; }
    void SetOverflow(Overflow overflow) { overflow_ = overflow; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { Change(lineSpacing_, spacing); }
    const TextOutline& Outline() const { return outline_; }
    void SetOutline(const TextOutline& outline) { outline_ = outline; }
    /// Literal text shows markup characters as they are (for text from outside).
    bool Literal() const { return literal_; }
    void SetLiteral(bool literal) { Change(literal_, literal); }

    /// Unwrapped width and the height at the current width, canvas units.
    Vec2 PreferredSize() const override;
    float PreferredWidth() const { return PreferredSize().x; }
    float PreferredHeight() const { return PreferredSize().y; }
    /// The lines as laid out in the current rectangle, without markup.
    std::vector<std::string> Lines() const;
    /// Canvas-unit point on the baseline after the last glyph, and the line's height.
    Vec2 EndPosition(float* lineHeight = nullptr) const;

    void Populate(DrawList& list, const GraphicContext& context) override;

private:
    template <class T>
    void Change(T& field, const T& value) {
        if (field != value) field = value, dirty_ = true;
    }
    const TextLayoutResult& Layout(float width, float scale) const;
    float CurrentScale() const;
    TextLayoutSettings SettingsFor(float width, float scale) const;
    /// Top left of the block and each line's left edge, canvas units.
    Vec2 BlockOrigin(const CanvasRect& rect, const TextLayoutResult& layout) const;
    float LineLeft(const CanvasRect& rect, const TextLine& line) const;
    void PopulateGlyphs(DrawList& list, const GraphicContext& context, const TextLayoutResult& layout, bool outlinePass) const;

    std::string text_;
    std::string font_ = FONT_PLAY_REGULAR;
    std::string boldFont_;
    float slant_ = 0.f;
    float fontSize_ = 20.f;
    Alignment alignment_ = Alignment::MiddleLeft;
    bool wrap_ = true;
    Overflow overflow_ = Overflow::Overflow;
    float lineSpacing_ = 1.f;
    TextOutline outline_;
    bool literal_ = false;

    mutable bool dirty_ = true;
    mutable std::vector<TextRun> runs_;
    mutable TextLayoutResult layout_;
    mutable float layoutWidth_ = -1.f;
    mutable float layoutScale_ = -1.f;
    mutable unsigned layoutGeneration_ = 0;  ///< counts changes of text or style
    mutable float unwrappedWidth_ = 0.f;
    mutable float unwrappedScale_ = -1.f;
    mutable unsigned unwrappedFor_ = ~0u;
};

}  // namespace platform

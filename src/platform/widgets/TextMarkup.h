#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

/// A stretch of text drawn in one style.
struct TextRun {
    std::string text;  ///< UTF-8
    bool bold = false;
    std::optional<Color> color;  ///< the text's own colour when empty
    float size = 0.f;            ///< canvas units; 0 for the text's own size
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// The largest size a `<size=N>` tag may set, in canvas units: far above any label's, and
/// small enough that its glyphs fit the font cache's pages. Text from other players may
/// carry markup, and a glyph as tall as it asks for would take gigabytes to draw.
inline constexpr float MOST_MARKUP_SIZE = 400.f;

/// Splits rich text into styled runs. Tags: `<b>`, `<color=#RRGGBB>`,
/// `<color=#RRGGBBAA>`, `<color=name>`, `<size=N>` (N above 0 and at most
/// `MOST_MARKUP_SIZE`), each closed by its `</...>` and nesting freely. A tag that is never closed, a closing tag with no
/// opening one and anything that only looks like a tag stay in the text as
/// they are. In literal mode nothing is a tag (for names and messages that
/// players typed).
std::vector<TextRun> ParseMarkup(std::string_view text, bool literal);

/// "#RRGGBB", "#RRGGBBAA" or a plain name (white, black, red, green, blue,
/// yellow, orange, grey...); empty when it is none of those.
std::optional<Color> ParseColor(std::string_view text);

/// Code points of UTF-8 text; broken sequences become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace platform

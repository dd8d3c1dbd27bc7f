#pragma once

#include <string>
#include <vector>

#include "platform/widgets/TextMarkup.h"

namespace platform {

/// How a block of text is set, in canvas units.
struct TextLayoutSettings {
    int face = -1;            ///< regular face (FontCache id)
    int boldFace = -1;        ///< -1: bold is made by thickening the regular face
    float fontSize = 20.f;    ///< canvas units, em height
    float scale = 1.f;        ///< pixels per canvas unit: glyphs are measured at the real pixel size
    float slant = 0.f;        ///< horizontal shear, 0.2 leans the top a fifth of the height right
    float lineSpacing = 1.f;  ///< times the face's line height
    bool wrap = false;
    float maxWidth = 0.f;  ///< canvas units; lines break at spaces to stay within it when wrapping
};

struct PlacedGlyph {
    char32_t code = 0;
    Vec2 pen{0.f};  ///< canvas units from the block's top left to the pen on the baseline
    std::size_t run = 0;
};

struct TextLine {
    std::size_t first = 0;  ///< first glyph
    std::size_t count = 0;
    float width = 0.f;   ///< canvas units, trailing spaces left out
    float height = 0.f;  ///< canvas units, baseline to baseline
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0.f;   ///< widest line
    float height = 0.f;  ///< all lines
};

/// Sets styled runs into lines. Breaks at spaces (and inside a word only when
/// the word alone is too wide), and at every line feed.
TextLayoutResult LayOutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);

/// Size of a run's glyphs in 26.6 pixels.
int GlyphSize26(const TextRun& run, const TextLayoutSettings& settings);

}  // namespace platform

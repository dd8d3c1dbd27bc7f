#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace platform {

class Texture;

/// Which rasterised glyph: a face at a size, with the drawing options that change its pixels.
struct GlyphKey {
    int face = -1;
    char32_t codepoint = 0;
    int size26 = 0;         ///< pixels in 26.6 fixed point
    bool embolden = false;  ///< thicken the outline (bold without a bold face)
    int slantMilli = 0;     ///< horizontal shear in thousandths: 200 leans the top a fifth of the height right
    int outline26 = 0;      ///< stroke width in 26.6 pixels; 0 for the filled glyph
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

/// A glyph as drawn: its bitmap's place in an atlas page and its metrics in pixels.
struct Glyph {
    const Texture* page = nullptr;  ///< null for blank glyphs (spaces)
    Vec2 uvMin{0.f}, uvMax{0.f};
    Vec2 offset{0.f};     ///< pixels from the pen on the baseline to the bitmap's bottom left
    Vec2 size{0.f};       ///< pixels
    float advance = 0.f;  ///< pixels, unhinted so that layout scales evenly
};

struct FontMetrics {
    float ascender = 0.f;    ///< pixels above the baseline
    float descender = 0.f;   ///< pixels below the baseline, positive
    float lineHeight = 0.f;  ///< pixels from one baseline to the next
};

/// Every font face the interface uses, and their glyphs rasterised into
/// shared atlas pages on first use. Faces load once per path.
class FontCache {
public:
    static FontCache& Shared();

    FontCache();
    ~FontCache();

    /// A face id for a font file, or -1 (logged once) when it cannot be read.
    int Face(const std::string& path);
    /// The bold companion of a face's file ("X-Regular.ttf" and "X-Bold.ttf"), or -1.
    int BoldCompanion(int face);
    FontMetrics Metrics(int face, int size26);
    const Glyph& GetGlyph(const GlyphKey& key);
    /// Pixels to add between two glyphs, from the face's kerning table.
    float Kerning(int face, int size26, char32_t left, char32_t right);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform

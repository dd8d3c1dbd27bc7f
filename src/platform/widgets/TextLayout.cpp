/*
 * Breaks styled text into lines and places each glyph, in canvas units with y going down from 0 at
 * the top of the block. Measure flattens the runs into one list of characters with advances;
 * LayOutText cuts that list into spans and then gives each span a baseline and pen positions.
 * Fonts are measured in scaled pixels, and the results are divided by the scale.
 */
#include "platform/widgets/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/widgets/FontCache.h"

namespace platform {
namespace {

struct Item {
    char32_t code;
    std::size_t run;
    float advance;  ///< canvas units, kerning with the previous glyph included
};

int FaceOf(const TextRun& run, const TextLayoutSettings& settings) {
    return run.bold && settings.boldFace >= 0 ? settings.boldFace : settings.face;
}

std::vector<Item> Measure(const std::vector<TextRun>& runs, const TextLayoutSettings& settings) {
    FontCache& fonts = FontCache::Shared();
    std::vector<Item> items;
    char32_t previous = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        const int size26 = GlyphSize26(run, settings);
        GlyphKey key{FaceOf(run, settings), 0, size26, run.bold && settings.boldFace < 0,
                     static_cast<int>(std::lround(settings.slant * 1000.f))};
        for (char32_t code : DecodeUtf8(run.text)) {
            key.codepoint = code;
            // A newline stays in the list with no advance, so that LayOutText can find it and
            // break there.
            float advance = code == U'\n' ? 0.f : fonts.GetGlyph(key).advance;
            if (previous != 0 && code != U'\n') advance += fonts.Kerning(key.face, size26, previous, code);
            items.push_back({code, r, advance / settings.scale});
            // Kerning carries over from one run to the next, but not across a newline.
            previous = code == U'\n' ? 0 : code;
        }
    }
    return items;
}

struct LineMetrics {
    float height = 0.f;  ///< canvas units, baseline to baseline
    float ascent = 0.f;  ///< canvas units from the line's top to its baseline
};

LineMetrics LineMetricsOf(const std::vector<TextRun>& runs, const std::vector<Item>& items, std::size_t first, std::size_t end,
                          const TextLayoutSettings& settings) {
    float size = settings.fontSize;
    if (first < end) {
        size = 0.f;
        // The largest run on the line sets its height, so mixed sizes share one baseline without
        // the big glyphs being squeezed.
        for (std::size_t i = first; i < end; ++i)
            size = std::max(size, runs[items[i].run].size > 0.f ? runs[items[i].run].size : settings.fontSize);
    } else if (first < items.size()) {
        // An empty line takes the size of what follows it.
        size = runs[items[first].run].size > 0.f ? runs[items[first].run].size : settings.fontSize;
    }
    const int size26 = std::max(1, static_cast<int>(std::lround(size * settings.scale * 64.f)));
    const FontMetrics metrics = FontCache::Shared().Metrics(settings.face, size26);
    const float height = metrics.lineHeight / settings.scale * settings.lineSpacing;
    // Extra spacing is shared above and below the glyphs.
    const float glyphs = (metrics.ascender + metrics.descender) / settings.scale;
    // With scale 1, line height 24, ascender 18, descender 6 and spacing 1.5, the height is 36 and
    // the 12 extra are halved, putting the baseline 24 below the top.
    return {height, metrics.ascender / settings.scale + (height - glyphs) * 0.5f};
}

}  // namespace

int GlyphSize26(const TextRun& run, const TextLayoutSettings& settings) {
    const float size = run.size > 0.f ? run.size : settings.fontSize;
    // Size in 64ths of a pixel: 20 units at scale 1.5 give 1920. The floor of 1 keeps tiny text
    // from asking for size 0.
    return std::max(1, static_cast<int>(std::lround(size * settings.scale * 64.f)));
}

TextLayoutResult LayOutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings) {
    const std::vector<Item> items = Measure(runs, settings);
    TextLayoutResult result;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // [first, end) of each line
    std::size_t start = 0;
    std::size_t lastSpace = std::string::npos;
    float x = 0.f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const char32_t code = items[i].code;
        if (code == U'\n') {
            spans.emplace_back(start, i);
            start = i + 1, x = 0.f, lastSpace = std::string::npos;
            continue;
        }
        x += items[i].advance;
        // Spaces may hang past the edge without causing a break. Requiring i > start leaves at
        // least one character on each line, so a glyph wider than the limit still gets placed.
        if (settings.wrap && code != U' ' && x > settings.maxWidth && i > start) {
            const bool atSpace = lastSpace != std::string::npos && lastSpace >= start;
            // With 10 units per character and a limit of 45, "aa bb" overflows at its last b: the
            // line ends before the space and the next starts after it. A word with no space before
            // it is cut at the current character.
            spans.emplace_back(start, atSpace ? lastSpace : i);
            start = atSpace ? lastSpace + 1 : i;
            lastSpace = std::string::npos;
            x = 0.f;
            // Characters after the break were already passed, so their advances are summed again
            // for the new line.
            for (std::size_t k = start; k <= i; ++k) x += items[k].advance;
        }
        if (code == U' ') lastSpace = i;
    }
    // Added unconditionally: empty text gives one empty line, and a final newline gives an empty
    // last line.
    spans.emplace_back(start, items.size());

    float top = 0.f;
    for (const auto& [first, end] : spans) {
        const LineMetrics metrics = LineMetricsOf(runs, items, first, end, settings);
        // The first index counts glyphs, not items, because break characters are left out: the
        // second line of a wrapped "aa bb" starts at item 3 but glyph 2.
        TextLine line{result.glyphs.size(), 0, 0.f, metrics.height};
        const float baseline = top - metrics.ascent;
        float pen = 0.f;
        for (std::size_t i = first; i < end; ++i) {
            result.glyphs.push_back({items[i].code, {pen, baseline}, items[i].run});
            pen += items[i].advance;
            // Spaces move the pen but do not widen the line, so inner spaces count once a later
            // character follows and trailing ones never do.
            if (items[i].code != U' ') line.width = pen;
        }
        line.count = end - first;
        result.width = std::max(result.width, line.width);
        top -= line.height;
        result.lines.push_back(line);
    }
    result.height = -top;
    return result;
}

}  // namespace platform

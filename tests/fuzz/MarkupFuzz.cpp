// Fuzzing of the interface's rich text: the markup a label is given (race and player
// names from other players among it), split into styled runs and set into lines with the
// game's own font.
//
// An input is [options][text]: bit 0 of the first byte draws the text literally, bit 1
// wraps it at a width the upper bits pick. Literal text is one run of the text itself;
// markup keeps the text between its tags in order and gives only sane styles; the lines
// place every code point once at finite positions; and decoding UTF-8 is stable.

#include <cmath>
#include <string>
#include <string_view>

#include "fuzz/FuzzTarget.h"
#include "fuzz/SavedFilesFuzz.h"
#include "platform/widgets/FontCache.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextLayout.h"
#include "platform/widgets/TextMarkup.h"

namespace {

std::uint64_t accepted = 0;

using fuzz::Broken;

bool Finite(float value) {
    return std::isfinite(value);
}

void CheckRuns(std::string_view text, bool literal, const std::vector<platform::TextRun>& runs) {
    std::string joined;
    for (const platform::TextRun& run : runs) {
        if (run.text.empty()) Broken("an empty run");
        if (!Finite(run.size) || run.size < 0.f) Broken("a run of a size that cannot be drawn");
        if (run.color && !(run.color->r >= 0.f && run.color->r <= 1.f && run.color->g >= 0.f && run.color->g <= 1.f &&
                           run.color->b >= 0.f && run.color->b <= 1.f && run.color->a >= 0.f && run.color->a <= 1.f))
            Broken("a run colour outside 0 to 1");
        joined += run.text;
    }
    for (std::size_t i = 1; i < runs.size(); ++i)
        if (runs[i].bold == runs[i - 1].bold && runs[i].color == runs[i - 1].color && runs[i].size == runs[i - 1].size)
            Broken("two neighbouring runs of one style");
    if (literal) {
        if (joined != text || runs.size() > 1) Broken("literal text is not drawn as it is");
        return;
    }
    if (joined.size() > text.size()) Broken("markup adds text");
    // Runs of one style join across the tags between them, so the text is kept in order
    // rather than run by run.
    std::size_t at = 0;
    for (const char c : joined) {
        while (at < text.size() && text[at] != c) ++at;
        if (at == text.size()) Broken("markup changes or reorders the text between its tags");
        ++at;
    }
    if (joined.size() < text.size()) ++accepted;
}

void CheckLayout(const std::vector<platform::TextRun>& runs, float width) {
    static const int face = platform::FontCache::Shared().Face(platform::FONT_PLAY_REGULAR);
    static const int bold = platform::FontCache::Shared().Face(platform::FONT_PLAY_BOLD);
    if (face < 0) Broken("the game's font cannot be read");
    platform::TextLayoutSettings settings;
    settings.face = face;
    settings.boldFace = bold;
    settings.fontSize = 24.f;
    settings.scale = 1.5f;
    settings.wrap = width > 0.f;
    settings.maxWidth = width;
    const platform::TextLayoutResult layout = platform::LayOutText(runs, settings);
    std::size_t codes = 0;
    for (const platform::TextRun& run : runs) codes += platform::DecodeUtf8(run.text).size();
    std::size_t placed = 0;
    for (const platform::TextLine& line : layout.lines) {
        if (line.first != placed) Broken("lines skip or repeat glyphs");
        placed += line.count;
        if (!Finite(line.width) || !Finite(line.height) || line.height <= 0.f) Broken("a line of no finite size");
    }
    if (placed > layout.glyphs.size() || layout.glyphs.size() > codes) Broken("the lines place glyphs that are not in the text");
    for (const platform::PlacedGlyph& glyph : layout.glyphs)
        if (!Finite(glyph.pen.x) || !Finite(glyph.pen.y) || glyph.run >= runs.size()) Broken("a glyph at no finite place");
    if (!Finite(layout.width) || !Finite(layout.height)) Broken("a text of no finite size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::QuietLog();
    const bool literal = data[0] & 1;
    const float width = data[0] & 2 ? static_cast<float>(data[0] >> 2) * 8.f : 0.f;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<platform::TextRun> runs = platform::ParseMarkup(text, literal);
    CheckRuns(text, literal, runs);
    CheckLayout(runs, width);
    const std::u32string codes = platform::DecodeUtf8(text);
    if (platform::DecodeUtf8(platform::EncodeUtf8(codes)) != codes) Broken("decoded text does not decode the same once encoded");
    return 0;
}

namespace fuzz {

const char* TargetName() {
    return "markup";
}

std::uint64_t AcceptedInputs() {
    return accepted;
}

std::vector<std::string> Tokens() {
    return {"<b>",
            "</b>",
            "<B>",
            "<color=#e9a70c>",
            "<color=#FF000080>",
            "<color=red>",
            "<color=\"blue\">",
            "</color>",
            "<size=30>",
            "<size=0.5>",
            "<size=1e30>",
            "<size=inf>",
            "<size=nan>",
            "<size=1000000>",
            "</size>",
            "<",
            ">",
            "=",
            "/",
            "\n",
            " ",
            "\xC3\xA9",
            "\xE2\x82\xAC",
            "\xF0\x9F\x8F\x81",
            "\xF7\xBF\xBF\xBF",
            "\xED\xA0\x80",
            "\xC0\x80",
            "\xFF"};
}

std::vector<std::vector<std::uint8_t>> Seeds() {
    QuietLog();
    return {
        WithMode(0, "Sensitivity: <color=#e9a70c>1.5</color>"),
        WithMode(0, "Lee <b>Jr</b>"),
        WithMode(0, "<b>Club</b> night at <size=30><color=orange>VXM</color></size>"),
        WithMode(1, "Lee <b>Jr</b>"),
        WithMode(2 | (20 << 2), "The race is full. Try another race, or make your own with <b>CREATE RACE</b>.\nNext line"),
        WithMode(0, "<color=#FF000080>Half red</color> <b><b>open</b> and </size> stray"),
    };
}

}  // namespace fuzz

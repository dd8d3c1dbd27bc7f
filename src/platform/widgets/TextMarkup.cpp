/*
 * Turns rich text into styled runs, and converts between UTF-8 and code points. ParseMarkup works
 * in passes: ReadTag collects well-formed tags by byte offset, PairTags marks those that have a
 * partner, and a final walk cuts the text at the paired ones while a stack of styles follows the
 * nesting. Tags left unpaired are passed over in that walk, so their characters land in the
 * surrounding run as plain text. Values are checked by the same parsers that later read them,
 * which is why the walk can use a parsed size without testing it again.
 */
#include "platform/widgets/TextMarkup.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace platform {
namespace {

// The name is held in lower case and the value without its quotes; `paired` stays false until
// PairTags finds a partner.
struct Tag {
    std::size_t begin = 0, end = 0;  ///< byte range of the whole tag, '<' to '>' included
    std::string name;
    std::string value;
    bool closing = false;
    bool paired = false;
};

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::optional<float> ParseSize(std::string_view text) {
    float value = 0.f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so "20px" yields 20 and only the end
    // check refuses it. The range tests are negated because a parsed NaN fails every comparison
    // and would slip past `value <= 0`.
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0.f) || !(value <= MOST_MARKUP_SIZE)) return std::nullopt;
    return value;
}

// Closing tags must be bare: `</color>` passes, `</color=red>` does not. Unknown names fail, which
// leaves them in the text.
bool ValidTag(const Tag& tag) {
    if (tag.name == "b") return tag.value.empty();
    if (tag.name == "color") return tag.closing ? tag.value.empty() : ParseColor(tag.value).has_value();
    if (tag.name == "size") return tag.closing ? tag.value.empty() : ParseSize(tag.value).has_value();
    return false;
}

std::optional<Tag> ReadTag(std::string_view text, std::size_t at) {
    // Stops at either bracket, so a stray '<' can't swallow a real tag: in "a < b <b>" the first
    // '<' meets another '<' and fails, and ParseMarkup then tries the second one by itself.
    const std::size_t close = text.find_first_of("<>", at + 1);
    if (close == std::string_view::npos || text[close] != '>') return std::nullopt;
    Tag tag{at, close + 1};
    std::string_view inner = text.substr(at + 1, close - at - 1);
    if (!inner.empty() && inner.front() == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
    }
    const std::size_t equals = inner.find('=');
    tag.name = Lower(inner.substr(0, equals));
    if (equals != std::string_view::npos) {
        std::string_view value = inner.substr(equals + 1);
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        tag.value = std::string(value);
        // An '=' with nothing behind it has to be refused here, because ValidTag sees only an
        // empty value and would accept `<b=>`.
        if (tag.value.empty()) return std::nullopt;
    }
    if (!ValidTag(tag)) return std::nullopt;
    return tag;
}

// Pairs each closing tag with the nearest open one of its name; tags left
// open inside that pair, and closings with no partner, stay unpaired.
void PairTags(std::vector<Tag>& tags) {
    // Indices of opening tags still waiting for a partner, innermost last.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (!tags[i].closing) {
            open.push_back(i);
            continue;
        }
        for (std::size_t depth = open.size(); depth-- > 0;)
            if (tags[open[depth]].name == tags[i].name) {
                tags[open[depth]].paired = tags[i].paired = true;
                // Also forgets whatever was opened inside the pair. In "<b><size=30>x</b></size>"
                // the `</b>` drops the size tag, so `</size>` finds no partner and both size tags
                // stay as text. Paired tags therefore nest strictly, which the style stack in
                // ParseMarkup depends on.
                open.resize(depth);
                break;
            }
    }
}

struct Style {
    bool bold = false;
    std::optional<Color> color;
    float size = 0.f;
};

void Append(std::vector<TextRun>& runs, std::string_view text, const Style& style) {
    if (text.empty()) return;
    // Equal neighbours merge, so "<b>a</b><b>b</b>" gives one bold run "ab" rather than two.
    if (!runs.empty() && runs.back().bold == style.bold && runs.back().color == style.color && runs.back().size == style.size) {
        runs.back().text += text;
        return;
    }
    runs.push_back({std::string(text), style.bold, style.color, style.size});
}

}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        // Rejects digits that are only partly hexadecimal, where from_chars would succeed on the
        // leading part.
        if (error != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
        if (hex.size() == 6) return Color::FromHex(value);
        // With eight digits the alpha is the lowest byte: #FF000080 splits into 0xFF0000 and 128 /
        // 255, about 0.5.
        return Color::FromHex(value >> 8, static_cast<float>(value & 0xffu) / 255.f);
    }
    static const std::array<std::pair<std::string_view, unsigned>, 12> NAMES{{{"white", 0xffffff},
                                                                              {"black", 0x000000},
                                                                              {"red", 0xff0000},
                                                                              {"green", 0x00ff00},
                                                                              {"blue", 0x0000ff},
                                                                              {"yellow", 0xffff00},
                                                                              {"orange", 0xffa500},
                                                                              {"grey", 0x808080},
                                                                              {"gray", 0x808080},
                                                                              {"cyan", 0x00ffff},
                                                                              {"magenta", 0xff00ff},
                                                                              {"purple", 0x800080}}};
    const std::string name = Lower(text);
    for (const auto& [known, rgb] : NAMES)
        if (known == name) return Color::FromHex(rgb);
    return std::nullopt;
}

std::vector<TextRun> ParseMarkup(std::string_view text, bool literal) {
    std::vector<TextRun> runs;
    if (literal) {
        Append(runs, text, {});
        return runs;
    }
    std::vector<Tag> tags;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
        if (auto tag = ReadTag(text, at)) {
            tags.push_back(*tag);
            // Moves to the tag's '>', so the next search begins right after it.
            at = tag->end - 1;
        }
    PairTags(tags);

    // The bottom entry is the unstyled text. It is never popped, since each paired closing tag has
    // an earlier paired opening that pushed a style.
    std::vector<Style> styles{{}};
    std::size_t written = 0;
    for (const Tag& tag : tags) {
        if (!tag.paired) continue;
        Append(runs, text.substr(written, tag.begin - written), styles.back());
        // `written` marks the first byte not yet handed to a run; moving it past the tag is what
        // removes the tag from the output.
        written = tag.end;
        if (tag.closing) {
            styles.pop_back();
            continue;
        }
        // Starts from the enclosing style so that an inner tag changes one property and keeps the
        // rest; popping brings the outer style back.
        Style style = styles.back();
        if (tag.name == "b")
            style.bold = true;
        else if (tag.name == "color")
            style.color = ParseColor(tag.value);
        else
            style.size = *ParseSize(tag.value);
        styles.push_back(style);
    }
    Append(runs, text.substr(written), styles.back());
    return runs;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length; 0 marks a byte that can't start a
        // sequence, such as a stray continuation byte.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            result.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1f for two bytes, 0x0f for three, 0x07 for
        // four. For C3 A9 that leaves 3, and (3 << 6) | 0x29 is U+00E9.
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = valid && (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        result.push_back(valid ? code : U'\uFFFD');
        // After a bad continuation byte only the lead is skipped, so a good character right behind
        // it is still decoded.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return result;
}

// Takes the shortest form that holds each code point; U+20AC falls in the three-byte branch and
// becomes E2 82 AC.
std::string EncodeUtf8(std::u32string_view text) {
    std::string result;
    for (char32_t code : text) {
        if (code < 0x80) {
            result.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            result.push_back(static_cast<char>(0xc0 | (code >> 6)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        } else if (code < 0x10000) {
            result.push_back(static_cast<char>(0xe0 | (code >> 12)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        } else {
            result.push_back(static_cast<char>(0xf0 | (code >> 18)));
            result.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
    }
    return result;
}

}  // namespace platform

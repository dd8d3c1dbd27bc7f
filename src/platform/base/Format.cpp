/*
 * Fills a pattern's items with formatted arguments. FormatList scans the text and hands the inside
 * of each item to AppendItem, which parses it, formats the chosen argument with FormatValue and
 * pads the result. FormatValue picks the formatter by the type held. A bad item or format yields
 * no text rather than an error, so callers get no sign of it.
 */
#include "platform/base/Format.h"

#include <charconv>
#include <optional>

#include "platform/base/FormatParts.h"

namespace platform {
namespace {

// Wider padding than this is taken for a mistake, not a request for megabytes of spaces.
constexpr int MAX_WIDTH = 1'000'000;

struct Item {
    std::size_t index = 0;
    int alignment = 0;  ///< width; negative pads on the right
    // Points into the caller's pattern, so an Item must not outlive it.
    std::string_view format;
};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Succeeds only when the number fills the whole text apart from spaces around it: " 12 " gives 12,
// while "12x", "1 2" and an empty text give nothing.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    text = Trim(text);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The inside of "{...}": index, then an optional ",alignment", then an optional ":format".
std::optional<Item> ParseItem(std::string_view inside) {
    Item item;
    // The colon is looked for first, so that a comma in the format is not taken for an alignment:
    // "0,-8:#,##0" has alignment -8 and format "#,##0".
    const std::size_t colon = inside.find(':');
    if (colon != std::string_view::npos) {
        item.format = inside.substr(colon + 1);
        inside = inside.substr(0, colon);
    }
    const std::size_t comma = inside.find(',');
    if (comma != std::string_view::npos) {
        const auto alignment = ParseWhole<int>(inside.substr(comma + 1));
        if (!alignment || *alignment <= -MAX_WIDTH || *alignment >= MAX_WIDTH) return std::nullopt;
        item.alignment = *alignment;
        inside = inside.substr(0, comma);
    }
    const auto index = ParseWhole<std::size_t>(inside);
    if (!index || inside.find('-') != std::string_view::npos) return std::nullopt;
    item.index = *index;
    return item;
}

void Align(std::string& text, int alignment) {
    // Alignment 5 puts three spaces before a two-letter text, and -5 puts them after it. Longer
    // text is never cut.
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -static_cast<long>(alignment) : alignment);
    if (text.size() >= width) return;
    if (alignment > 0)
        text.insert(0, width - text.size(), ' ');
    else
        text.append(width - text.size(), ' ');
}

void AppendItem(std::string& out, std::string_view inside, std::span<const FormatArg> args) {
    const auto item = ParseItem(inside);
    // Returning here skips the padding as well, whatever alignment the item asked for.
    if (!item || item->index >= args.size()) return;
    std::string text = FormatValue(args[item->index], item->format);
    Align(text, item->alignment);
    out += text;
}

}  // namespace

std::string FormatValue(const FormatArg& value, std::string_view format) {
    std::string out;
    const auto& held = value.Get();
    // Text and bool take no format, so whatever follows the colon has no effect on them.
    if (const auto* text = std::get_if<std::string>(&held)) return *text;
    if (const auto* flag = std::get_if<bool>(&held)) return *flag ? "True" : "False";
    if (const auto* date = std::get_if<DateTime>(&held)) {
        if (!format_parts::FormatDate(*date, format, out)) out.clear();
        return out;
    }
    if (!format_parts::FormatNumber(held, format, out)) out.clear();
    return out;
}

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        // Doubled braces are tested before items: with 5 as the argument, "{{{0}}}" is read as
        // "{{", "{0}" and "}}", giving "{5}".
        if ((c == '{' || c == '}') && doubled) {
            out += c;
            i += 2;
        } else if (c == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            if (close == std::string_view::npos) break;  // an unclosed item swallows the rest
            AppendItem(out, pattern.substr(i + 1, close - i - 1), args);
            i = close + 1;
        } else {
            // A lone closing brace also ends up here and is copied as it stands.
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace platform

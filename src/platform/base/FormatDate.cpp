/*
 * Writes a date as text under a pattern of repeated letters. FormatDate first replaces a
 * one-letter form with its full pattern. AppendPattern then walks the pattern, copying literals
 * and passing each run of a field letter, with its length, to AppendField, where the length
 * selects digits, a short name or a full one. Text is appended to the caller's string, and only an
 * unknown one-letter form fails.
 */
#include <array>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/base/FormatParts.h"

namespace platform::format_parts {
namespace {

constexpr std::array<std::string_view, 7> DAY_NAMES = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> MONTH_NAMES = {"January", "February", "March",     "April",   "May",      "June",
                                                          "July",    "August",   "September", "October", "November", "December"};

// The one-letter forms, spelt out as patterns.
std::string_view StandardPattern(char letter) {
    switch (letter) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz";
        case 'M':
        case 'm':
            return "MMMM dd";
        case 'Y':
        case 'y':
            return "yyyy MMMM";
        default:
            // The empty pattern tells FormatDate that the letter is unknown.
            return {};
    }
}

// The width is a minimum: 7 at width 2 gives 07, while 2024 at width 3 stays 2024.
std::string Padded(long value, std::size_t width) {
    return fmt::format("{:0{}}", value, width);
}

// Called for runs of three letters or more: MMM gives Sep, MMMM gives September.
std::string_view Name(std::string_view name, std::size_t count) {
    return count >= 4 ? name : name.substr(0, 3);
}

// Fraction of the second to `count` digits, cut rather than rounded so that it never reads 1.
std::string Fraction(const DateTime& value, std::size_t count) {
    // Padding to nine digits first keeps the leading zeros: 5,000,000 ns cut to three digits gives
    // 005.
    return Padded(value.nanosecond, 9).substr(0, std::min<std::size_t>(count, 9));
}

std::string Offset(int minutes, std::size_t count) {
    const char sign = minutes < 0 ? '-' : '+';
    // The sign is taken off before the split so that it appears once: -210 minutes gives -03:30,
    // and -30 keeps its minus as -00:30.
    const int magnitude = std::abs(minutes);
    if (count == 1) return fmt::format("{}{}", sign, magnitude / 60);
    if (count == 2) return fmt::format("{}{:02}", sign, magnitude / 60);
    return fmt::format("{}{:02}:{:02}", sign, magnitude / 60, magnitude % 60);
}

void AppendField(std::string& out, const DateTime& value, char letter, std::size_t count) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = value.hour % 12 == 0 ? 12 : value.hour % 12;
    switch (letter) {
        case 'y':
            // For the year 2005, y gives 5, yy gives 05 and yyyy gives 2005.
            out += count <= 2 ? Padded(value.year % 100, count) : Padded(value.year, count);
            break;
        case 'M':
            out += count <= 2 ? Padded(value.month, count)
                              : std::string(Name(MONTH_NAMES[static_cast<std::size_t>((value.month + 11) % 12)], count));
            break;
        case 'd':
            out += count <= 2 ? Padded(value.day, count) : std::string(Name(DAY_NAMES[static_cast<std::size_t>(value.DayOfWeek())], count));
            break;
        case 'H':
            out += Padded(value.hour, std::min<std::size_t>(count, 2));
            break;
        case 'h':
            out += Padded(hour12, std::min<std::size_t>(count, 2));
            break;
        case 'm':
            out += Padded(value.minute, std::min<std::size_t>(count, 2));
            break;
        case 's':
            out += Padded(value.second, std::min<std::size_t>(count, 2));
            break;
        case 'f':
            out += Fraction(value, count);
            break;
        case 'F': {
            std::string digits = Fraction(value, count);
            // 120,000,000 ns under FFF leaves 12. For an all-zero fraction find_last_not_of
            // returns npos, and npos + 1 wraps to 0, so everything is erased.
            digits.erase(digits.find_last_not_of('0') + 1);
            // With nothing to show, the point before the fraction goes too.
            if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
            out += digits;
            break;
        }
        case 't':
            out += std::string_view(value.hour < 12 ? "AM" : "PM").substr(0, count >= 2 ? 2 : 1);
            break;
        case 'z':
            out += Offset(value.utcOffsetMinutes, count);
            break;
        default:
            out.append(count, letter);
    }
}

bool IsField(char c) {
    // Has to list the same letters as the switch in AppendField; a letter left out here is copied
    // as plain text.
    return std::string_view("yMdHhmsfFtz").find(c) != std::string_view::npos;
}

void AppendPattern(std::string& out, const DateTime& value, std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            // An unclosed quote runs to the end of the pattern. Inside quotes, a quote of the
            // other kind is ordinary text.
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
        } else if (c == '%') {
            ++i;  // "%d" is the field d on its own
        } else if (IsField(c)) {
            std::size_t count = 1;
            while (i + count < pattern.size() && pattern[i + count] == c) ++count;
            AppendField(out, value, c, count);
            i += count;
        } else {
            out += c;
            ++i;
        }
    }
}

}  // namespace

bool FormatDate(const DateTime& value, std::string_view format, std::string& out) {
    if (format.empty()) format = "G";
    // The size decides the reading: d is a whole date form, while dd is the day of the month. A
    // single field is therefore spelt %d, whose two characters get past this test.
    if (format.size() == 1) {
        const std::string_view pattern = StandardPattern(format[0]);
        if (pattern.empty()) return false;
        format = pattern;
    }
    AppendPattern(out, value, format);
    return true;
}

}  // namespace platform::format_parts

/*
 * Turns an integer or floating value into text under a format string. Non-finite values and an
 * empty format are answered first; then a letter with an optional count selects a standard format,
 * and anything else is read as a custom pattern. Fixed-point output works on decimal digit
 * strings: a value is printed in its shortest form, split at the point, shifted by powers of ten
 * and then rounded. Custom patterns are cut into sections and tokens, analysed into a layout, and
 * filled separately on each side of the point.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "platform/base/FormatParts.h"

namespace platform::format_parts {
namespace {

// A number as decimal digits, so that scaling and rounding are exact.
struct Decimal {
    bool negative = false;
    std::string integer;   ///< no leading zeros; empty for zero
    std::string fraction;  ///< may carry trailing zeros
};

// All zeros leave an empty string, the form in which IsZero and Fixed expect a zero integer part.
void StripLeadingZeros(std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
}

void ShiftPoint(Decimal& d, int places);

// A number's digits as its shortest text spells them ("1.5", "1e-07", "-12"). Floating
// values are thereby rounded as they read, not by the binary value behind them:
// 2.675 shows as 2.68 with two decimals, as a player would expect.
Decimal ParseShortest(std::string text) {
    Decimal result;
    if (!text.empty() && text.front() == '-') {
        result.negative = true;
        text.erase(0, 1);
    }
    int exponent = 0;
    // With "1.5e-07" the exponent is -7 and the text left is "1.5"; ShiftPoint then leaves an
    // empty integer and the fraction "00000015".
    if (const std::size_t e = text.find('e'); e != std::string::npos) {
        exponent = std::stoi(text.substr(e + 1));
        text.erase(e);
    }
    const std::size_t point = text.find('.');
    result.integer = text.substr(0, point);
    result.fraction = point == std::string::npos ? "" : text.substr(point + 1);
    ShiftPoint(result, exponent);
    StripLeadingZeros(result.integer);
    return result;
}

// Each type is printed at its own precision, so a float 0.1 yields "0.1" and not the longer digits
// it would show once widened to double. A value holding none of the four number types makes
// std::get throw.
Decimal ToDecimal(const FormatArg::Value& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return ParseShortest(fmt::format("{}", *whole));
    if (const auto* whole = std::get_if<std::uint64_t>(&value)) return ParseShortest(fmt::format("{}", *whole));
    if (const auto* single = std::get_if<float>(&value)) return ParseShortest(fmt::format("{}", *single));
    return ParseShortest(fmt::format("{}", std::get<double>(value)));
}

/// Multiplies by 10^places (divides when negative).
void ShiftPoint(Decimal& d, int places) {
    if (places > 0) {
        d.fraction.resize(std::max<std::size_t>(d.fraction.size(), static_cast<std::size_t>(places)), '0');
        d.integer += d.fraction.substr(0, static_cast<std::size_t>(places));
        d.fraction.erase(0, static_cast<std::size_t>(places));
    } else if (places < 0) {
        const std::size_t count = static_cast<std::size_t>(-places);
        // Moving left, zeros are put in front so that there are enough digits to hand over: 5 by
        // -2 becomes "05", then an empty integer and the fraction "05".
        if (d.integer.size() < count) d.integer.insert(0, count - d.integer.size(), '0');
        d.fraction.insert(0, d.integer.substr(d.integer.size() - count));
        d.integer.erase(d.integer.size() - count);
    }
    StripLeadingZeros(d.integer);
}

/// Keeps exactly `digits` fraction digits, rounding halves away from zero.
void RoundTo(Decimal& d, int digits) {
    const std::size_t keep = static_cast<std::size_t>(digits);
    // The first dropped digit alone decides, and must be read before the resize cuts it off. The
    // sign is stored apart, so rounding the magnitude up is rounding away from zero.
    const bool up = d.fraction.size() > keep && d.fraction[keep] >= '5';
    d.fraction.resize(keep, '0');
    if (!up) return;
    // The carry runs over both parts as one string. 9.96 at one digit: "99" turns to "00", the
    // loop reaches the front, a 1 is inserted, and "100" splits into "10" and "0". With 0.7 at no
    // digits the string is empty and simply becomes "1".
    std::string all = d.integer + d.fraction;
    std::size_t i = all.size();
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i == 0)
        all.insert(0, 1, '1');
    else
        ++all[i - 1];
    d.integer = all.substr(0, all.size() - keep);
    d.fraction = all.substr(all.size() - keep);
    StripLeadingZeros(d.integer);
}

// Ignores the sign. Callers ask after rounding, so that -0.001 at two decimals prints as "0.00"
// without a minus.
bool IsZero(const Decimal& d) {
    return d.integer.empty() && d.fraction.find_first_not_of('0') == std::string::npos;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// ---- custom formats ----

enum class TokenKind { Zero, Hash, Point, Comma, Percent, Literal };

struct Token {
    TokenKind kind;
    std::string text;  ///< for literals
};

std::vector<Token> Tokenize(std::string_view section) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '0' || c == '#' || c == '.' || c == ',' || c == '%') {
            // The position in this string is cast straight to TokenKind, so its order must match
            // the first five enumerators.
            constexpr std::string_view KINDS = "0#.,%";
            tokens.push_back(Token{static_cast<TokenKind>(KINDS.find(c)), {}});
        } else if (c == '\'' || c == '"') {
            // An unclosed quote runs to the end of the section. Inside quotes a backslash and the
            // other quote mark are plain text. `i` stops on the closing quote and the loop steps
            // past it.
            const std::size_t close = section.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? section.size() : close;
            tokens.push_back(Token{TokenKind::Literal, std::string(section.substr(i + 1, end - i - 1))});
            i = end;
        } else if (c == '\\' && i + 1 < section.size()) {
            tokens.push_back(Token{TokenKind::Literal, std::string(1, section[++i])});
        } else {
            tokens.push_back(Token{TokenKind::Literal, std::string(1, c)});
        }
    }
    return tokens;
}

bool IsDigit(const Token& token) {
    return token.kind == TokenKind::Zero || token.kind == TokenKind::Hash;
}

// What a custom section asks of the number.
struct Layout {
    std::vector<Token> tokens;
    std::size_t point = 0;  ///< index of the decimal point, or tokens.size()
    // Counted from the leftmost '0' to the point, with any '#' after it: "#00" gives 2 and "0##"
    // gives 3.
    int minInteger = 0;
    int minFraction = 0;
    int maxFraction = 0;
    int scale = 0;  ///< power of ten applied by '%' and by commas left of the point
    bool grouping = false;
};

Layout Analyse(std::string_view section) {
    Layout layout{Tokenize(section)};
    const auto& tokens = layout.tokens;
    layout.point = static_cast<std::size_t>(
        std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == TokenKind::Point; }) - tokens.begin());
    std::optional<std::size_t> firstDigit, lastDigit;
    for (std::size_t i = 0; i < layout.point; ++i) {
        if (!IsDigit(tokens[i])) continue;
        if (!firstDigit) firstDigit = i;
        lastDigit = i;
        if (tokens[i].kind == TokenKind::Zero && layout.minInteger == 0)
            layout.minInteger = static_cast<int>(
                std::count_if(tokens.begin() + static_cast<long>(i), tokens.begin() + static_cast<long>(layout.point), IsDigit));
    }
    // A comma between digit placeholders turns grouping on, one after the last of them divides by
    // 1000, and one before the first does nothing. Under "#,##0," 1234567 is scaled to 1234.567
    // and prints as "1,235". A percent sign counts on either side of the point.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Percent) layout.scale += 2;
        if (tokens[i].kind != TokenKind::Comma || i >= layout.point || !firstDigit) continue;
        if (i > *firstDigit && i < *lastDigit)
            layout.grouping = true;
        else if (i > *lastDigit)
            layout.scale -= 3;
    }
    // minFraction is the position of the last '0', so earlier '#' marks become required too:
    // "0.0#0#" gives a minimum of 3 and a maximum of 4.
    for (std::size_t i = layout.point + 1; i < tokens.size(); ++i) {
        if (!IsDigit(tokens[i])) continue;
        ++layout.maxFraction;
        if (tokens[i].kind == TokenKind::Zero) layout.minFraction = layout.maxFraction;
    }
    return layout;
}

// Scaling must come before rounding: 0.126 under "0%" becomes 12.6 and then 13.
Decimal Scaled(const FormatArg::Value& value, const Layout& layout) {
    Decimal d = ToDecimal(value);
    ShiftPoint(d, layout.scale);
    RoundTo(d, layout.maxFraction);
    return d;
}

// Integer digits fill the placeholders from the right; the leftmost one takes any surplus.
std::string IntegerPart(const Layout& layout, std::string digits) {
    if (digits.size() < static_cast<std::size_t>(layout.minInteger))
        digits.insert(0, static_cast<std::size_t>(layout.minInteger) - digits.size(), '0');
    const auto begin = layout.tokens.begin();
    const auto end = begin + static_cast<long>(layout.point);
    const auto leftmost = std::find_if(begin, end, IsDigit);
    // Text is built from the point leftwards and turned round at the end, which is why literals
    // are appended backwards. Under "00-00" 1234567 gives 7, 6, the dash, 5, and then the leftmost
    // placeholder takes the rest: "12345-67".
    std::string reversed;
    std::size_t remaining = digits.size();
    int emitted = 0;
    const auto emitDigit = [&] {
        if (layout.grouping && emitted > 0 && emitted % 3 == 0) reversed += ',';
        reversed += digits[--remaining];
        ++emitted;
    };
    if (leftmost == end)
        while (remaining > 0) emitDigit();
    for (auto it = end; it != begin;) {
        --it;
        if (IsDigit(*it)) {
            if (it == leftmost)
                while (remaining > 0) emitDigit();
            else if (remaining > 0)
                emitDigit();
        } else if (it->kind == TokenKind::Literal) {
            reversed.append(it->text.rbegin(), it->text.rend());
        } else if (it->kind == TokenKind::Percent) {
            reversed += '%';
        }
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string FractionPart(const Layout& layout, const std::string& digits) {
    // RoundTo left exactly maxFraction digits here, one for each placeholder. Trailing zeros go,
    // down to minFraction: "0.0##" shows 1.5 as "1.5", and "0.##" shows 2 as "2" with the point
    // dropped.
    std::size_t shown = digits.size();
    while (shown > static_cast<std::size_t>(layout.minFraction) && digits[shown - 1] == '0') --shown;
    std::string out = shown > 0 ? "." : "";
    std::size_t next = 0;
    for (std::size_t i = layout.point + 1; i < layout.tokens.size(); ++i) {
        const Token& token = layout.tokens[i];
        if (IsDigit(token)) {
            if (next < shown) out += digits[next];
            ++next;
        } else if (token.kind == TokenKind::Literal) {
            out += token.text;
        } else if (token.kind == TokenKind::Percent) {
            out += '%';
        }
    }
    return out;
}

// Splits on semicolons outside quotes and escapes, following Tokenize's rules for both. There is
// always at least one section; after two splits any further ';' stays in the third. The views
// point into `format`, which must outlive them.
std::vector<std::string_view> Sections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

std::string Custom(const FormatArg::Value& value, std::string_view format) {
    const auto sections = Sections(format);
    Layout layout = Analyse(sections[0]);
    // The first section's scale and rounding decide whether the value counts as zero: 0.001 under
    // "0.0;-0.0;none" rounds to 0.0 and prints "none".
    Decimal d = Scaled(value, layout);
    bool signShown = d.negative;
    if (d.negative && sections.size() >= 2 && !sections[1].empty()) {
        // The negative section is applied to the magnitude and writes its own sign.
        layout = Analyse(sections[1]);
        d = Scaled(value, layout);
        signShown = false;
    } else if (IsZero(d) && sections.size() >= 3 && !sections[2].empty()) {
        layout = Analyse(sections[2]);
        d = Scaled(value, layout);
        signShown = false;
    }
    std::string out = (signShown && !IsZero(d)) ? "-" : "";
    out += IntegerPart(layout, d.integer);
    if (layout.point < layout.tokens.size()) out += FractionPart(layout, d.fraction);
    return out;
}

// ---- standard formats ----

std::string Fixed(Decimal d, int decimals, bool grouping) {
    RoundTo(d, decimals);
    std::string integer = d.integer.empty() ? "0" : d.integer;
    std::string out = (d.negative && !IsZero(d)) ? "-" : "";
    out += grouping ? Grouped(integer) : integer;
    if (decimals > 0) out += "." + d.fraction;
    return out;
}

bool IsFloating(const FormatArg::Value& value) {
    return std::holds_alternative<float>(value) || std::holds_alternative<double>(value);
}

// Integers beyond 2^53 may lose their last digits here; of the standard formats only 'E' sends
// integers this way.
double AsDouble(const FormatArg::Value& value) {
    return std::visit(
        [](const auto& held) -> double {
            if constexpr (std::is_arithmetic_v<std::decay_t<decltype(held)>>)
                return static_cast<double>(held);
            else
                return 0.0;
        },
        value);
}

// "E+03" reads as "E+003", with at least three exponent digits.
std::string WidenExponent(std::string text) {
    const std::size_t e = text.find_first_of("eE");
    if (e == std::string::npos || e + 1 >= text.size()) return text;
    const std::size_t digits = e + 2;
    const std::size_t count = text.size() - digits;
    if (count < 3) text.insert(digits, 3 - count, '0');
    return text;
}

std::string Shortest(const FormatArg::Value& value) {
    std::string text;
    if (const auto* single = std::get_if<float>(&value))
        text = fmt::format("{}", *single);
    else if (const auto* wide = std::get_if<double>(&value))
        text = fmt::format("{}", *wide);
    else if (const auto* whole = std::get_if<std::int64_t>(&value))
        return fmt::format("{}", *whole);
    else
        return fmt::format("{}", std::get<std::uint64_t>(value));
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c == 'e' ? 'E' : c; });
    return text;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::optional<std::string> Hex(const FormatArg::Value& value, bool upper, int width) {
    if (IsFloating(value)) return std::nullopt;
    // Negative integers print as their 64-bit two's complement, so -1 gives sixteen F digits;
    // `width` is only a minimum.
    const std::uint64_t bits = std::holds_alternative<std::int64_t>(value) ? static_cast<std::uint64_t>(std::get<std::int64_t>(value))
                                                                           : std::get<std::uint64_t>(value);
    return upper ? fmt::format("{:0{}X}", bits, width) : fmt::format("{:0{}x}", bits, width);
}

std::optional<std::string> Standard(const FormatArg::Value& value, char letter, std::optional<int> count) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'D': {
            // A floating value is rounded to a whole number instead of refused, so 2.5 gives "3".
            // The count sets a minimum of digits without the sign: -42 under "D5" is "-00042".
            Decimal d = ToDecimal(value);
            RoundTo(d, 0);
            std::string digits = d.integer.empty() ? "0" : d.integer;
            const std::size_t width = static_cast<std::size_t>(count.value_or(1));
            if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
            return (d.negative && !IsZero(d) ? "-" : "") + digits;
        }
        case 'F':
            return Fixed(ToDecimal(value), count.value_or(2), false);
        case 'N':
            return Fixed(ToDecimal(value), count.value_or(2), true);
        case 'P': {
            Decimal d = ToDecimal(value);
            ShiftPoint(d, 2);
            return Fixed(d, count.value_or(2), true) + " %";
        }
        case 'E':
            return WidenExponent(letter == 'E' ? fmt::format("{:.{}E}", AsDouble(value), count.value_or(6))
                                               : fmt::format("{:.{}e}", AsDouble(value), count.value_or(6)));
        case 'X':
            return Hex(value, std::isupper(static_cast<unsigned char>(letter)) != 0, count.value_or(1));
        case 'G':
        case 'R':
            // The count means significant digits here. Integers, and a count of 0, fall through to
            // the shortest text.
            if (count && *count > 0 && IsFloating(value)) return fmt::format("{:.{}G}", AsDouble(value), *count);
            return Shortest(value);
        default:
            return std::nullopt;
    }
}

// A standard format is one letter and an optional count of up to two digits.
bool ParseStandard(std::string_view format, char& letter, std::optional<int>& count) {
    // "F2" gives 'F' and 2. "F123" is too long and "Fx" has no digit, so both are read as custom
    // patterns. `letter` may be set even when the result is false.
    if (format.empty() || format.size() > 3 || !std::isalpha(static_cast<unsigned char>(format[0]))) return false;
    letter = format[0];
    if (format.size() == 1) return true;
    int parsed = 0;
    for (char c : format.substr(1)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        parsed = parsed * 10 + (c - '0');
    }
    count = parsed;
    return true;
}

}  // namespace

// `out` is left alone when the result is false, which happens for an unknown letter or for 'X' on
// a floating value.
bool FormatNumber(const FormatArg::Value& value, std::string_view format, std::string& out) {
    // Must come before any digit work: ParseShortest would take the letters of "inf" or "nan" for
    // digits. The format is ignored for these values.
    if (IsFloating(value) && !std::isfinite(AsDouble(value))) {
        out = NonFinite(AsDouble(value));
        return true;
    }
    // Without this an empty pattern would reach Custom, which finds no fraction placeholders in it
    // and would round 1.5 to "2".
    if (format.empty()) {
        out = Shortest(value);
        return true;
    }
    char letter = 0;
    std::optional<int> count;
    if (ParseStandard(format, letter, count)) {
        const auto text = Standard(value, letter, count);
        if (!text) return false;
        out = *text;
        return true;
    }
    out = Custom(value, format);
    return true;
}

}  // namespace platform::format_parts

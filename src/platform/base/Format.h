#pragma once

// Composite formatting for the game's text: "Lap {0} of {1}", "{0:0.000}", "{0:HH:mm:ss}".
//
// An item is "{index[,alignment][:format]}"; "{{" and "}}" are literal braces. An index
// may repeat and appear in any order. Numbers take standard formats (D, F, N, P, X, G,
// each with an optional count) or custom ones built from 0 # . , % with quoted literals
// and up to three ';' sections (positive;negative;zero). Date and time values take
// date patterns (yyyy MM dd HH mm ss fff tt ...) or the one-letter forms d D t T g G s.
// A number rounds half away from zero, on the digits of its shortest text: 2.675 with
// two decimals shows 2.68, as it reads. The output never depends on the locale: '.' is
// the decimal point, ',' the group separator, and names are English. An argument's text
// is inserted as it is, never read as a pattern. An item that is malformed or names a
// missing argument inserts nothing; the rest of the pattern is still formatted.

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/base/DateTime.h"

namespace platform {

/// One argument of a composite format, held by value.
class FormatArg {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, bool, std::string, DateTime>;

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) FormatArg(T value) {
        if constexpr (std::is_signed_v<T>)
            value_ = static_cast<std::int64_t>(value);
        else
            value_ = static_cast<std::uint64_t>(value);
    }
    FormatArg(float value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    /// Only a real bool: a pointer must not turn into "True".
    template <class T>
    requires std::same_as<T, bool> FormatArg(T value) : value_(value) {}
    FormatArg(char value) : value_(std::string(1, value)) {}
    FormatArg(const char* value) : value_(std::string(value ? value : "")) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(const std::string& value) : value_(value) {}
    FormatArg(const DateTime& value) : value_(value) {}

    const Value& Get() const { return value_; }

private:
    Value value_;
};

/// Formats `pattern` with an argument list built at run time.
std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

/// Formats one value by a format string alone, as an item "{0:format}" would.
std::string FormatValue(const FormatArg& value, std::string_view format = {});

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(pattern, list);
}

}  // namespace platform

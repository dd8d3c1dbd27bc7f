#pragma once

// Names, display texts and parsing of enumerations described with BOOST_DESCRIBE_ENUM
// (or BOOST_DESCRIBE_NESTED_ENUM inside a class).
//
// A display text is given by specialising `EnumDescriptions` for the enumeration:
//
//     template <>
//     struct VOQ::Util::Helpers::EnumDescriptions<CarTypes> {
//         static constexpr EnumDescription<CarTypes> TABLE[] = {{CarTypes::WingedCar, "410 Wing"}};
//     };
//
// Values missing from the table read as their names.

#include <boost/describe/enum.hpp>
#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/util/TypeName.h"
#include "platform/base/Format.h"

namespace VOQ::Util::Helpers {

template <class E>
struct EnumDescription {
    E value;
    std::string_view text;
};

/// Specialise with a `TABLE` of EnumDescription<E> to give values display texts.
template <class E>
struct EnumDescriptions {};

class EnumHelpers {
public:
    /// The value's display text, else its name, else (for a value with no name) its number.
    template <class E>
    static std::string Description(E value) {
        static_assert(std::is_enum_v<E>, "T must be an enumerated type");
        if constexpr (requires { EnumDescriptions<E>::TABLE; }) {
            for (const auto& entry : EnumDescriptions<E>::TABLE)
                if (entry.value == value) return std::string(entry.text);
        }
        return Name(value);
    }

    /// The value's name as declared; its number when no enumerator has that value.
    template <class E>
    static std::string Name(E value) {
        static_assert(std::is_enum_v<E>, "T must be an enumerated type");
        if (const char* name = boost::describe::enum_to_string(value, nullptr)) return name;
        return platform::Format("{0}", static_cast<std::underlying_type_t<E>>(value));
    }

    /// The value named exactly `text` (case matters), or the value whose number `text`
    /// spells; surrounding spaces are ignored. Throws std::invalid_argument otherwise.
    template <class T>
    static T FromString(std::string_view text) {
        static_assert(std::is_enum_v<T>, "T must be an enumerated type");
        const std::string_view trimmed = Trim(text);
        T value{};
        if (!trimmed.empty() && boost::describe::enum_from_string(std::string(trimmed).c_str(), value)) return value;
        std::underlying_type_t<T> number{};
        const char* begin = trimmed.data() + (!trimmed.empty() && trimmed.front() == '+' ? 1 : 0);
        const char* end = trimmed.data() + trimmed.size();
        const auto [last, error] = std::from_chars(begin, end, number);
        if (trimmed.empty() || begin == end || error != std::errc() || last != end)
            throw std::invalid_argument(platform::Format("Requested value '{0}' was not found in {1}.", std::string(text), TypeName<T>()));
        return static_cast<T>(number);
    }

    /// The number of declared values.
    template <class T>
    static int GetLength() {
        static_assert(std::is_enum_v<T>, "T must be an enumerated type");
        return static_cast<int>(boost::mp11::mp_size<boost::describe::describe_enumerators<T>>::value);
    }

private:
    static std::string_view Trim(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        return text;
    }
};

}  // namespace VOQ::Util::Helpers

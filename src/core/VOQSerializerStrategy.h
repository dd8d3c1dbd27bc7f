#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include <nlohmann/json.hpp>

#include "core/util/TypeName.h"
#include "platform/math/Math.h"

/// The JSON form of every record the game saves, and the reading of it.
///
/// A record is any struct described with BOOST_DESCRIBE_STRUCT (or VOQ_DESCRIBE_RECORD
/// for long ones): it is written as an object with one member per public field, named
/// as the field, in the order of the description, which is the declaration order. Null
/// (an empty optional or pointer) is written as null. Lists are arrays; maps from text
/// are objects. Floats are written in the shortest form that reads back to the same
/// float, with a point; a float that is not finite has no JSON form and is written as
/// null; whole numbers have no fraction. Enumeration values are their names (a value without a name is its number as
/// text); 3-vectors are [x,y,z], rotations [x,y,z,w], colours {"r","g","b","a"}. The text
/// has no spaces or line breaks.
///
/// Reading never throws and never gives up on a whole record for one bad part. A new
/// value starts from its defaults; each field whose exact name is a member is read,
/// and a member that cannot be read (wrong kind, a number that does not fit, a short
/// vector) is logged and leaves that field as it was. Members without a field are
/// logged and ignored. An enumeration name is matched without regard to case, else
/// through `EnumFailDictionary` (exact keys), else logged and read as the value 0. Text
/// that breaks off or goes wrong part-way is read up to the fault, dropping a number
/// the break may have cut short. Every such event counts in `Problems()`.
///
/// Make one strategy per read or write; it is cheap.
class VOQSerializerStrategy {
public:
    using Json = nlohmann::ordered_json;

    /// Former enumeration value names (exact keys) to the current names.
    std::map<std::string, std::string> EnumFailDictionary;

    VOQSerializerStrategy();

    // ---- writing ----
    template <class T>
    Json ToJson(const T& value) const;
    /// The compact JSON text of a record, a list or a map.
    template <class T>
    std::string Write(const T& value) const {
        return Dump(ToJson(value));
    }

    // ---- reading ----
    /// A new T read from `text`. None, logged as "Invalid JSON string", when the text
    /// holds no JSON value at all (nor a member of one before it breaks off), or one of
    /// another kind than T (an array for a record).
    template <class T>
    std::optional<T> Read(std::string_view text);
    /// Reads a parsed value over `target`. False, logged, when the value is of another
    /// kind than T, leaving `target` as it was.
    template <class T>
    bool FromJson(const Json& json, T& target, const std::string& path);

    /// Faults met by this strategy's reads so far.
    int Problems() const { return problems_; }

    /// Shorthands that make a strategy for one write or read.
    template <class T>
    static std::string Serialize(const T& value) {
        return VOQSerializerStrategy().Write(value);
    }
    template <class T>
    static std::optional<T> Deserialize(std::string_view text) {
        return VOQSerializerStrategy().Read<T>(text);
    }

    /// Parses `text` as far as it is sound; none when not even a start of a value is.
    std::optional<Json> Parse(std::string_view text);
    static std::string Dump(const Json& json);
    /// The shortest decimal form of `value` that reads back to the same float.
    static double ShortestDouble(float value);

private:
    struct EnumName {
        std::string_view name;
        std::int64_t value;
    };

    /// The value `text` names: case-insensitively, by a number that is named, or through
    /// the former-name table. None when nothing matches.
    std::optional<std::int64_t> MatchEnum(std::string_view text, std::span<const EnumName> names) const;
    static std::optional<std::int64_t> MatchName(std::string_view text, std::span<const EnumName> names);

    void Mismatch(const std::string& path, std::string_view expected, const Json& found);
    void OutOfRange(const std::string& path, const Json& found, std::string_view type);
    void UnknownMember(const std::string& path, const std::string& member);
    void EnumFailed(const std::string& text, const std::string& typeName);

    template <class I>
    bool ReadInteger(const Json& json, I& target, const std::string& path);
    template <class F>
    bool ReadFloat(const Json& json, F& target, const std::string& path);
    template <std::size_t N>
    bool ReadFloats(const Json& json, float (&components)[N], const std::string& path);

    int problems_ = 0;
};

namespace VOQSerializerTraits {

template <class T>
inline constexpr bool IsRecord = boost::describe::has_describe_members<T>::value;
template <class T>
inline constexpr bool IsEnum = std::is_enum_v<T>&& boost::describe::has_describe_enumerators<T>::value;
template <class T>
inline constexpr bool IsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <class T>
struct Optional : std::false_type {};
template <class T>
struct Optional<std::optional<T>> : std::true_type {};
template <class T>
struct Pointer : std::false_type {};
template <class T>
struct Pointer<std::unique_ptr<T>> : std::true_type {
    static std::unique_ptr<T> Make() { return std::make_unique<T>(); }
};
template <class T>
struct Pointer<std::shared_ptr<T>> : std::true_type {
    static std::shared_ptr<T> Make() { return std::make_shared<T>(); }
};
template <class T>
struct List : std::false_type {};
template <class T, class A>
struct List<std::vector<T, A>> : std::true_type {};

/// A map keyed by text: std::map, or an insertion-ordered map.
template <class T>
concept TextMap = requires(T map, typename T::key_type key, typename T::mapped_type value) {
    requires std::is_same_v<typename T::key_type, std::string>;
    map.emplace(key, value);
    map.begin()->second;
};

template <class T>
constexpr std::string_view KindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return "true or false";
    else if constexpr (IsInteger<T>)
        return "a whole number";
    else if constexpr (std::is_floating_point_v<T>)
        return "a number";
    else if constexpr (std::is_same_v<T, std::string>)
        return "a text";
    else if constexpr (IsEnum<T>)
        return "a value name";
    else if constexpr (std::is_same_v<T, platform::Vec3>)
        return "an array of 3 numbers";
    else if constexpr (std::is_same_v<T, platform::Quat>)
        return "an array of 4 numbers";
    else if constexpr (List<T>::value)
        return "an array";
    else
        return "an object";
}

}  // namespace VOQSerializerTraits

// ---- writing ----

template <class T>
VOQSerializerStrategy::Json VOQSerializerStrategy::ToJson(const T& value) const {
    using namespace VOQSerializerTraits;
    if constexpr (std::is_same_v<T, bool> || IsInteger<T> || std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return Json(nullptr);
        // Whole numbers are written without a fraction (100, not 100.0); -0 keeps its sign.
        if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0 && !(value == 0 && std::signbit(value)))
            return Json(static_cast<std::int64_t>(value));
        if constexpr (std::is_same_v<T, float>)
            return Json(ShortestDouble(value));
        else
            return Json(value);
    } else if constexpr (IsEnum<T>) {
        if (const char* name = boost::describe::enum_to_string(value, nullptr)) return Json(name);
        return Json(std::to_string(static_cast<std::int64_t>(value)));
    } else if constexpr (std::is_same_v<T, platform::Vec3>) {
        return Json::array({ToJson(value.x), ToJson(value.y), ToJson(value.z)});
    } else if constexpr (std::is_same_v<T, platform::Quat>) {
        return Json::array({ToJson(value.x), ToJson(value.y), ToJson(value.z), ToJson(value.w)});
    } else if constexpr (std::is_same_v<T, platform::Color>) {
        Json object = Json::object();
        object["r"] = ToJson(value.r);
        object["g"] = ToJson(value.g);
        object["b"] = ToJson(value.b);
        object["a"] = ToJson(value.a);
        return object;
    } else if constexpr (Optional<T>::value || Pointer<T>::value) {
        return value ? ToJson(*value) : Json(nullptr);
    } else if constexpr (List<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(ToJson(element));
        return array;
    } else if constexpr (TextMap<T>) {
        Json object = Json::object();
        for (const auto& [key, element] : value) object[key] = ToJson(element);
        return object;
    } else if constexpr (IsRecord<T>) {
        Json object = Json::object();
        boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>>(
            [&](auto member) { object[member.name] = ToJson(value.*member.pointer); });
        return object;
    } else {
        static_assert(sizeof(T) == 0, "this type has no JSON form: describe it with BOOST_DESCRIBE_STRUCT");
    }
}

// ---- reading ----

template <class T>
std::optional<T> VOQSerializerStrategy::Read(std::string_view text) {
    std::optional<Json> json = Parse(text);
    if (!json) return std::nullopt;
    T value{};
    if (!FromJson(*json, value, VOQ::Util::Helpers::TypeName<T>())) return std::nullopt;
    return value;
}

template <class I>
bool VOQSerializerStrategy::ReadInteger(const Json& json, I& target, const std::string& path) {
    using Limits = std::numeric_limits<I>;
    if (json.is_number_unsigned()) {
        const auto number = json.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(Limits::max())) return OutOfRange(path, json, VOQ::Util::Helpers::TypeName<I>()), false;
        target = static_cast<I>(number);
        return true;
    }
    if (json.is_number_integer()) {
        const auto number = json.get<std::int64_t>();
        if ((Limits::is_signed && number < static_cast<std::int64_t>(Limits::min())) || (!Limits::is_signed && number < 0) ||
            (number > 0 && static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(Limits::max())))
            return OutOfRange(path, json, VOQ::Util::Helpers::TypeName<I>()), false;
        target = static_cast<I>(number);
        return true;
    }
    if (json.is_number_float()) {
        // A fraction rounds to the nearest whole number, halves to the even one.
        const double rounded = std::nearbyint(json.get<double>());
        const double end = std::ldexp(1.0, Limits::digits);
        const double start = Limits::is_signed ? -end : 0.0;
        if (!(rounded >= start && rounded < end)) return OutOfRange(path, json, VOQ::Util::Helpers::TypeName<I>()), false;
        target = static_cast<I>(rounded);
        return true;
    }
    Mismatch(path, VOQSerializerTraits::KindOf<I>(), json);
    return false;
}

template <class F>
bool VOQSerializerStrategy::ReadFloat(const Json& json, F& target, const std::string& path) {
    if (!json.is_number()) return Mismatch(path, "a number", json), false;
    const double number = json.get<double>();
    if (!std::isfinite(number)) return OutOfRange(path, json, VOQ::Util::Helpers::TypeName<F>()), false;
    if constexpr (std::is_same_v<F, float>) {
        // Beyond the largest float by less than half a step still reads as the largest.
        constexpr double LARGEST = std::numeric_limits<float>::max();
        constexpr double ROUNDS_TO_LARGEST = 3.4028235677973366e38;
        if (std::fabs(number) > LARGEST) {
            if (std::fabs(number) >= ROUNDS_TO_LARGEST) return OutOfRange(path, json, "float"), false;
            target = static_cast<float>(std::copysign(LARGEST, number));
            return true;
        }
    }
    target = static_cast<F>(number);
    return true;
}

template <std::size_t N>
bool VOQSerializerStrategy::ReadFloats(const Json& json, float (&components)[N], const std::string& path) {
    const std::string_view expected = N == 3 ? "an array of 3 numbers" : "an array of 4 numbers";
    if (!json.is_array() || json.size() < N) return Mismatch(path, expected, json), false;
    for (std::size_t i = 0; i < N; ++i)
        if (!json[i].is_number()) return Mismatch(path, expected, json), false;
    float read[N];
    for (std::size_t i = 0; i < N; ++i)
        if (!ReadFloat(json[i], read[i], path + "[" + std::to_string(i) + "]")) return false;
    for (std::size_t i = 0; i < N; ++i) components[i] = read[i];
    return true;
}

template <class T>
bool VOQSerializerStrategy::FromJson(const Json& json, T& target, const std::string& path) {
    using namespace VOQSerializerTraits;
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return Mismatch(path, KindOf<T>(), json), false;
        target = json.get<bool>();
        return true;
    } else if constexpr (IsInteger<T>) {
        return ReadInteger(json, target, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        return ReadFloat(json, target, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.is_null()) {
            target.clear();
            return true;
        }
        if (!json.is_string()) return Mismatch(path, KindOf<T>(), json), false;
        target = json.get<std::string>();
        return true;
    } else if constexpr (IsEnum<T>) {
        if (!json.is_string()) return Mismatch(path, KindOf<T>(), json), false;
        static const std::vector<EnumName> names = [] {
            std::vector<EnumName> list;
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto entry) {
                list.push_back({entry.name, static_cast<std::int64_t>(entry.value)});
            });
            return list;
        }();
        const std::string& text = json.get_ref<const std::string&>();
        if (std::optional<std::int64_t> value = MatchEnum(text, names)) {
            target = static_cast<T>(*value);
        } else {
            EnumFailed(text, VOQ::Util::Helpers::TypeName<T>());
            target = static_cast<T>(0);
        }
        return true;
    } else if constexpr (std::is_same_v<T, platform::Vec3>) {
        float components[3];
        if (!ReadFloats(json, components, path)) return false;
        target = platform::Vec3(components[0], components[1], components[2]);
        return true;
    } else if constexpr (std::is_same_v<T, platform::Quat>) {
        float components[4];
        if (!ReadFloats(json, components, path)) return false;
        target = platform::Quat(components[3], components[0], components[1], components[2]);  // w first
        return true;
    } else if constexpr (std::is_same_v<T, platform::Color>) {
        if (!json.is_object()) return Mismatch(path, KindOf<T>(), json), false;
        const std::pair<const char*, float*> channels[] = {{"r", &target.r}, {"g", &target.g}, {"b", &target.b}, {"a", &target.a}};
        for (const auto& [name, channel] : channels)
            if (auto it = json.find(name); it != json.end()) ReadFloat(*it, *channel, path + "." + name);
        return true;
    } else if constexpr (Optional<T>::value) {
        if (json.is_null()) {
            target.reset();
            return true;
        }
        typename T::value_type value = target ? *target : typename T::value_type{};
        if (!FromJson(json, value, path)) return false;
        target = std::move(value);
        return true;
    } else if constexpr (Pointer<T>::value) {
        if (json.is_null()) {
            target.reset();
            return true;
        }
        T value = Pointer<T>::Make();
        if (!FromJson(json, *value, path)) return false;
        target = std::move(value);
        return true;
    } else if constexpr (List<T>::value) {
        if (json.is_null()) {
            target.clear();
            return true;
        }
        if (!json.is_array()) return Mismatch(path, KindOf<T>(), json), false;
        // Elements keep their positions: one that cannot be read stays at its default.
        T list(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) FromJson(json[i], list[i], path + "[" + std::to_string(i) + "]");
        target = std::move(list);
        return true;
    } else if constexpr (TextMap<T>) {
        if (json.is_null()) {
            target.clear();
            return true;
        }
        if (!json.is_object()) return Mismatch(path, KindOf<T>(), json), false;
        T map;
        for (const auto& [key, element] : json.items()) {
            typename T::mapped_type value{};
            if (FromJson(element, value, path + "." + key)) map.emplace(key, std::move(value));
        }
        target = std::move(map);
        return true;
    } else if constexpr (IsRecord<T>) {
        if (!json.is_object()) return Mismatch(path, KindOf<T>(), json), false;
        using Members = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
        boost::mp11::mp_for_each<Members>([&](auto member) {
            if (auto it = json.find(member.name); it != json.end()) FromJson(*it, target.*member.pointer, path + "." + member.name);
        });
        for (const auto& item : json.items()) {
            const std::string& key = item.key();
            bool known = false;
            boost::mp11::mp_for_each<Members>([&](auto member) { known = known || key == member.name; });
            if (!known) UnknownMember(path, key);
        }
        return true;
    } else {
        static_assert(sizeof(T) == 0, "this type has no JSON form: describe it with BOOST_DESCRIBE_STRUCT");
    }
}

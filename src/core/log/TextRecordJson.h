#pragma once

// The JSON form of the log service's records: one compact object with a member per
// field in declared order. Text fields are JSON strings; a field that is itself a
// described record is a nested object. Reading fills the members it finds and leaves
// the others as they were; a member of the wrong kind makes the text unreadable.

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace VOQ::Log::TextRecordJson {

template <class T>
nlohmann::ordered_json ToJson(const T& record) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>([&](auto member) {
        const auto& value = record.*member.pointer;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
            json[member.name] = value;
        else
            json[member.name] = ToJson(value);
    });
    return json;
}

template <class T>
bool FromJson(const nlohmann::json& json, T& record, std::string& error) {
    if (!json.is_object()) {
        error = "not a JSON object";
        return false;
    }
    bool readable = true;
    boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>([&](auto member) {
        const auto found = json.find(member.name);
        if (!readable || found == json.end() || found->is_null()) return;
        auto& value = record.*member.pointer;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
            if (found->is_string())
                value = found->template get<std::string>();
            else {
                error = std::string("member ") + member.name + " is not a text";
                readable = false;
            }
        } else {
            readable = FromJson(*found, value, error);
        }
    });
    return readable;
}

template <class T>
std::string ToJSONString(const T& record) {
    return ToJson(record).dump();
}

template <class T>
std::optional<T> FromJSONString(std::string_view text, std::string& error) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    T record;
    if (!FromJson(json, record, error)) return std::nullopt;
    return record;
}

}  // namespace VOQ::Log::TextRecordJson

/*
 * Turns JSON text into a tree, matches enumeration names and reports whatever could not be read.
 * `Parse` feeds the text to an event-driven builder and decides whether a damaged tree is still
 * worth using. `FromJson` then walks the tree, calling `MatchEnum` for names and the reporting
 * methods for values it must skip. Faults in the text and in its values raise the same `problems_`
 * count, which is never reset, so it covers all reads made with one strategy.
 */
#include "core/VOQSerializerStrategy.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

#include "core/GameConstants.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"

using VOQ::Log::VOQDebug;

namespace {

using Json = VOQSerializerStrategy::Json;

/// Builds the tree of a JSON text event by event, so that whatever came before a fault
/// is kept when the text breaks off or goes wrong.
class PartialTreeBuilder : public nlohmann::json_sax<Json> {
public:
    Json root;
    bool started = false;
    std::optional<std::string> fault;
    std::size_t faultPosition = 0;

    bool null() override { return Add(Json(nullptr), false); }
    bool boolean(bool value) override { return Add(Json(value), false); }
    bool number_integer(number_integer_t value) override { return Add(Json(value), true); }
    bool number_unsigned(number_unsigned_t value) override { return Add(Json(value), true); }
    bool number_float(number_float_t value, const string_t&) override { return Add(Json(value), true); }
    bool string(string_t& value) override { return Add(Json(std::move(value)), false); }
    bool binary(binary_t&) override { return Add(Json(nullptr), false); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& value) override {
        // Held until its value arrives, so a text that breaks off right after a key adds no member
        // for it.
        frames_.back().key = std::move(value);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& error) override {
        fault = error.what();
        faultPosition = position;
        (void)lastToken;
        // A number right before the fault may have been cut short by it ("10" of "100").
        if (lastWasNumber_) DropLast();
        return false;
    }

private:
    // A place in the tree: a container and, for an object, the key in use. The pointers in
    // `frames_` stay valid because only the innermost open container grows; its ancestors, whose
    // storage holds it, are not touched until it closes.
    struct Frame {
        Json* container;
        std::string key;
    };

    // Puts a value into the innermost open container, or makes it the root, and returns its
    // address in the tree. It also notes the place in `last_`, so that `DropLast` can undo it.
    Json* Place(Json value) {
        lastWasNumber_ = false;
        if (frames_.empty()) {
            started = true;
            root = std::move(value);
            last_ = {nullptr, {}};
            return &root;
        }
        Frame& frame = frames_.back();
        last_ = {frame.container, frame.key};
        if (frame.container->is_array()) {
            frame.container->push_back(std::move(value));
            return &frame.container->back();
        }
        // A repeated key finds the existing member, so the last value wins: {"a":1,"a":2} reads as
        // 2.
        Json& slot = (*frame.container)[frame.key];
        slot = std::move(value);
        return &slot;
    }
    bool Add(Json value, bool number) {
        Place(std::move(value));
        // Set after `Place`, which clears the flag; in the other order a number cut short would
        // stay in the tree.
        lastWasNumber_ = number;
        return true;
    }
    bool Open(Json container) {
        frames_.push_back({Place(std::move(container)), {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        // A closing bracket proves that the number before it was complete, so a later fault must
        // not remove it.
        lastWasNumber_ = false;
        return true;
    }
    // Takes back the value placed last. For "[5,10" the 10 goes and the 5 stays; for a lone number
    // at the root the builder returns to its state before any value.
    void DropLast() {
        if (!last_.container) {
            root = Json();
            started = false;
        } else if (last_.container->is_array()) {
            last_.container->erase(last_.container->size() - 1);
        } else {
            last_.container->erase(last_.key);
        }
    }

    std::vector<Frame> frames_;
    Frame last_{nullptr, {}};
    bool lastWasNumber_ = false;
};

std::string Excerpt(const Json& json) {
    // Containers are described, not written out: a hostile one may nest without end.
    if (json.is_structured()) return std::string("of ") + std::to_string(json.size()) + (json.size() == 1 ? " entry" : " entries");
    std::string text = VOQSerializerStrategy::Dump(json);
    // Keeps the excerpt within 48 bytes: 45 of the text and three dots.
    if (text.size() > 48) text = text.substr(0, 45) + "...";
    return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// One table serves all enumerations. An entry takes effect only when the type being read has a
// value of the new name, and only after the text itself has failed to match.
VOQSerializerStrategy::VOQSerializerStrategy()
    : EnumFailDictionary{
          {"VostrelMotorplex", "VXM"},
          {"CushionPushinRaceway", "CushinPushin"},
          {"ExteriorViewNear", "ExteriorNear"},
          {"ExteriorViewFar", "ExteriorFar"},
          {"Borderline", "DownUnderSpeedway"},
          {"DELETED_USE_THIS_ONE", VOQ::Util::Helpers::EnumHelpers::Name(static_cast<GameConstants::Driver>(8))},
          {std::string(GameConstants::BB_MODIFIED_OLD_ENUM_VALUE), "BBModifiedCar"},
      } {}

std::optional<Json> VOQSerializerStrategy::Parse(std::string_view text) {
    PartialTreeBuilder builder;
    // The last two arguments make text after the value a fault and refuse comments. The result is
    // not needed, as the builder records any fault itself.
    Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true, false);
    if (!builder.started) {
        ++problems_;
        VOQDebug::LogErrorFormat("Invalid JSON string: {0}", builder.fault ? *builder.fault : std::string("no value"));
        return std::nullopt;
    }
    // An empty container from a broken text holds nothing to use. The text {"a":10 ends up here,
    // because its possibly cut number has been dropped.
    if (builder.fault && builder.root.is_structured() && builder.root.empty()) {
        ++problems_;
        VOQDebug::LogErrorFormat("Invalid JSON string: {0}", *builder.fault);
        return std::nullopt;
    }
    if (builder.fault) {
        ++problems_;
        VOQDebug::LogErrorFormat("The JSON text is broken at byte {0} of {1}; reading only what came before. {2}", builder.faultPosition,
                                 text.size(), *builder.fault);
    }
    return std::move(builder.root);
}

std::string VOQSerializerStrategy::Dump(const Json& json) {
    // Texts that are not valid UTF-8 are written with replacement characters rather than refused.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Goes through the float's own shortest text, because widening it directly would show digits the
// float never had: 0.1f would be written as 0.10000000149011612 instead of 0.1.
double VOQSerializerStrategy::ShortestDouble(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = value;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

std::optional<std::int64_t> VOQSerializerStrategy::MatchName(std::string_view text, std::span<const EnumName> names) {
    text = Trim(text);
    for (const EnumName& entry : names)
        if (SameLetters(entry.name, text)) return entry.value;
    // A number counts only when it is one of the named values: a file must not bring in others.
    std::string_view digits = text;
    // `std::from_chars` takes a minus sign but no plus, so the plus is removed first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The number must use up the whole text, so "12abc" is refused rather than read as 12.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    for (const EnumName& entry : names)
        if (entry.value == number) return number;
    return std::nullopt;
}

std::optional<std::int64_t> VOQSerializerStrategy::MatchEnum(std::string_view text, std::span<const EnumName> names) const {
    if (std::optional<std::int64_t> value = MatchName(text, names)) return value;
    // The lookup uses the text as given, neither trimmed nor case-folded, and happens once: a
    // replacement is not looked up again.
    if (auto former = EnumFailDictionary.find(std::string(text)); former != EnumFailDictionary.end())
        return MatchName(former->second, names);
    return std::nullopt;
}

// Only counts and logs. The field keeps its value because the callers return false without writing
// to it.
void VOQSerializerStrategy::Mismatch(const std::string& path, std::string_view expected, const Json& found) {
    ++problems_;
    VOQDebug::LogErrorFormat("Skipped {0}: expected {1}, found {2} {3}; it keeps its value.", path, expected, found.type_name(),
                             Excerpt(found));
}

void VOQSerializerStrategy::OutOfRange(const std::string& path, const Json& found, std::string_view type) {
    ++problems_;
    VOQDebug::LogErrorFormat("Skipped {0}: {1} does not fit a {2}; it keeps its value.", path, Excerpt(found), type);
}

void VOQSerializerStrategy::UnknownMember(const std::string& path, const std::string& member) {
    ++problems_;
    VOQDebug::LogWarningFormat("Ignored member \"{0}\" of {1}: there is no field of that name.", member, path);
}

// Unlike after the other reports, the target does change here: `FromJson` stores the value 0 and
// still returns true.
void VOQSerializerStrategy::EnumFailed(const std::string& text, const std::string& typeName) {
    ++problems_;
    VOQDebug::LogErrorFormat("Tried converting {0} of type {1} and failed.", text, typeName);
}

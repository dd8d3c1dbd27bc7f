/*
 * Answers axis reads from one of two sources: an installed reader, whose result is returned
 * unclamped, or the stored values plus the keys. The stored values and the reader are statics
 * shared by the whole program, so they last until cleared or replaced.
 */
#include "vehicle/InputAxes.h"

#include <map>

#include "platform/math/Math.h"

namespace {
// Built on first use, so a call made during static initialisation still finds a constructed map.
std::map<std::string, float, std::less<>>& SetValues() {
    static std::map<std::string, float, std::less<>> values;
    return values;
}

std::function<float(std::string_view)>& Reader() {
    static std::function<float(std::string_view)> reader;
    return reader;
}

float KeyPair(platform::Key negative, platform::Key positive) {
    // Both keys held cancel out to 0.
    return (InputAxes::GetKey(positive) ? 1.f : 0.f) - (InputAxes::GetKey(negative) ? 1.f : 0.f);
}

float KeysOf(const std::string& name) {
    using platform::Key;
    if (name == InputAxes::HORIZONTAL) return KeyPair(Key::Left, Key::Right);
    if (name == InputAxes::VERTICAL) return KeyPair(Key::Down, Key::Up);
    if (name == InputAxes::JUMP) return InputAxes::GetKey(Key::Space) ? 1.f : 0.f;
    return 0.f;
}
}  // namespace

float InputAxes::GetAxis(const std::string& name) {
    if (const auto& reader = Reader()) return reader(name);
    // Uses find, so reading a name that was never set adds no entry.
    const auto found = SetValues().find(name);
    const float set = found == SetValues().end() ? 0.f : found->second;
    // With 0.7 set and the positive key held, 1.7 is clamped to 1; with the negative key it gives
    // -0.3.
    return platform::math::Clamp(set + KeysOf(name), -1.f, 1.f);
}

void InputAxes::SetAxis(const std::string& name, float value) {
    SetValues()[name] = value;
}

void InputAxes::ResetAll() {
    SetValues().clear();
}

void InputAxes::SetReader(std::function<float(std::string_view name)> reader) {
    Reader() = std::move(reader);
}

bool InputAxes::GetKey(platform::Key key) {
    const platform::Input* input = platform::Input::Current();
    return input && input->GetKey(key);
}

bool InputAxes::GetKeyDown(platform::Key key) {
    const platform::Input* input = platform::Input::Current();
    return input && input->GetKeyDown(key);
}

#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Object.h"

enum class SoundNames : std::int32_t;

namespace platform {
class Image;
class SceneObject;
class Text;
struct Sprite;
}  // namespace platform

/// What every screen does to the widgets it was wired to. A screen's widgets are optional:
/// an empty handle (unwired, or its widget destroyed) is passed over, never an error.
namespace ScreenHelpers {

/// Plays an interface sound; without the audio manager, nothing.
void Play(SoundNames sound);
void SetText(const platform::Handle<platform::Text>& text, const std::string& value);
void SetSprite(const platform::Handle<platform::Image>& image, const platform::Sprite& sprite);
void SetActive(const platform::Handle<platform::SceneObject>& object, bool active);

/// Switches the object that carries `component`.
template <class T>
void SetObjectActive(const platform::Handle<T>& component, bool active) {
    if (T* target = component.Get()) target->Owner().SetActive(active);
}

}  // namespace ScreenHelpers

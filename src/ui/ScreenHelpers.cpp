/*
 * Each function fetches its target afresh on every call, from the handle or the audio manager's
 * instance, and acts only when the pointer is not null. No pointer is kept between calls, so a
 * widget destroyed meanwhile is simply skipped.
 */
#include "ui/ScreenHelpers.h"

#include "core/AudioManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace ScreenHelpers {

void Play(SoundNames sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

void SetText(const platform::Handle<platform::Text>& text, const std::string& value) {
    if (platform::Text* target = text.Get()) target->SetText(value);
}

void SetSprite(const platform::Handle<platform::Image>& image, const platform::Sprite& sprite) {
    if (platform::Image* target = image.Get()) target->SetSprite(sprite);
}

void SetActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (platform::SceneObject* target = object.Get()) target->SetActive(active);
}

}  // namespace ScreenHelpers

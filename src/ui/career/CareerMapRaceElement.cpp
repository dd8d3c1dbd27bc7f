/*
 * Runs the pin's bounce with the animator's "Play" flag as its only running state. PlayAnimation
 * sets the flag and rewinds the clock, OnFrame scales the marker while the flag is on, and
 * PlaySoundEventCallback clears it, which stops the stepping.
 */
#include "ui/career/CareerMapRaceElement.h"

#include <cmath>

#include "core/AudioManager.h"
#include "core/util/ComponentHelpers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/WidgetAnimator.h"

using VOQ::Util::Helpers::ComponentHelpers;

namespace {

constexpr const char* PLAY = "Play";
constexpr float PI = 3.14159265f;

}  // namespace

void CareerMapRaceElement::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, GlowImage);
    ComponentHelpers::CheckReferenceSet(this, TrackerUnlockedImage);
    animator_ = ComponentHelpers::CheckComponentExists<platform::WidgetAnimator>(this);
}

void CareerMapRaceElement::PlayAnimation() {
    // Calling this during a bounce starts it again from the beginning.
    elapsed_ = 0.f;
    animator_->SetBool(PLAY, true);
}

bool CareerMapRaceElement::IsPlaying() const {
    // False as well while there is no animator, so OnFrame does nothing then.
    return animator_ && animator_->GetBool(PLAY);
}

void CareerMapRaceElement::PlaySoundEventCallback() {
    animator_->SetBool(PLAY, false);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::yellowPin);
}

// The bounce: the marker swells and settles once; its end is the sound's cue.
void CareerMapRaceElement::OnFrame() {
    if (!IsPlaying()) return;
    elapsed_ += GetWorld().GetTime().deltaTime;
    const float t = std::min(elapsed_ / BOUNCE_TIME, 1.f);
    // Half a sine wave: 1 at the start, 1.35 halfway at 0.225 s, and back to 1 at the end.
    const float scale = 1.f + BOUNCE_SCALE * std::sin(t * PI);
    TrackerUnlockedImage->Owner().GetTransform().SetLocalScale({scale, scale, 1.f});
    // Comes after the scale is set, so the marker is back at its normal size when the flag goes
    // off.
    if (t >= 1.f) PlaySoundEventCallback();
}

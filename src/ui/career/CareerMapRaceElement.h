#pragma once

#include "core/GameConstants.h"
#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
class WidgetAnimator;
}  // namespace platform

/// A career track's pin on the map. The pin of the next race glows and carries the
/// marker; a pin whose marker comes or goes plays its bounce once, with a sound at its
/// end. Creation checks the two pictures and takes the pin's animator.
class CareerMapRaceElement : public platform::Component {
public:
    static constexpr float BOUNCE_TIME = 0.45f;   ///< s of the pin's bounce
    static constexpr float BOUNCE_SCALE = 0.35f;  ///< the marker's growth at the bounce's height

    platform::Handle<platform::Image> GlowImage;
    platform::Handle<platform::Image> TrackerUnlockedImage;
    GameConstants::Tracks CareerTrack = GameConstants::Tracks::CushinPushin;

    /// Starts the bounce ("Play" on the animator).
    void PlayAnimation();
    /// The bounce's end: "Play" off and the pin sound.
    void PlaySoundEventCallback();
    bool IsPlaying() const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    platform::Handle<platform::WidgetAnimator> animator_;
    float elapsed_ = 0.f;
};

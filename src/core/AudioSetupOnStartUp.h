#pragma once

#include "platform/math/Curve.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioMixer;
}

/// Gives the mixer the saved volumes as soon as its scene starts, before the managers
/// have read the preferences: on its first frame the saved "SFX_VOLUME_KEY" and
/// "MUSIC_VOLUME_KEY" (50 when missing) set the effects and music levels, by the same
/// rule as `AudioManager`. Saves nothing.
class AudioSetupOnStartUp : public platform::Component {
public:
    platform::Curve AudioCurve;
    /// The world's own mixer when left empty at creation.
    platform::AudioMixer* AudioMixerInstance = nullptr;

    AudioSetupOnStartUp();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
};

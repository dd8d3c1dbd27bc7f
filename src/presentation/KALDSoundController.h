#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
}

/// A car's sound component. Declared here so far only with what race management writes
/// and hears of it: whether the car is the followed one, its race position, and the
/// class-wide event raised for each audio source the component makes for its car. The
/// sounds themselves come with the car presentation.
class KALDSoundController : public platform::Component {
public:
    bool currentCar = false;  ///< the followed car's (standings keeper, every frame)
    int racePosition = 0;     ///< the car's race position (standings keeper, on each change)
    /// Raised right after each audio source the component creates for its car.
    static inline platform::Event<platform::AudioSource&> OnAudioSourceCreated;
};

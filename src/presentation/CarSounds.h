#pragma once

#include "core/GameConstants.h"
#include "platform/scene/Component.h"

namespace platform {
class CarKitAudio;
class SceneObject;
}  // namespace platform

/// Gives a car made from a template its sound: the kit's engine and tyres in the voice of
/// its class, heard through the "VehicleSounds" group, and the car's sound component. The
/// player's car also hears the wind and shakes the player's controllers when it hits
/// something.
void AddCarSounds(platform::SceneObject& car, GameConstants::CarTypes type, bool player);

/// Rumbles every connected controller when its car's body hits a wall or another car,
/// while the player's own devices drive the car.
class CarImpactRumble : public platform::Component {
public:
    static constexpr float MIN_SECONDS = 0.12f;  ///< s of rumble of the lightest hit
    static constexpr float MAX_SECONDS = 0.4f;   ///< s of rumble of the hardest

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnImpact(float strength, bool car);
    platform::CarKitAudio* audio_ = nullptr;
};

#pragma once

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class CarKit;
}

/// Turns the cockpit's steering wheel with the kit's front wheels: a quarter turn at full
/// lock, the top of the wheel leaning the way the car turns. It reads the kit, which every
/// car's driver (player, field or remote) steers through, so it is right on every car.
/// Without a kit the wheel keeps its rest pose.
class CockpitWheel : public platform::Component {
public:
    /// Degrees the wheel turns at full lock.
    static constexpr float TURN_AT_LOCK = 90.f;

    platform::Handle<platform::CarKit> Kit;
    platform::Quat Rest = platform::math::Identity();  ///< local rotation with the wheels straight

protected:
    void OnLateFrame() override;
};

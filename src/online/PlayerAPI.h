#pragma once

#include "core/VOQSingleton.h"
#include "platform/base/Object.h"

namespace platform {
class Rigidbody;
}
class KALDCarControllerAI;

/// The facade on the local player's car: it exists only while the player's car does, so
/// `Instance()` tells whether a race car is being driven. Its race work comes with the
/// race screens and the online work.
class PlayerAPI : public VOQSingleton<PlayerAPI> {
public:
    platform::Handle<platform::Rigidbody> RigidbodyInstance;        ///< the car's body
    platform::Handle<KALDCarControllerAI> CarControllerAiInstance;  ///< the car's driver component
};

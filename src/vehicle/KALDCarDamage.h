#pragma once

#include "platform/scene/Component.h"

/// A car's damage component. Declared so far only with the switch the grid spawner
/// writes from the race settings and the total that the damage readout shows; the damage
/// model comes later.
class KALDCarDamage : public platform::Component {
public:
    bool disableDamage = false;  ///< the car takes no damage
    float totalDamage = 0.f;     ///< damage taken so far, in the model's own units
};

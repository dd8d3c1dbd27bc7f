#pragma once

#include "platform/scene/Component.h"

/// A car's damage data: the switch the grid spawner writes from the race settings, the
/// total that the damage readout shows, and the car's outer dimensions, which the input
/// hub writes when it sets the body's centre of mass. No car of the game takes damage.
class KALDCarDamage : public platform::Component {
public:
    bool disableDamage = false;  ///< the car takes no damage
    float totalDamage = 0.f;     ///< damage taken so far, in the model's own units
    float carDepth = 0.f;        ///< m, length of the car's solid colliders
    float carWidth = 0.f;        ///< m, their width
    float carHeight = 0.f;       ///< m, their height
};

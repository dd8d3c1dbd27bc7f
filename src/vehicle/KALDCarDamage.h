#pragma once

#include "platform/scene/Component.h"

/// A car's damage component. Declared so far only with the switch the grid spawner
/// writes from the race settings; the damage model comes later.
class KALDCarDamage : public platform::Component {
public:
    bool disableDamage = false;  ///< the car takes no damage
};

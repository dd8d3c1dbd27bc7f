#pragma once

#include "platform/scene/Component.h"

/// The air drag of a car on the racing package's own model. The input hub holds it for
/// its readers; nothing in the game asks it for more than being there.
class KALDAerodynamicResistance : public platform::Component {};

#pragma once

#include "platform/scene/Component.h"

/// Marks where on a car the exhaust backfire effects go; the car visuals look for it.
class KALDBackFireFinder : public platform::Component {};

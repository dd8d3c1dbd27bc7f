#pragma once

#include "platform/scene/Component.h"

/// An anti-roll bar between two package wheels of a car. The input hub lists a car's
/// bars for its readers; nothing in the game asks a bar for more than being there.
class KALDAntiRollBar : public platform::Component {};

#pragma once

#include "platform/scene/Component.h"

/// A downforce wing of a car on the racing package's own model. The input hub lists a
/// car's wings for its readers; nothing in the game asks a wing for more than being there.
class KALDWing : public platform::Component {};

#pragma once

#include "platform/scene/Component.h"

/// The racing-line display below the race root. Declared so far only as the
/// object the grid spawner shows or hides from the race settings; the drawing comes with
/// the display.
class KALDraceLineRenderer : public platform::Component {};

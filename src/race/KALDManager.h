#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "race/KALDManagerTypes.h"

class KALDWPManager;

/// The race root of a track scene: the component on the top object of the race
/// hierarchy, below which the waypoint manager and the rest of the race sit.
///
/// Only the part the track scene wires up lives here so far: the race mode and the
/// reference to the scene's waypoint manager.
class KALDManager : public platform::Component {
public:
    using RaceModes = KALDManagerTypes::RaceModes;

    platform::Handle<KALDWPManager> waypointsManager;  ///< the scene's waypoint manager
    RaceModes raceModes = RaceModes::Circuit;
};

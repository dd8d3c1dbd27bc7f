#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

class KALDManager;

/// A stretch of the racing line under a speed limit, as under a yellow flag: while the
/// zone is enabled, every car of the race keeps to `speedLimit` between racing-line
/// waypoints `firstWaypoint` and `lastWaypoint` (a range whose end lies before its start
/// runs over the lap line), and brakes for it ahead as for a corner. Cars that join the
/// race later are put under it on the next frame; disabling the zone lifts it for all.
class KALDSpeedZone : public platform::Component {
public:
    int firstWaypoint = 0;
    int lastWaypoint = 0;
    float speedLimit = 15.f;  ///< m/s

    /// The race root whose cars the zone holds; the registered one when none is set.
    platform::Handle<KALDManager> raceRoot;

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    KALDManager* Root() const;
};

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

class KALDCarControllerAI;

/// Turns the race state into what the race screens and the facades show: where the
/// local player stands in a standings list, which standings rows the in-race list
/// shows, who starts on a grid slot, and the text of a lap or race time. No state.
class RaceHelpers : public platform::Component {
public:
    using Standings = std::vector<platform::Handle<KALDCarControllerAI>>;
    /// Standings index and car, in insertion order.
    using Rows = std::vector<std::pair<int, KALDCarControllerAI*>>;

    /// 0-based index of the player facade's car in the list; 0, logged, when it is not there.
    static int GetPlayerFinishPosition(const Standings& raceDrivers);
    /// The rows of the track's standings to show in at most `maxCountOfElementsToReturn`
    /// rows: all from the top while the player is among them, else the top three and a
    /// window around the player (narrower on tall-screen phones).
    static Rows GetSubsetOfDriversToDisplay(int maxCountOfElementsToReturn);
    /// The real name of the roster driver starting on the slot; the player's name when none does.
    static std::string GetDriverOnGridPos(int gridPosition);
    /// The nick name of the first room player, in the room's list order, whose grid slot
    /// property is the slot; the player's name when none is, or outside a room.
    static std::string GetMPDriverOnGridPos(int gridPosition);
    /// Seconds with three fraction digits, cut not rounded, whole hours dropped:
    /// 83.456 reads "83.456".
    static std::string FormatTime(float elapsedTime);
};

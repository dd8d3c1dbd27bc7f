#pragma once

#include "online/MultiPlayerResultElement.h"

/// One player's end of an online race, as the results screen keeps it per nick name.
struct MPEndOfRacePlayerStatus {
    float TotalRaceTime = -1.f;   ///< s; -1 for none
    float FastestLapTime = -1.f;  ///< s; -1 for none
    MultiPlayerResultElement::CurrentPlayerStatus CurrentPlayerStatus = MultiPlayerResultElement::CurrentPlayerStatus::InRace;
    int PlayerRankXP = 0;  ///< the player's rank points as the room last had them
};

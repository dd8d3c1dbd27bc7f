// The distance-to-player rubber band: an AI car with the band on brakes later and corners
// faster while it falls back from its wanted gap behind the human player, and brakes
// earlier and corners slower while it is too close or ahead.
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "ai/driver/DrivingHelpers.h"

using platform::math::Lerp;

const KALDCarControllerAI* KALDCarControllerAI::RubberBandPlayer() const {
    const int i = player1IndexDAC;
    if (!driving::InRange(frontDistance.size(), i) || !driving::InRange(OpponentsVar.size(), i)) return nullptr;
    return OpponentsVar[std::size_t(i)].Get();
}

void KALDCarControllerAI::DoDac() {
    // The band needs the player's slot: the player's own car (driven by the AI before a
    // rolling start) and a race without a human have none, and run without it.
    const KALDCarControllerAI* player = RubberBandPlayer();
    if (!player) {
        CorneringSpeedFactorDAC = 1.f;
        return;
    }
    const float gap = frontDistance[std::size_t(player1IndexDAC)];
    const float wanted = targetDistanceFromPlayer;
    const float band = 2.f * targetDistanceFromPlayerThreshold;
    const bool inOrder = (racePosition >= player->racePosition && wanted >= 0.f) || (racePosition <= player->racePosition && wanted < 0.f);
    float a = 0.f;
    if (gap >= wanted && inOrder)
        a = (gap - wanted) / band + 0.5f;
    else if (gap < wanted)
        a = 0.5f - std::fabs((gap - wanted) / band);
    else
        a = Lap < player->Lap ? 1.f : 0.f;  // one car has lapped the other
    // A band of no width at exactly the wanted gap: 0/0, the middle of the band.
    a = driving::OrIfNaN(a, 0.5f);
    AggressivenessOnBrake = Lerp(maxAgressivenesOnBrakeDAC, minAgressivenesOnBrakeDAC, a);
    CorneringSpeedFactorDAC = Lerp(minCorneringSpeedFactorDAC, maxCorneringSpeedFactorDAC, a);
}

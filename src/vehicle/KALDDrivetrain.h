#pragma once

#include "platform/scene/Component.h"

/// The racing package's engine model on a car. Only what the car's sound reads of it lives
/// here; the engine itself comes with the package's own car model. The game's cars carry
/// none: their engine is the car kit's.
class KALDDrivetrain : public platform::Component {
public:
    float rpm = 0.f;                     ///< engine speed now
    float maxRPM = 7'000.f;              ///< rpm at the top of the range
    float minRPM = 800.f;                ///< rpm at idle; 0 while the engine is off
    float PSI = 0.f;                     ///< boost at full pressure; 0 for an engine without a turbo
    float throttle = 0.f;                ///< 0..1
    float turboAirPresure = 0.f;         ///< boost now, in the unit of `PSI`
    float lastTurboAirPresure = 0.f;     ///< boost of the previous step; reset by a blow-off
    float lastRpm = 0.f;                 ///< rpm of the previous step; reset by a blow-off
    float throttlePlatePosition = 0.f;   ///< 0 closed .. 1 open
    bool startEngine = false;            ///< the starter turns
    float maxPower = 0.f;                ///< what the engine gives now
    float originalPower = 1.f;           ///< what it gave new
    bool shiftingSoundSignal = false;    ///< a gear change happened this frame
    bool shiftingUpSoundSignal = false;  ///< an upshift happened this frame
    bool shiftingDownSoundSignal = false;
    float engineLoad = 0.f;  ///< 0..1

    float EngineLoad() const { return engineLoad; }
};

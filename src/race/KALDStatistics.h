#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

class KALDCarControllerAI;

/// The standings keeper of a track scene. Declared here so far only with class-wide
/// values: the ones the race camera writes, and whether racing is allowed. They live for
/// the whole run, not per scene; each new keeper clears the start flag and the countdown
/// sets it.
class KALDStatistics : public platform::Component {
public:
    /// The followed car (the local player's); reads as none once that car is destroyed.
    static inline platform::Handle<KALDCarControllerAI> CurrentCar;
    /// s of game time when the race clock last started: the keeper's first frame, a manual
    /// start, or the end of the camera's opening fly-along.
    static inline float startTime1 = 0.f;
    /// Racing is allowed.
    static inline bool canRace = false;

    static KALDCarControllerAI* GetCurrentCar() { return CurrentCar.Get(); }
    static bool GetCanRace() { return canRace; }
    static void SetCanRace(bool flag) { canRace = flag; }

protected:
    void OnCreate() override { canRace = false; }
};

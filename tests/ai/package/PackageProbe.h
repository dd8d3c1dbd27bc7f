#pragma once

#include "ai/KALDCarControllerAI.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

/// Reaches the driver's own pit-stop, contact and link state, for the package's tests.
struct KALDPitProbe {
    static int& Lap(KALDCarControllerAI& ai) { return ai.Lap; }
    static bool& EndRace(KALDCarControllerAI& ai) { return ai.endRace; }
    static void SetTrack(KALDCarControllerAI& ai, KALDWPManager& track, KALDCarControllInput& hub) {
        ai.waypointscharged = track;
        ai.carInputs = hub;
    }
    static void SetSize(KALDCarControllerAI& ai, float height, float depth) {
        ai.carHeight = height;
        ai.carDepth = depth;
        ai.halfCarDepth = 0.5f * depth;
    }
    static void SetTracker(KALDCarControllerAI& ai, KALDNavigateTWaypoints& tracker) { ai.navigateToWaypoints = tracker; }
    /// The per-step bookkeeping that also recognises the finish.
    static void GeneralCalculations(KALDCarControllerAI& ai) { ai.GeneralCalculations(); }
};

#pragma once

#include <vector>

#include "harness/RacingLine.h"
#include "platform/physics/ContactListener.h"
#include "platform/scene/Component.h"

class KALDCarControllerAI;

/// Measures one car's race for the developers' programs: its lap times, respawns, hits
/// on the walls, top speed and how far its tail hangs out in the middle of the bends.
/// Put it on the car's root object once the car is placed.
class RaceMeter : public platform::Component, public platform::ContactListener {
public:
    /// `line`: the track's racing line, which says where the bends are.
    void Watch(KALDCarControllerAI& driver, const RacingLine& line);

    const std::vector<float>& Laps() const { return laps_; }  ///< s each, in order
    int Respawns() const { return respawns_; }
    int WallHits() const { return wallHits_; }
    float TopSpeed() const { return topSpeed_; }  ///< m/s
    /// Degrees: the median body slip in the tightest part of the bends, at racing speed.
    float CornerSlip() const;

protected:
    void OnPhysicsStep() override;
    void OnContactEnter(const platform::Contact& contact) override;

private:
    platform::Handle<KALDCarControllerAI> driver_;
    const RacingLine* line_ = nullptr;
    int nearest_ = -1;
    std::vector<float> laps_;
    std::vector<float> slips_;
    int respawns_ = 0;
    int wallHits_ = 0;
    float topSpeed_ = 0.f;
};

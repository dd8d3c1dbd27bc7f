/*
 * Gathers one car's race figures from three sources: the driver's lap and respawn events, the
 * physics steps and the contacts. `Watch` must come first for laps, respawns, speed and slip,
 * while wall hits are counted without it.
 */
#include "harness/RaceMeter.h"

#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "platform/car_kit/CarKit.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace {

constexpr float RACING_SPEED = 10.f;  // m/s below which a slide is not counted
constexpr float BEND_SHARE = 1.25f;   // of the tightest radius: the middle of the bends

}  // namespace

void RaceMeter::Watch(KALDCarControllerAI& driver, const RacingLine& line) {
    // The line is kept as a plain pointer, so it has to outlive the meter.
    driver_ = &driver;
    line_ = &line;
    driver.onLapCompleted.Add(*this, [this] {
        if (driver_) laps_.push_back(driver_->GetEllapsedTime());
    });
    driver.onRespawn.Add(*this, [this] { ++respawns_; });
}

void RaceMeter::OnPhysicsStep() {
    const platform::CarKit* kit = Owner().GetComponent<platform::CarKit>();
    const platform::Rigidbody* body = Owner().GetComponent<platform::Rigidbody>();
    if (!kit || !body || !line_ || line_->PointCount() < 3) return;
    const float speed = platform::math::Magnitude(body->Velocity());
    topSpeed_ = std::max(topSpeed_, speed);
    // The previous answer is handed back in as the starting point of the next search.
    nearest_ = line_->Nearest(GetTransform().Position(), nearest_);
    // With a tightest radius of 20 m, only points of the line under 25 m count.
    if (speed > RACING_SPEED && line_->Radius(nearest_) < BEND_SHARE * line_->TightestRadius()) slips_.push_back(kit->BodySlipAngle());
}

void RaceMeter::OnContactEnter(const platform::Contact& contact) {
    if (!contact.otherCollider) return;
    const std::string& name = contact.otherCollider->Owner().Name();
    if (name == "OuterWall" || name == "InnerWall") ++wallHits_;
}

float RaceMeter::CornerSlip() const {
    if (slips_.empty()) return 0.f;
    std::vector<float> sorted = slips_;
    // Works on a copy to keep the samples in order. An even count gives the upper middle one: 1,
    // 2, 5, 9 yields 5.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    return sorted[sorted.size() / 2];
}

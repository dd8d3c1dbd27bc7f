#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Text;
}

/// A readout of the car the standings keeper follows (its current car). Each measures once
/// a frame and, when its object carries a text widget, shows the value there. Without a
/// current car it keeps its value.
class FollowedCarReadout : public platform::Component {
protected:
    void OnCreate() override;
    /// Shows `value` on the object's text widget, if it has one.
    void Show(float value) const;

private:
    platform::Handle<platform::Text> text_;
};

/// The followed car's change of forward speed, in g: a fifth of the change since the
/// last frame at a physics step of 0.02 s.
class LongitudinalGForce : public FollowedCarReadout {
public:
    float TotalGForce() const { return gForce_; }

protected:
    void OnFrame() override;

private:
    float gForce_ = 0.f;
    float lastForwardVelocity_ = 0.f;
};

/// Seconds the followed car has spent below `minSpd` without a break.
class TimeBellowSpeed : public FollowedCarReadout {
public:
    float minSpd = 0.f;  ///< m/s
    float EllapsedTime() const { return elapsed_; }

protected:
    void OnFrame() override;

private:
    float elapsed_ = 0.f;
};

/// Seconds the followed car's wheels have all stayed below `minWheelSpinPercentage` of
/// their peak slips (slip angle and slip ratio shares added). A car without package
/// wheels never slips.
class TimeWheelSpin : public FollowedCarReadout {
public:
    float minWheelSpinPercentage = 0.f;
    float EllapsedTime() const { return elapsed_; }

protected:
    void OnFrame() override;

private:
    float elapsed_ = 0.f;
};

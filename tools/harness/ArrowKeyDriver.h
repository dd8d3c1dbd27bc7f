#pragma once

#include <deque>
#include <vector>

#include "harness/RacingLine.h"
#include "platform/math/Math.h"

namespace platform {
class CarKit;
class Input;
}  // namespace platform

/// A stand-in for a player at the keyboard: it drives a car round a closed racing line
/// by pressing nothing but the four arrow keys.
///
/// Like a person, it looks at the car and the road a few times a second and acts a
/// little late: every `decisionInterval` it picks which keys to hold from what it sees
/// then, and the keys change `reactionDelay` later. It steers so that the front wheels
/// point at a spot on the line some way ahead, which puts them on opposite lock once the
/// tail slides out, and it picks the speed for the tightest bend within braking reach.
/// Of the car it knows only how well its tyres grip, as a driver soon learns, and how
/// hard it dares to corner and brake.
/// Call `Update` once per frame, before the frame's simulation; main thread only.
class ArrowKeyDriver {
public:
    struct Settings {
        float decisionInterval = 0.1f;  ///< s between looks at the car
        float reactionDelay = 0.15f;    ///< s from a look to the keys changing
        float lookAheadTime = 0.9f;     ///< s of travel to the spot the wheels aim at
        float minLookAhead = 16.f;      ///< m
        /// Share of its weight the driver dares ask of the tyres sideways, on a car of the
        /// usual grip; more on a grippier car, less on a looser one.
        float cornerGrip = 0.75f;
        float braking = 6.f;          ///< m/s² planned when slowing for a bend
        float topSpeed = 60.f;        ///< m/s, never aimed above
        float steerTolerance = 1.5f;  ///< degrees of wheel angle left uncorrected
        /// Share of the time to react over which the driver reckons the nose's swing on.
        float anticipation = 0.5f;
        float speedTolerance = 1.5f;  ///< m/s above the target speed before braking
        /// Stuck (slower than `stuckSpeed` m/s for `stuckTime` s with the throttle held),
        /// the driver backs out for `reverseTime` s with the wheel turned the other way.
        float stuckSpeed = 2.f;
        float stuckTime = 1.f;
        float reverseTime = 1.2f;
    };

    ArrowKeyDriver(platform::Input& input, const platform::CarKit& car, RacingLine line);
    ArrowKeyDriver(platform::Input& input, const platform::CarKit& car, RacingLine line, const Settings& settings);

    /// `now`: s of game time at the frame about to run.
    void Update(double now);
    /// Lets go of every key at once.
    void ReleaseKeys();

    /// m/s the driver wants at the point of the line nearest the car.
    float TargetSpeed() const { return targetSpeed_; }
    /// Index of the point of the line nearest the car at the last look.
    int NearestPoint() const { return nearest_; }
    const RacingLine& Line() const { return line_; }

private:
    struct Keys {
        bool left = false;
        bool right = false;
        bool up = false;
        bool down = false;
    };
    struct Pending {
        double at = 0.0;
        Keys keys;
    };

    void PlanSpeeds();
    Keys Decide(double now);
    void Press(const Keys& keys);

    platform::Input& input_;
    const platform::CarKit& car_;
    Settings settings_;
    RacingLine line_;
    std::vector<float> cornerSpeed_;
    int nearest_ = -1;
    float targetSpeed_ = 0.f;
    double nextLook_ = 0.0;
    double stuckSince_ = -1.0;    ///< s when the car was last seen stuck with the throttle held
    double reverseUntil_ = -1.0;  ///< s until which the driver backs out
    std::deque<Pending> pending_;
    Keys held_;
};

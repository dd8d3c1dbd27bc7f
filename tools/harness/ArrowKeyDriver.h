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
        /// Stuck (the throttle held for `stuckTime` s while the car stays within
        /// `stuckDistance` m of one spot), the driver backs out for `reverseTime` s with the
        /// wheel turned the other way. A car that gets going slowly, up a bank from rest,
        /// is not stuck.
        float stuckDistance = 0.5f;  ///< m
        float stuckTime = 1.f;
        float reverseTime = 1.2f;
        /// Getting nowhere (less than `headwayDistance` m along the line in `headwayTime` s,
        /// however it backs and fills), the driver lets go of every key for `waitTime` s, so
        /// that the game puts the standing car back on the track as it does any player's.
        float headwayDistance = 10.f;  ///< m
        float headwayTime = 12.f;
        float waitTime = 5.f;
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
    /// Whether the driver has let go to be put back on the track.
    bool Waiting() const { return waiting_; }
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
    /// Backs out of a wall, or lets go to be put back on the track, when the car is stuck.
    /// `driven`: s of driving so far, which stands still while the game is paused.
    void Recover(double driven, const platform::Vec3& position, Keys& keys);
    void Press(const Keys& keys);

    platform::Input& input_;
    const platform::CarKit& car_;
    Settings settings_;
    RacingLine line_;
    std::vector<float> cornerSpeed_;
    int nearest_ = -1;
    float targetSpeed_ = 0.f;
    double nextLook_ = 0.0;
    double lastLook_ = -1.0;
    double driven_ = 0.0;       ///< s of unpaused game between looks: the time the recovery counts in
    double stuckSince_ = -1.0;  ///< s since which the car has stayed near `stuckAt_` with the throttle held
    platform::Vec3 stuckAt_{0.f};
    double reverseUntil_ = -1.0;  ///< s until which the driver backs out
    int headwayFrom_ = -1;        ///< the point of the line the car last made headway from
    double headwaySince_ = 0.0;   ///< s when it was there
    double waitUntil_ = -1.0;     ///< s until which the driver keeps its hands off
    bool waiting_ = false;
    std::deque<Pending> pending_;
    Keys held_;
};

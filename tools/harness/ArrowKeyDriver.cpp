#include "harness/ArrowKeyDriver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/car_kit/CarKit.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace math = platform::math;
using platform::Vec3;

namespace {

constexpr float GRAVITY = 9.81f;  // m/s²
// Keeps the banked-bend speed finite on a wall of a bank.
constexpr float MIN_BANK_DIVISOR = 0.2f;
// g: however steep the banking, a driver asks no more of a bend than this, but for what a
// wing adds.
constexpr float MAX_BEND_G = 1.1f;
// m/s at which the driver feels what a wing adds to the grip.
constexpr float WING_FELT_SPEED = 22.5f;
// The rear tyres' grip (friction times rear share) of the car `cornerGrip` is set for.
constexpr float REFERENCE_GRIP = 1.45f * 0.85f;

Vec3 Flat(Vec3 v) {
    v.y = 0.f;
    return v;
}

}  // namespace

ArrowKeyDriver::ArrowKeyDriver(platform::Input& input, const platform::CarKit& car, RacingLine line)
    : ArrowKeyDriver(input, car, std::move(line), Settings{}) {}

ArrowKeyDriver::ArrowKeyDriver(platform::Input& input, const platform::CarKit& car, RacingLine line, const Settings& settings)
    : input_(input), car_(car), settings_(settings), line_(std::move(line)) {
    PlanSpeeds();
}

void ArrowKeyDriver::PlanSpeeds() {
    const int n = line_.PointCount();
    cornerSpeed_.assign(static_cast<std::size_t>(n), settings_.topSpeed);
    // A driver learns how much more or less a car holds than the usual one, its wing included.
    const platform::CarKitSettings& car = car_.Settings();
    const float downforce = 0.5f * car.aero.airDensity * car.aero.liftArea * WING_FELT_SPEED * WING_FELT_SPEED;
    const float wing = 1.f + downforce / (car.mass * GRAVITY);
    const float dared = settings_.cornerGrip * car.tyres.friction * car.tyres.rearGrip * wing / REFERENCE_GRIP;
    for (int i = 0; i < n; ++i) {
        // A banked bend holds the car up as well as its tyres do: v² = g r (μ + tan θ) / (1 − μ tan θ).
        const float lean = std::tan(line_.Bank(i) * math::DEG_TO_RAD);
        const float grip = std::min(MAX_BEND_G * wing, (dared + lean) / std::max(MIN_BANK_DIVISOR, 1.f - dared * lean));
        cornerSpeed_[i] = std::min(settings_.topSpeed, std::sqrt(grip * GRAVITY * line_.Radius(i)));
    }
    // Going backwards round the loop twice, each point's speed is the one from which the
    // planned braking still makes every bend after it.
    for (int pass = 0; pass < 2 * n; ++pass) {
        const int i = line_.Wrap(-pass - 1);
        const int next = line_.Wrap(i + 1);
        const float ds = math::Distance(line_.Point(i), line_.Point(next));
        cornerSpeed_[i] = std::min(cornerSpeed_[i], std::sqrt(cornerSpeed_[next] * cornerSpeed_[next] + 2.f * settings_.braking * ds));
    }
}

void ArrowKeyDriver::Update(double now) {
    if (line_.PointCount() < 3) return;
    if (now >= nextLook_) {
        nextLook_ = now + settings_.decisionInterval;
        pending_.push_back({now + settings_.reactionDelay, Decide(now)});
    }
    while (!pending_.empty() && pending_.front().at <= now + 1e-9) {
        Press(pending_.front().keys);
        pending_.pop_front();
    }
}

ArrowKeyDriver::Keys ArrowKeyDriver::Decide(double now) {
    const platform::Transform& transform = car_.GetTransform();
    const Vec3 position = transform.Position();
    const platform::Rigidbody* body = car_.Body();
    const float speed = body ? math::Magnitude(Flat(body->Velocity())) : 0.f;
    nearest_ = line_.Nearest(position, nearest_);

    Keys keys;
    // Steering: the wheels should point at a spot ahead on the line.
    const float lookAhead = std::max(settings_.minLookAhead, speed * settings_.lookAheadTime);
    const Vec3 aim = Flat(line_.Ahead(nearest_, lookAhead) - position);
    // Looking ahead the time it takes to react, the driver sees where the nose will point
    // by then: without it a quick car's nose swings past and the steering chases it.
    const float yawRate = body ? math::Dot(body->AngularVelocity(), math::UP) : 0.f;
    const float anticipation = settings_.anticipation * (settings_.reactionDelay + 0.5f * settings_.decisionInterval);
    const Vec3 heading = Flat(math::Rotate(math::AngleAxis(yawRate * anticipation * math::RAD_TO_DEG, math::UP), transform.Forward()));
    const float wanted = std::clamp(math::SignedAngle(heading, aim, math::UP), -car_.MaxSteerAngle(), car_.MaxSteerAngle());
    const float wheels = car_.SteerAngle();
    if (wanted > wheels + settings_.steerTolerance) {
        keys.right = true;
    } else if (wanted < wheels - settings_.steerTolerance) {
        keys.left = true;
    } else {
        // Close enough: keep doing what got the wheels there.
        keys.left = held_.left;
        keys.right = held_.right;
    }

    // Speed: the slowest the line asks for within the time it takes to react.
    targetSpeed_ = cornerSpeed_[nearest_];
    const int reach = static_cast<int>(speed * settings_.reactionDelay / std::max(0.5f, line_.Length() / float(line_.PointCount()))) + 1;
    for (int i = 1; i <= reach; ++i) targetSpeed_ = std::min(targetSpeed_, cornerSpeed_[line_.Wrap(nearest_ + i)]);
    keys.up = speed < targetSpeed_;
    keys.down = speed > targetSpeed_ + settings_.speedTolerance;

    // A pause is no time spent stuck.
    if (lastLook_ >= 0.0 && car_.GetWorld().GetTime().timeScale > 0.f) driven_ += now - lastLook_;
    lastLook_ = now;
    Recover(driven_, position, keys);
    return keys;
}

void ArrowKeyDriver::Recover(double now, const Vec3& position, Keys& keys) {
    waiting_ = now < waitUntil_;
    if (waiting_) {
        keys = Keys{};
        return;
    }
    // Nowhere after a long while, however it backs and fills: trapped, or stuck somewhere
    // reversing does not help. Standing still, the car is put back on the track.
    if (headwayFrom_ < 0 || line_.Travel(headwayFrom_, nearest_) >= settings_.headwayDistance) {
        headwayFrom_ = nearest_;
        headwaySince_ = now;
    } else if (now - headwaySince_ >= settings_.headwayTime) {
        waitUntil_ = now + settings_.waitTime;
        waiting_ = true;
        // Counting starts afresh from wherever the car is put.
        headwayFrom_ = -1;
        stuckSince_ = -1.0;
        reverseUntil_ = -1.0;
        keys = Keys{};
        return;
    }
    // Nose in a wall: back out with the wheel the other way, as anyone would.
    if (now < reverseUntil_) {
        std::swap(keys.left, keys.right);
        keys.up = false;
        keys.down = true;
        return;
    }
    if (!held_.up) {
        stuckSince_ = -1.0;
        return;
    }
    if (stuckSince_ < 0.0 || math::Distance(position, stuckAt_) >= settings_.stuckDistance) {
        stuckSince_ = now;
        stuckAt_ = position;
    } else if (now - stuckSince_ >= settings_.stuckTime) {
        stuckSince_ = -1.0;
        reverseUntil_ = now + settings_.reverseTime;
    }
}

void ArrowKeyDriver::Press(const Keys& keys) {
    const std::pair<bool Keys::*, platform::Key> map[] = {{&Keys::left, platform::Key::Left},
                                                          {&Keys::right, platform::Key::Right},
                                                          {&Keys::up, platform::Key::Up},
                                                          {&Keys::down, platform::Key::Down}};
    for (const auto& [member, key] : map) {
        if (keys.*member != held_.*member) input_.InjectKey(key, keys.*member);
    }
    held_ = keys;
}

void ArrowKeyDriver::ReleaseKeys() {
    pending_.clear();
    Press(Keys{});
}

#include "harness/ArrowKeyDriver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/car_kit/CarKit.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace math = platform::math;
using platform::Vec3;

namespace {

constexpr float GRAVITY = 9.81f;    // m/s²
constexpr float STRAIGHT = 1e6f;    // m, the radius of a straight
constexpr float BEND_SAMPLE = 6.f;  // m either side of a point when measuring its bend
constexpr int SEARCH_WINDOW = 40;   // points either side of the last nearest one

Vec3 Flat(Vec3 v) {
    v.y = 0.f;
    return v;
}

/// m, radius of the circle through three points seen from above.
float CircleRadius(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 ab = Flat(b - a), bc = Flat(c - b), ca = Flat(a - c);
    const float twiceArea = std::abs(math::Cross(ab, Flat(c - a)).y);
    if (twiceArea < 1e-4f) return STRAIGHT;
    return std::min(STRAIGHT, math::Magnitude(ab) * math::Magnitude(bc) * math::Magnitude(ca) / (2.f * twiceArea));
}

}  // namespace

ArrowKeyDriver::ArrowKeyDriver(platform::Input& input, const platform::CarKit& car, std::vector<Vec3> line)
    : ArrowKeyDriver(input, car, std::move(line), Settings{}) {}

ArrowKeyDriver::ArrowKeyDriver(platform::Input& input, const platform::CarKit& car, std::vector<Vec3> line, const Settings& settings)
    : input_(input), car_(car), settings_(settings), line_(std::move(line)) {
    if (line_.size() > 1 && math::Distance(line_.front(), line_.back()) < 0.01f) line_.pop_back();
    Measure();
}

void ArrowKeyDriver::Measure() {
    const int n = static_cast<int>(line_.size());
    along_.assign(line_.size(), 0.f);
    for (int i = 1; i < n; ++i) along_[i] = along_[i - 1] + math::Distance(line_[i - 1], line_[i]);
    length_ = n > 1 ? along_.back() + math::Distance(line_.back(), line_.front()) : 0.f;

    radius_.assign(line_.size(), STRAIGHT);
    cornerSpeed_.assign(line_.size(), settings_.topSpeed);
    for (int i = 0; i < n; ++i) {
        radius_[i] = CircleRadius(Ahead(i, -BEND_SAMPLE), line_[i], Ahead(i, BEND_SAMPLE));
        cornerSpeed_[i] = std::min(settings_.topSpeed, std::sqrt(settings_.cornerGrip * GRAVITY * radius_[i]));
    }
    // Going backwards round the loop twice, each point's speed is the one from which the
    // planned braking still makes every bend after it.
    for (int pass = 0; pass < 2 * n; ++pass) {
        const int i = Wrap(-pass - 1);
        const int next = Wrap(i + 1);
        const float ds = math::Distance(line_[i], line_[next]);
        cornerSpeed_[i] = std::min(cornerSpeed_[i], std::sqrt(cornerSpeed_[next] * cornerSpeed_[next] + 2.f * settings_.braking * ds));
    }
}

int ArrowKeyDriver::Wrap(int index) const {
    const int n = static_cast<int>(line_.size());
    return n == 0 ? 0 : ((index % n) + n) % n;
}

Vec3 ArrowKeyDriver::Ahead(int index, float distance) const {
    const int step = distance >= 0.f ? 1 : -1;
    float left = std::abs(distance);
    int i = Wrap(index);
    for (std::size_t guard = 0; guard < line_.size(); ++guard) {
        const int next = Wrap(i + step);
        const float segment = math::Distance(line_[i], line_[next]);
        if (segment >= left && segment > 0.f) return math::Lerp(line_[i], line_[next], left / segment);
        left -= segment;
        i = next;
    }
    return line_[i];
}

int ArrowKeyDriver::FindNearest(const Vec3& position) const {
    const int n = static_cast<int>(line_.size());
    int best = 0;
    float bestDistance = math::INFINITY_F;
    auto consider = [&](int i) {
        const float d = math::SqrMagnitude(Flat(line_[i] - position));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    };
    if (nearest_ < 0) {
        for (int i = 0; i < n; ++i) consider(i);
    } else {
        for (int offset = -SEARCH_WINDOW; offset <= SEARCH_WINDOW; ++offset) consider(Wrap(nearest_ + offset));
    }
    return best;
}

void ArrowKeyDriver::Update(double now) {
    if (line_.size() < 3) return;
    if (now >= nextLook_) {
        nextLook_ = now + settings_.decisionInterval;
        pending_.push_back({now + settings_.reactionDelay, Decide()});
    }
    while (!pending_.empty() && pending_.front().at <= now + 1e-9) {
        Press(pending_.front().keys);
        pending_.pop_front();
    }
}

ArrowKeyDriver::Keys ArrowKeyDriver::Decide() {
    const platform::Transform& transform = car_.GetTransform();
    const Vec3 position = transform.Position();
    const platform::Rigidbody* body = car_.Body();
    const float speed = body ? math::Magnitude(Flat(body->Velocity())) : 0.f;
    nearest_ = FindNearest(position);

    Keys keys;
    // Steering: the wheels should point at a spot ahead on the line.
    const float lookAhead = std::max(settings_.minLookAhead, speed * settings_.lookAheadTime);
    const Vec3 aim = Flat(Ahead(nearest_, lookAhead) - position);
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
    const int reach = static_cast<int>(speed * settings_.reactionDelay / std::max(0.5f, length_ / float(line_.size()))) + 1;
    for (int i = 1; i <= reach; ++i) targetSpeed_ = std::min(targetSpeed_, cornerSpeed_[Wrap(nearest_ + i)]);
    keys.up = speed < targetSpeed_;
    keys.down = speed > targetSpeed_ + settings_.speedTolerance;
    return keys;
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

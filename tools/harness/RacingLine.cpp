#include "harness/RacingLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "race/KALDWPManager.h"

namespace math = platform::math;
using platform::Vec3;

namespace {

constexpr float STRAIGHT = 1e6f;    // m, the radius of a straight
constexpr float BEND_SAMPLE = 6.f;  // m either side of a point when measuring its bend
constexpr int SEARCH_WINDOW = 40;   // points either side of a hint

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

RacingLine::RacingLine(std::vector<Vec3> points, std::vector<float> banks) : points_(std::move(points)), banks_(std::move(banks)) {
    if (points_.size() > 1 && math::Distance(points_.front(), points_.back()) < 0.01f) points_.pop_back();
    if (banks_.size() != points_.size()) banks_.resize(banks_.empty() ? 0 : points_.size(), 0.f);
    const int n = PointCount();
    flat_.reserve(points_.size());
    for (const Vec3& point : points_) flat_.emplace_back(point.x, point.z);
    for (std::size_t first = 0; first < flat_.size(); first += BLOCK) {
        Box box{flat_[first], flat_[first]};
        for (std::size_t i = first; i < std::min(flat_.size(), first + BLOCK); ++i) {
            box.min = glm::min(box.min, flat_[i]);
            box.max = glm::max(box.max, flat_[i]);
        }
        blocks_.push_back(box);
    }
    along_.assign(points_.size(), 0.f);
    for (int i = 1; i < n; ++i) along_[i] = along_[i - 1] + math::Distance(points_[i - 1], points_[i]);
    length_ = n > 1 ? along_.back() + math::Distance(points_.back(), points_.front()) : 0.f;
    radius_.assign(points_.size(), STRAIGHT);
    tightest_ = STRAIGHT;
    if (n < 3) return;
    for (int i = 0; i < n; ++i) {
        radius_[i] = CircleRadius(Ahead(i, -BEND_SAMPLE), points_[i], Ahead(i, BEND_SAMPLE));
        tightest_ = std::min(tightest_, radius_[i]);
    }
}

RacingLine RacingLine::OfLoadedTrack() {
    std::vector<Vec3> points;
    std::vector<float> banks;
    if (const KALDWPManager::Waypoints* waypoints = KALDWPManager::GetWaypointsList()) {
        for (const auto& waypoint : *waypoints) {
            if (!waypoint) continue;
            const platform::Transform& transform = waypoint->GetTransform();
            points.push_back(transform.Position());
            // Each waypoint stands on the road with its up along the surface normal.
            banks.push_back(std::acos(std::clamp(math::Dot(transform.Up(), math::UP), -1.f, 1.f)) * math::RAD_TO_DEG);
        }
    }
    return RacingLine(std::move(points), std::move(banks));
}

int RacingLine::Wrap(int index) const {
    const int n = PointCount();
    return n == 0 ? 0 : ((index % n) + n) % n;
}

Vec3 RacingLine::Ahead(int index, float distance) const {
    if (points_.empty()) return Vec3(0.f);
    const int step = distance >= 0.f ? 1 : -1;
    float left = std::abs(distance);
    int i = Wrap(index);
    for (std::size_t guard = 0; guard < points_.size(); ++guard) {
        const int next = Wrap(i + step);
        const float segment = math::Distance(points_[i], points_[next]);
        if (segment >= left && segment > 0.f) return math::Lerp(points_[i], points_[next], left / segment);
        left -= segment;
        i = next;
    }
    return points_[i];
}

int RacingLine::Nearest(const Vec3& position, int hint) const {
    int best = 0;
    float bestDistance = math::INFINITY_F;
    const float x = position.x, z = position.z;
    // The squared distance seen from above: the same sum as for the vector with its height zeroed.
    auto distance = [&](int i) {
        const platform::Vec2& point = flat_[static_cast<std::size_t>(i)];
        const float dx = point.x - x, dz = point.y - z;
        return dx * dx + dz * dz;
    };
    auto consider = [&](int i) {
        const float d = distance(i);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    };
    const int n = PointCount();
    if (hint < 0 || n <= 2 * SEARCH_WINDOW) {
        for (int i = 0; i < n; ++i) consider(i);
        return best;
    }
    // The window is searched in order from its first point, as one or two runs of the
    // lap, but a block of points whose box is further off than the hint's point, or than
    // the nearest found so far, is passed over: each of its points is at least as far as
    // its box (the same float operations on numbers no smaller), so none of them could
    // be the first nearest point.
    hint = Wrap(hint);
    const float hintDistance = distance(hint);
    const auto search = [&](int from, int to) {
        for (int i = from; i < to;) {
            const int block = i / BLOCK;
            const int end = std::min(to, (block + 1) * BLOCK);
            const Box& box = blocks_[static_cast<std::size_t>(block)];
            const float gx = x < box.min.x ? box.min.x - x : (x > box.max.x ? x - box.max.x : 0.f);
            const float gz = z < box.min.y ? box.min.y - z : (z > box.max.y ? z - box.max.y : 0.f);
            const float boxDistance = gx * gx + gz * gz;
            if (!(boxDistance > hintDistance || boxDistance > bestDistance))
                for (; i < end; ++i) consider(i);
            i = end;
        }
    };
    const int first = Wrap(hint - SEARCH_WINDOW);
    const int last = first + 2 * SEARCH_WINDOW + 1;  // one past the window, unwrapped
    search(first, std::min(last, n));
    if (last > n) search(0, last - n);
    return best;
}

float RacingLine::Travel(int from, int to) const {
    float step = DistanceAlong(to) - DistanceAlong(from);
    if (step < -length_ / 2.f) step += length_;
    if (step > length_ / 2.f) step -= length_;
    return step;
}

/*
 * Builds curves from keys and evaluates them between neighbouring keys. The constructor and AddKey
 * both keep the keys in time order, which the binary search in Evaluate relies on. The factory
 * functions only work out tangents and then go through the constructor.
 */
#include "platform/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace platform {

Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float t0, float t1, float value) {
    return Curve({{t0, value, 0.f, 0.f}, {t1, value, 0.f, 0.f}});
}

Curve Curve::Smooth(const std::vector<std::pair<float, float>>& points) {
    std::vector<std::pair<float, float>> sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto slope = [](const std::pair<float, float>& a, const std::pair<float, float>& b) {
        return b.first != a.first ? (b.second - a.second) / (b.first - a.first) : 0.f;
    };
    std::vector<Key> keys;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Each inner key takes the slope between its neighbours; the ends follow their only neighbour.
        const std::size_t before = i > 0 ? i - 1 : i;
        const std::size_t after = i + 1 < sorted.size() ? i + 1 : i;
        // For points (0,0), (1,3), (2,2) the tangents are 3, 1 and -1. A lone point has no
        // neighbour and gets 0.
        const float tangent = before != after ? slope(sorted[before], sorted[after]) : 0.f;
        keys.push_back(Key{sorted[i].first, sorted[i].second, tangent, tangent});
    }
    return Curve(std::move(keys));
}

void Curve::AddKey(Key key) {
    // A key with an existing time goes after its equals, as the stable sort in the constructor
    // also orders them.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float time, const Key& k) { return time < k.time; });
    keys_.insert(at, key);
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    // The early returns leave a time strictly between the first and last key, so next has a key
    // before it and is not the end.
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    // An infinite tangent makes a step: the value holds until the next key.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs 0..1, so span rescales them. From (0,0) to (2,4)
    // with slopes of 2, time 1 gives s = 0.5 and 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace platform

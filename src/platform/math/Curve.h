#pragma once

#include <vector>

namespace platform {

/// A curve of keys with tangents, evaluated by cubic Hermite segments.
/// Outside its keys it holds the first or last value.
class Curve {
public:
    struct Key {
        float time = 0.f;
        float value = 0.f;
        float inTangent = 0.f;
        float outTangent = 0.f;
    };

    Curve() = default;
    explicit Curve(std::vector<Key> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float t0, float t1, float value);
    /// Keys with tangents chosen so that the curve passes smoothly through each point.
    static Curve Smooth(const std::vector<std::pair<float, float>>& points);

    float Evaluate(float time) const;
    void AddKey(Key key);
    const std::vector<Key>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

private:
    std::vector<Key> keys_;
};

}  // namespace platform

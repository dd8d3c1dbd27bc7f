#pragma once

namespace platform {

/// Where content sits inside a rectangle.
enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// 0 for left, 0.5 for centre, 1 for right.
inline float AlignmentX(Alignment alignment) {
    return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;
}
/// 1 for upper, 0.5 for middle, 0 for lower (y is up).
inline float AlignmentY(Alignment alignment) {
    return 1.f - static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f;
}

}  // namespace platform

#pragma once

#include "platform/math/Math.h"

/// Where a livery's canvases lie in the skin texture, shared by the painter and the
/// models' texture coordinates. u runs right and v up (the texture's rows run bottom
/// first), both 0..1.
///
/// The sides read from the car's flanks with the nose to the left on the left side and to
/// the right on the right side; the top reads from the left side; the wing boards read
/// from outside. The bottom right corner holds solid paint swatches for the parts that
/// wear one colour (chassis, cage, driver, tyres at a distance), so a car's whole static
/// body draws with the one skin material.
namespace LiveryLayout {

struct UvRect {
    platform::Vec2 min{0.f};
    platform::Vec2 max{0.f};
    platform::Vec2 At(platform::Vec2 share) const { return min + (max - min) * share; }
};

inline constexpr int TEXTURE_SIZE = 512;  ///< px, square

inline constexpr UvRect LEFT_SIDE{{0.f, 0.75f}, {1.f, 1.f}};
inline constexpr UvRect RIGHT_SIDE{{0.f, 0.5f}, {1.f, 0.75f}};
inline constexpr UvRect TOP{{0.f, 0.25f}, {0.5f, 0.5f}};
inline constexpr UvRect NOSE{{0.5f, 0.25f}, {0.75f, 0.5f}};
inline constexpr UvRect TAIL{{0.75f, 0.25f}, {1.f, 0.5f}};
inline constexpr UvRect BOARD_LEFT{{0.f, 0.f}, {0.3125f, 0.25f}};
inline constexpr UvRect BOARD_RIGHT{{0.3125f, 0.f}, {0.625f, 0.25f}};
inline constexpr UvRect WING_TOP{{0.625f, 0.f}, {0.875f, 0.25f}};
/// Two columns of eight swatches, `Swatch` order, down from the top.
inline constexpr UvRect SWATCHES{{0.875f, 0.f}, {1.f, 0.25f}};

enum class Swatch {
    Primary,
    Secondary,
    Accent,
    Black,
    Chrome,
    Rubber,
    White,
    Helmet,
    Visor,
    Suit,
    Seat,
    Rim,
    Cage,
    Tail,
    Number,
    Dark,
};
inline constexpr int SWATCH_COUNT = 16;

/// The swatch's rectangle, shrunk to its middle so that filtering never bleeds.
inline UvRect SwatchRect(Swatch swatch) {
    const int index = static_cast<int>(swatch);
    const float column = static_cast<float>(index / 8), row = static_cast<float>(index % 8);
    const platform::Vec2 cell{(SWATCHES.max.x - SWATCHES.min.x) / 2.f, (SWATCHES.max.y - SWATCHES.min.y) / 8.f};
    const platform::Vec2 corner{SWATCHES.min.x + column * cell.x, SWATCHES.max.y - (row + 1.f) * cell.y};
    return UvRect{corner + cell * 0.35f, corner + cell * 0.65f};
}

}  // namespace LiveryLayout

#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "platform/math/Math.h"

/// An RGBA colour with 8 bits per channel, as colour tables are authored.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    /// The same colour with channels 0..1.
    platform::Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    friend bool operator==(const Color32&, const Color32&) = default;
};
BOOST_DESCRIBE_STRUCT(Color32, (), (r, g, b, a))

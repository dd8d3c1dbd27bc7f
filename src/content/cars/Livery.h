#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "platform/math/Math.h"

namespace platform {
class Texture;
}

/// The paint scheme a driver carries on every class: the same colours, pattern, number
/// and sponsors wherever the driver races.
struct LiveryDesign {
    enum class Pattern { Stripes, Flames, Fade, Checks, Stars, Scallops };
    platform::Color primary, secondary, accent;
    platform::Color number, numberOutline;
    Pattern pattern = Pattern::Stripes;
    std::string numberText;
    std::string sponsor;   ///< the big name on the flanks and the wing
    std::string business;  ///< the line under it
};

/// The driver's design; every driver's colour pair and number differ from every other's.
LiveryDesign DesignFor(GameConstants::Driver driver);

/// The livery of a design on a class's body, RGBA8 rows bottom first, laid out as
/// `LiveryLayout` says.
std::vector<unsigned char> PaintLivery(const LiveryDesign& design, GameConstants::CarTypes carType);

/// The driver's livery for the class, drawn when first used; the same texture while anything holds it.
std::shared_ptr<platform::Texture> LiveryTexture(GameConstants::Driver driver, GameConstants::CarTypes carType);

/// The driver and class a livery's resource path ("DriverData/{class}/{first}_{second}") names;
/// false for any other text.
bool LiveryOf(const std::string& resourcePath, GameConstants::Driver& driver, GameConstants::CarTypes& carType);

/// Makes `GameConstants::GetDriverResource` answer with the liveries; other paths find nothing.
void InstallLiveryFinder();

/// The shared textures of the parts that wear no livery: the cockpit's swatches and the
/// wheels' tyre and rim.
std::shared_ptr<platform::Texture> CockpitTexture();
std::shared_ptr<platform::Texture> WheelTexture();

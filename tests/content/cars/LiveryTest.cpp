/*
 * Checks the painted car liveries from three sides: looking a texture up by its resource path, the
 * design data of each driver, and the pixels of the finished painting. The lookup test installs
 * the livery finder behind the shared GameConstants calls and takes it out again at its end, while
 * the other tests call DesignFor and PaintLivery directly and need no finder. Pixel checks turn a
 * place on the layout into a byte offset with At and compare it, within a tolerance, to a design
 * colour brought to the 0..255 scale by Bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/cars/Livery.h"
#include "content/cars/LiveryLayout.h"
#include "core/GameConstants.h"
#include "core/VOQDriver.h"
#include "platform/render/Texture.h"

namespace {

using GC = GameConstants;
using CarTypes = GC::CarTypes;
using Driver = GC::Driver;

const CarTypes CLASSES[] = {CarTypes::WingedCar, CarTypes::NonWingedCar, CarTypes::MidgetCar, CarTypes::BBModifiedCar};

struct Rgb {
    int r, g, b;
};
// Reads the texel under a UV point, with four bytes per texel and the row of v = 0 first; alpha is
// skipped. Both coordinates must lie in 0 up to but not including 1, because nothing is clamped: u
// = 1 would land on the first texel of the next row.
Rgb At(const std::vector<unsigned char>& rgba, platform::Vec2 uv) {
    const int x = static_cast<int>(uv.x * LiveryLayout::TEXTURE_SIZE), y = static_cast<int>(uv.y * LiveryLayout::TEXTURE_SIZE);
    const std::size_t i = (static_cast<std::size_t>(y) * LiveryLayout::TEXTURE_SIZE + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}
// Rounds to the nearest byte instead of cutting off, so 0.5 becomes 127.5 and then 128.
Rgb Bytes(const platform::Color& c) {
    return {static_cast<int>(std::lround(c.r * 255.f)), static_cast<int>(std::lround(c.g * 255.f)),
            static_cast<int>(std::lround(c.b * 255.f))};
}
// The tolerance holds for each channel on its own: with 3, (10, 10, 10) is near (13, 13, 13) but
// not near (14, 10, 10).
bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Every roster driver of every class finds a livery of its own at its resource path, the
// same texture each time; other paths find none.
TEST(Livery, TheFinderAnswersEveryRosterPath) {
    InstallLiveryFinder();
    // Holding the pointers keeps each texture alive, so a freed address cannot come back for a
    // later one and hide or fake a duplicate.
    std::set<std::shared_ptr<platform::Texture>> seen;
    int entries = 0;
    for (const CarTypes carType : CLASSES)
        for (const Driver driver : GC::GetDriversForCarType(carType)) {
            const std::string path = GC::GetDriverResourcePath(driver, carType);
            SCOPED_TRACE(path);
            const auto texture = GC::GetDriverResource(driver, carType);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->Size(), platform::IVec2(LiveryLayout::TEXTURE_SIZE));
            EXPECT_EQ(GC::GetDriverResource(driver, carType), texture);
            seen.insert(texture);
            ++entries;
        }
    // The two counts fail for different reasons: a changed roster moves both, while two entries
    // sharing one texture lower just the second.
    EXPECT_EQ(entries, 88);
    EXPECT_EQ(seen.size(), 88u);
    Driver driver;
    CarTypes carType;
    // In turn: no path at all, a known class with an unknown name, an unknown class folder with a
    // roster name, and a roster name without its folder.
    for (const char* other : {"", "DriverData/WingedCar/Nobody_Here", "DriverData/TruckCar/Kade_Marlow", "Kade_Marlow"})
        EXPECT_FALSE(LiveryOf(other, driver, carType)) << other;
    // The finder outlives the test that set it, so it is removed here for the tests that follow.
    GC::SetTextureFinder(nullptr);
}

// Every roster entry's painting differs from every other's, the same driver's on two classes too.
TEST(Livery, EightyEightPaintingsAllDiffer) {
    std::set<std::size_t> paintings;
    for (const CarTypes carType : CLASSES)
        for (const Driver driver : GC::GetDriversForCarType(carType)) {
            const std::vector<unsigned char> rgba = PaintLivery(DesignFor(driver), carType);
            // Keeping a hash instead of the whole image keeps the set small; equal paintings hash
            // equally, so a repeated one is sure to lower the count.
            paintings.insert(std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(rgba.data()), rgba.size())));
        }
    EXPECT_EQ(paintings.size(), 88u);
}

// No two drivers share a colour pair or a number, and the colours of a pair stand apart.
TEST(Livery, EveryDriverHasColoursAndANumberOfTheirOwn) {
    std::set<std::tuple<int, int, int, int, int, int>> pairs;
    std::set<std::string> numbers;
    // Casting 0 to the profile count minus one into Driver relies on the enumerators running
    // without gaps from zero.
    const int drivers = static_cast<int>(GC::DriverProfiles().size());
    for (int i = 0; i < drivers; ++i) {
        const LiveryDesign d = DesignFor(static_cast<Driver>(i));
        const Rgb p = Bytes(d.primary), s = Bytes(d.secondary);
        EXPECT_TRUE(pairs.emplace(p.r, p.g, p.b, s.r, s.g, s.b).second) << i;
        EXPECT_TRUE(numbers.insert(d.numberText).second) << d.numberText;
        // Two colours stand apart when at least one channel differs by more than 60.
        EXPECT_FALSE(Near(p, s, 60)) << i;
        EXPECT_FALSE(d.sponsor.empty());
    }
}

// The painting carries the driver's colours in its swatches on every class, and the number
// is painted on the flanks in its own colour.
TEST(Livery, APaintingShowsTheDriversColoursAndNumber) {
    const Driver driver = Driver::Wren_Tollacker;
    const LiveryDesign d = DesignFor(driver);
    for (const CarTypes carType : {CarTypes::WingedCar, CarTypes::BBModifiedCar}) {
        SCOPED_TRACE(static_cast<int>(carType));
        const std::vector<unsigned char> rgba = PaintLivery(d, carType);
        // At does no bounds check, so a wrong size has to end the test before any pixel is read.
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(LiveryLayout::TEXTURE_SIZE * LiveryLayout::TEXTURE_SIZE * 4));
        const auto swatch = [&](LiveryLayout::Swatch s) {
            const LiveryLayout::UvRect r = LiveryLayout::SwatchRect(s);
            return At(rgba, 0.5f * (r.min + r.max));
        };
        EXPECT_TRUE(Near(swatch(LiveryLayout::Swatch::Primary), Bytes(d.primary)));
        EXPECT_TRUE(Near(swatch(LiveryLayout::Swatch::Secondary), Bytes(d.secondary)));
        int numberPixels = 0;
        const LiveryLayout::UvRect side = LiveryLayout::LEFT_SIDE;
        // Steps of one texel's width sample the side about once per texel, which makes the count
        // below roughly an area in texels.
        for (float u = side.min.x; u < side.max.x; u += 1.f / LiveryLayout::TEXTURE_SIZE)
            for (float v = side.min.y; v < side.max.y; v += 1.f / LiveryLayout::TEXTURE_SIZE)
                if (Near(At(rgba, {u, v}), Bytes(d.number), 8)) ++numberPixels;
        EXPECT_GT(numberPixels, 300) << "the side shows the number";
    }
}

}  // namespace

// Track icons drawn from the track table's centrelines.

#include <gtest/gtest.h>

#include <string>

#include "content/screens/TrackIcons.h"
#include "content/tracks/TrackTable.h"
#include "core/util/EnumHelpers.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "platform/widgets/SpriteLibrary.h"

namespace {

using Kind = TrackIcons::Kind;

struct Pixel {
    int r, g, b, a;
};

// Rows are packed with four values to a pixel, and row 0 is treated below as the bottom of the
// picture. Nothing checks the range, so x and y have to lie inside the texture.
Pixel At(const platform::Texture& texture, int x, int y) {
    const auto& pixels = texture.Pixels();
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.Size().x) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

TEST(TrackIcons, EveryTrackIsDrawnInsideItsIconOverItsInfieldWithAStartLine) {
    std::string error;
    const auto rows = TrackTable::Load(TrackTable::DefaultPath(), error);
    ASSERT_TRUE(rows) << error;
    for (const TrackRow& row : *rows) {
        for (Kind kind : {Kind::Transparent, Kind::Small, Kind::Big}) {
            SCOPED_TRACE(row.name + " kind " + std::to_string(static_cast<int>(kind)));
            // The scale multiplies the icon's nominal size, so the same 2 appears again in the
            // size check.
            const platform::Sprite sprite = TrackIcons::Draw(row, kind, 2.f);
            ASSERT_NE(sprite.texture, nullptr);
            const platform::Texture& texture = *sprite.texture;
            const platform::IVec2 size = texture.Size();
            EXPECT_EQ(size, platform::IVec2(TrackIcons::SizeOf(kind) * 2.f));

            // Nothing touches the edges, so no icon looks cut off.
            int drawn = 0;
            // Corner pixels are counted by both loops, which does no harm because the total has to
            // be zero.
            for (int x = 0; x < size.x; ++x) {
                for (int y : {0, size.y - 1}) drawn += At(texture, x, y).a > 0;
            }
            for (int y = 0; y < size.y; ++y) {
                for (int x : {0, size.x - 1}) drawn += At(texture, x, y).a > 0;
            }
            EXPECT_EQ(drawn, 0);

            // The middle of the picture is the infield: grass on the tiles, clear on the tintable kind.
            const Pixel middle = At(texture, size.x / 2, size.y / 2);
            if (kind == Kind::Transparent) {
                EXPECT_EQ(middle.a, 0);
            } else {
                EXPECT_GT(middle.a, 200);
                // The row holds its colour as fractions, so 0.5 becomes 127. The slack of 3 levels
                // allows for rounding.
                EXPECT_NEAR(middle.g, static_cast<int>(row.infield.g * 255.f), 3);
            }

            // Up the middle column from the bottom: the road first, in the clay (or white).
            int y = 0;
            while (y < size.y / 2 && At(texture, size.x / 2, y).a < 250) ++y;
            // The climb stops at the first nearly opaque pixel. Reaching half height instead means
            // that no road was found below the infield.
            ASSERT_LT(y, size.y / 2) << "the bottom straight crosses the middle";
            // Three rows further in, the sample is clear of the road's soft edge, where colours
            // may be blended.
            const Pixel road = At(texture, size.x / 2, y + 3);
            if (kind == Kind::Transparent) {
                // The sum reaches 765 only when all three channels are 255, so the road has to be
                // pure white. Any other colour would spoil a tint multiplied over it.
                EXPECT_EQ(road.r + road.g + road.b, 3 * 255);
            }

            // The start line's dark checks, which nothing else on a tile is drawn in.
            int checks = 0;
            // The whole picture is searched, so the test doesn't depend on where a track's start
            // line lies. A pixel counts only if it is nearly opaque and dark in all three
            // channels, which keeps clear pixels out.
            for (int py = 0; py < size.y; ++py) {
                for (int px = 0; px < size.x; ++px) {
                    const Pixel p = At(texture, px, py);
                    checks += p.a > 200 && p.r < 40 && p.g < 40 && p.b < 40;
                }
            }
            if (kind == Kind::Transparent) {
                EXPECT_EQ(checks, 0);
            } else {
                // More than ten pixels are wanted, so a stray dark one can't stand in for the
                // line.
                EXPECT_GT(checks, 10);
            }
        }
    }
}

TEST(TrackIcons, TheShellFindsThreeIconsForEveryTrack) {
    platform::World world;
    // The icons have to be registered before the library is searched, and the library comes from
    // the same world.
    TrackIcons::RegisterAll(world, 2.f);
    platform::SpriteLibrary& library = world.GetService<platform::SpriteLibrary>();
    // The index is cast straight to a track, so this relies on the enum running from 0 without
    // gaps.
    for (int i = 0; i < VOQ::Util::Helpers::EnumHelpers::GetLength<GameConstants::Tracks>(); ++i) {
        const std::string track = VOQ::Util::Helpers::EnumHelpers::Name(static_cast<GameConstants::Tracks>(i));
        for (const char* folder : {"TrackSelectionIconsTransparent/", "TrackSelectionIconsSmall/", "TrackSelectionIconsBig/"}) {
            // The key is the folder followed by the enum's own name, so renaming an enumerator
            // changes the key looked up here.
            const platform::Sprite* icon = library.Find(folder + track);
            ASSERT_NE(icon, nullptr) << folder << track;
            // Finding an entry isn't enough, since a registered sprite could still have no
            // texture.
            EXPECT_NE(icon->texture, nullptr);
        }
    }
}

}  // namespace

/*
 * Checks a SpriteLibrary taken from a World: a maker registered under a name runs on the first
 * lookup, its result is kept for later ones, and a sprite added directly takes precedence over a
 * maker.
 */
#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "platform/widgets/SpriteLibrary.h"

namespace platform {
namespace {

// Pictures drawn in code are made when a screen first asks for them, and only once.
TEST(SpriteLibrary, AMadePictureIsDrawnOnFirstAskAndKept) {
    World world{[] { return 0.0; }};
    SpriteLibrary& library = world.GetService<SpriteLibrary>();
    int drawn = 0;
    library.AddMaker("Icons/Made", [&drawn] {
        ++drawn;
        Sprite sprite;
        sprite.pixelsPerUnit = 3.f;
        return sprite;
    });
    EXPECT_EQ(drawn, 0) << "nothing is drawn before it is asked for";
    ASSERT_NE(library.Find("Icons/Made"), nullptr);
    EXPECT_EQ(library.Get("Icons/Made").pixelsPerUnit, 3.f);
    // Find and Get have both asked by now, so a count of 1 shows that the second lookup reused the
    // first one's sprite.
    EXPECT_EQ(drawn, 1);

    Sprite replacement;
    replacement.pixelsPerUnit = 5.f;
    library.AddMaker("Icons/Replaced", [] { return Sprite{}; });
    library.Add("Icons/Replaced", replacement);
    EXPECT_EQ(library.Get("Icons/Replaced").pixelsPerUnit, 5.f) << "a picture added later wins over the maker";
    EXPECT_EQ(library.Find("Icons/Missing"), nullptr);
    // A path that climbs out with two dots gives null, just like an unknown name.
    EXPECT_EQ(library.Find("../outside"), nullptr);
}

}  // namespace
}  // namespace platform

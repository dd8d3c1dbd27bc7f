#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {
class Texture;
}

/// Pictures the track scenery wears, drawn in code the first time they are shown, so a
/// race without a window draws none of them.
class TrackSigns {
public:
    static constexpr int SIGN_COLUMNS = 2;
    static constexpr int SIGN_ROWS = 8;
    static constexpr int SIGN_COUNT = SIGN_COLUMNS * SIGN_ROWS;
    static constexpr platform::IVec2 SIGN_SIZE{256, 32};  ///< pixels of one sign in the atlas

    /// The invented sponsors, one per sign of the atlas.
    static const std::vector<std::string>& SponsorNames();
    /// Every sponsor sign in one atlas of `SIGN_COLUMNS` by `SIGN_ROWS` signs. `lit` draws the
    /// night version, whose faces glow a little brighter against the dark.
    static std::shared_ptr<platform::Texture> SignAtlas(unsigned seed, bool lit);
    /// The texture coordinates of sign `index` in the atlas: bottom left, top right.
    static void SignUv(int index, platform::Vec2& low, platform::Vec2& high);

    /// Fine grain of clods and tufts, light grey around white, for the road and the grass
    /// to multiply their colours by; repeats.
    static std::shared_ptr<platform::Texture> Grain();

    static std::shared_ptr<platform::Texture> GreenFlag();
    static std::shared_ptr<platform::Texture> WhiteFlag();
    static std::shared_ptr<platform::Texture> ChequeredFlag();
};

#pragma once

#include <array>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
}

/// A glow that travels clockwise round a background's rectangle, from its bottom-left
/// corner, one side every `TIME_TO_ANIMATE_COMPLETELY` / 4 s of game time.
class Example : public platform::Component {
public:
    static constexpr float TIME_TO_ANIMATE_COMPLETELY = 1.5f;  ///< s for the whole round

    platform::Handle<platform::Image> BgImage;
    platform::Handle<platform::Image> GlowImage;
    platform::Vec2 OffsetForGlow{0.f};  ///< canvas units added to every corner

    /// The corner the glow is heading for, 0..3.
    int CurrentIndex() const { return currentIndex_; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    std::array<platform::Vec2, 4> targets_{};
    int currentIndex_ = 0;
    float elapsedTime_ = 0.f;
};

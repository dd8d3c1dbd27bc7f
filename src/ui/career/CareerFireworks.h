#pragma once

#include <vector>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
}

/// The bursts of the completion banner: each grows and fades in turn, over and over,
/// while the fireworks' object is shown.
class CareerFireworks : public platform::Component {
public:
    static constexpr float BURST_TIME = 1.2f;  ///< s from a burst's start to its fade-out
    std::vector<platform::Handle<platform::Image>> Bursts;

protected:
    void OnEnable() override { elapsed_ = 0.f; }
    void OnFrame() override;

private:
    float elapsed_ = 0.f;
};

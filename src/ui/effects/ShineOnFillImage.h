#pragma once

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
class RectTransform;
}  // namespace platform

/// Keeps a shine on the edge of a filling bar: a vertical strip at the fill amount,
/// hidden while the fill is under `HideShineUnderValue`.
class ShineOnFillImage : public platform::Component {
public:
    platform::Vec2 OffsetVector{0.f};  ///< canvas units from the fill's edge
    platform::Handle<platform::Image> FillImage;
    platform::Handle<platform::RectTransform> ShineImageRect;
    float HideShineUnderValue = 0.f;  ///< fill amount, 0..1

protected:
    void OnFrame() override;
};

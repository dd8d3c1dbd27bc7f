#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Image.h"

namespace platform {
class RectTransform;
struct Sprite;
}  // namespace platform

/// A picture drawn turned about the screen's normal by its object's local z angle, so that
/// splats of one picture do not all lie the same way up.
class SplatImage : public platform::Image {
public:
    void Populate(platform::DrawList& list, const platform::GraphicContext& context) override;
};

/// One splat of the screen dirt: an image whose rectangle the overlay anchors and turns.
class SetRandomTexture : public platform::Component {
public:
    platform::Handle<platform::Image> ImageRef;         ///< the splat's picture
    platform::Handle<platform::RectTransform> RectRef;  ///< its rectangle

    /// Shows `sprite` as the splat; nothing without an image.
    void SetDecalSprite(const platform::Sprite& sprite);
};

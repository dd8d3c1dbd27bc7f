/*
 * Multiplies colour by tint per channel, with group alpha affecting only alpha.
 */
#include "platform/widgets/Graphic.h"

namespace platform {

Color Graphic::FinalColor(const GraphicContext& context) const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * context.alpha};
}

}  // namespace platform

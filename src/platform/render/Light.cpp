/*
 * Takes a light's ray direction from its object's forward axis.
 */
#include "platform/render/Light.h"

#include "platform/scene/Transform.h"

namespace platform {

Vec3 Light::Direction() const {
    return GetTransform().Forward();
}

}  // namespace platform

/*
 * Chooses a detail level by comparing the group's apparent height with each level's threshold. The
 * height comes from the world box around the renderers of all levels, so it does not depend on the
 * level being drawn.
 */
#include "platform/render/LodGroup.h"

#include <cmath>

#include <glm/gtx/component_wise.hpp>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"

namespace platform {

Bounds LodGroup::WorldBounds() const {
    bool any = false;
    Bounds bounds{GetTransform().Position(), Vec3(0.f)};
    for (const Level& level : levels_)
        for (const auto& renderer : level.renderers)
            if (renderer) {
                // The first live renderer replaces the starting box, which would otherwise pull
                // the object's position into the result.
                if (any)
                    bounds.Encapsulate(renderer->WorldBounds());
                else
                    bounds = renderer->WorldBounds();
                any = true;
            }
    return bounds;
}

float LodGroup::ScreenRelativeHeight(const Camera& camera) const {
    const Bounds bounds = WorldBounds();
    const float size = glm::compMax(bounds.Size());
    // The floor avoids dividing by zero when the camera sits at the box's centre.
    const float distance = std::max(math::Distance(camera.GetTransform().Position(), bounds.center), 1e-4f);
    // At 60 degrees and 10 m the view is 11.55 m high, so a 2 m group scores 0.17.
    const float viewHeight = 2.f * distance * std::tan(camera.FieldOfView() * 0.5f * math::DEG_TO_RAD);
    return size / viewHeight;
}

int LodGroup::LevelFor(const Camera& camera) const {
    const float height = ScreenRelativeHeight(camera);
    // Thresholds fall, so the first one met is the most detailed level allowed.
    for (std::size_t i = 0; i < levels_.size(); ++i)
        if (height >= levels_[i].screenRelativeHeight) return static_cast<int>(i);
    return -1;
}

bool LodGroup::Contains(const MeshRenderer& renderer) const {
    for (const Level& level : levels_)
        for (const auto& member : level.renderers)
            if (member.Get() == &renderer) return true;
    return false;
}

}  // namespace platform

#pragma once

#include <vector>

#include "platform/base/Object.h"
#include "platform/render/Bounds.h"
#include "platform/scene/Component.h"

namespace platform {

class Camera;
class MeshRenderer;

/// Detail levels for one object: the renderer draws only the renderers of
/// the level that suits the object's height on screen, and none once it is
/// smaller than the last level's threshold.
class LodGroup : public Component {
public:
    struct Level {
        /// Smallest height on screen, as a fraction of the view's height, at which this level is used.
        float screenRelativeHeight = 0.f;
        std::vector<Handle<MeshRenderer>> renderers;
    };

    const std::vector<Level>& Levels() const { return levels_; }
    /// Levels from most to least detailed, thresholds falling.
    void SetLevels(std::vector<Level> levels) { levels_ = std::move(levels); }

    /// World box around every level's renderers.
    Bounds WorldBounds() const;
    /// Height of the group on screen as a fraction of the view's height.
    float ScreenRelativeHeight(const Camera& camera) const;
    /// The level `camera` sees, or -1 when the group is too small to draw.
    int LevelFor(const Camera& camera) const;
    /// Whether `renderer` belongs to any level.
    bool Contains(const MeshRenderer& renderer) const;

private:
    std::vector<Level> levels_;
};

}  // namespace platform

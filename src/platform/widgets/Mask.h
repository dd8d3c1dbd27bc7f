#pragma once

#include "platform/scene/Component.h"

namespace platform {

/// Clips everything below its object to its object's rectangle, for drawing
/// and for pointers alike. Masks nest by intersection.
class Mask : public Component {
public:
    /// Whether the object's own graphic is drawn (the clip holds either way).
    bool ShowGraphic() const { return showGraphic_; }
    void SetShowGraphic(bool show) { showGraphic_ = show; }

private:
    bool showGraphic_ = true;
};

}  // namespace platform

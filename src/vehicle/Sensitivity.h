#pragma once

#include "platform/scene/Component.h"

/// Scales the menus' drag threshold with the screen's pixel density, so a drag starts
/// after the same finger travel on every screen: `BaseDragThreshold` pixels at
/// `BasePPI`, in whole pixels.
class Sensitivity : public platform::Component {
public:
    int BasePPI = 210;
    int BaseDragThreshold = 6;  ///< pixels at BasePPI

    /// Whole pixels for a screen of `dpi` (the dpi truncated first).
    static int DragThresholdFor(int baseThreshold, int basePpi, float dpi);

protected:
    void OnFirstFrame() override;
};

#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "vehicle/KALDCarHUDSettings.h"

/// The racing package's gauge layout for one car. On its first frame it fits the layout
/// made for a 1500-pixel-wide screen to the screen: every gauge's anchor is the screen
/// size less its dial size scaled by width / 1500.
class KALDPerCarGUI : public platform::Component {
public:
    static constexpr float LAYOUT_WIDTH = 1500.f;  ///< px the layout was made for

    bool useGlobalCarHUD = true;
    KALDCarHUDSettings carHud;
    /// px of the screen; 0 takes the main camera's.
    platform::IVec2 screenPixels{0, 0};

    /// Fits `carHud` to a screen of `pixels`.
    void FitToScreen(platform::IVec2 pixels);

protected:
    void OnFirstFrame() override;
};

#pragma once

#include "platform/scene/Component.h"
#include "platform/widgets/PointerHandler.h"

/// Turns the menu car preview about the vertical axis as the player drags across its
/// widget, and, when `AutoRotate` is set, a little every frame by itself (so that turn
/// follows the frame rate). Acts on the preview singleton's rotation parent; without a
/// preview it does nothing.
class RotateModelOnDrag : public platform::Component, public platform::PointerHandler {
public:
    bool AutoRotate = false;
    float RotationSpeed = -0.5f;      ///< degrees per pixel of horizontal drag
    float AutoRotationAngle = -0.5f;  ///< degrees per frame

    /// Adds `angle` degrees to the preview's turn about the vertical axis.
    static void RotateCar(float angle);

    bool HandlesDrag() const override { return true; }
    void OnDrag(const platform::PointerEvent& event) override;

protected:
    void OnFrame() override;
};

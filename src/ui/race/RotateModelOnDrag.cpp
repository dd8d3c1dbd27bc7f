#include "ui/race/RotateModelOnDrag.h"

#include "platform/scene/Transform.h"
#include "platform/widgets/Canvas.h"
#include "ui/race/CarRenderTexture.h"

void RotateModelOnDrag::RotateCar(float angle) {
    CarRenderTexture* preview = CarRenderTexture::Instance();
    platform::Transform* parent = preview ? preview->CarModelsRotationParent : nullptr;
    if (!parent) return;
    const platform::Vec3 angles = parent->EulerAngles();
    parent->SetEulerAngles({angles.x, angles.y + angle, angles.z});
}

void RotateModelOnDrag::OnDrag(const platform::PointerEvent& event) {
    // The drag speed is per window pixel, so the turn feels the same on every screen.
    const float pixels = event.canvas ? event.canvas->CanvasToScreen(event.delta).x : event.delta.x;
    RotateCar(pixels * RotationSpeed);
}

void RotateModelOnDrag::OnFrame() {
    if (AutoRotate) RotateCar(AutoRotationAngle);
}

/*
 * Places a car's gauges relative to the right and bottom screen edges, once, on the first frame.
 * The screen size comes from the component's own setting or else the main camera, and the results
 * go into the shared settings record.
 */
#include "vehicle/KALDPerCarGUI.h"

#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"

void KALDPerCarGUI::OnFirstFrame() {
    platform::IVec2 pixels = screenPixels;
    if (pixels == platform::IVec2{0, 0})
        if (const platform::Camera* camera = platform::Camera::Main(GetWorld())) pixels = camera->PixelSize();
    FitToScreen(pixels);
}

// Height offsets scale by width too, so dials keep their shape. At 1920 px the scale is 1.28, and
// a dial width of 200 gives 1920 - 256 = 1664. The dial sizes are only read, so repeated calls do
// not accumulate.
void KALDPerCarGUI::FitToScreen(platform::IVec2 pixels) {
    const float W = float(pixels.x), H = float(pixels.y);
    const float p = W / LAYOUT_WIDTH;
    KALDCarHUDSettings& h = carHud;
    h.proportionalSize = p;
    h.rpmBarDialscreenWidth = W - h.dialRpmWidth * p;
    h.rpmBarDialscreenHeight = H - h.dialRpmHeight * p;
    h.rpmGaugeDialscreenWidth = W - h.dialAcceloWidth * p;
    h.rpmGaugeDialscreenHeight = H - h.dialAcceloHeight * p;
    h.turboGaugeDialscreenWidth = W - h.dialTurboWidth * p;
    h.turboGaugeDialscreenHeight = H - h.dialTurboHeight * p;
    h.speedGaugeDialscreenWidth = W - h.dialSpeedoWidth * p;
    h.speedGaugeDialscreenHeight = H - h.dialSpeedoHeight * p;
    h.fuelBarDialscreenWidth = W - h.dialFuelWidth * p;
    h.fuelBarDialscreenHeight = H - h.dialFuelHeight * p;
    h.fuelGaugeDialscreenWidth = W - h.dialFuelGaugeWidth * p;
    h.fuelGaugeDialscreenHeight = H - h.dialFuelGaugeHeight * p;
    // Without a tyre texture its anchor keeps the old values.
    if (const platform::Texture* tyre = h.tireTexture.get()) {
        h.tireScreenWidth = W - h.tireSize * float(tyre->Size().x) * p;
        h.tireScreenHeight = H - h.tireSize * float(tyre->Size().y) * p;
    }
    h.gearScreenWidth = h.digitalSpeedScreenWidth = W;
    h.gearScreenHeight = h.digitalSpeedScreenHeight = H;
}

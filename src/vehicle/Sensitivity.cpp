/*
 * Converts the drag threshold once, on the first frame, and writes it back with the other input
 * settings unchanged.
 */
#include "vehicle/Sensitivity.h"

#include "platform/scene/World.h"
#include "platform/widgets/CanvasInput.h"

int Sensitivity::DragThresholdFor(int baseThreshold, int basePpi, float dpi) {
    // Multiplying before dividing keeps precision: 6 * 300 / 210 is 8, while 300 / 210 first would
    // give 6.
    return basePpi > 0 ? baseThreshold * static_cast<int>(dpi) / basePpi : baseThreshold;
}

void Sensitivity::OnFirstFrame() {
    platform::CanvasInput& events = GetWorld().GetService<platform::CanvasInput>();
    platform::CanvasInputSettings settings = events.Settings();
    const int pixels = DragThresholdFor(BaseDragThreshold, BasePPI, settings.dpi);
    // The pointer input keeps its threshold in pixels at 160 dpi.
    settings.dragThreshold = static_cast<float>(pixels) * 160.f / settings.dpi;
    events.SetSettings(settings);
}

/*
 * Derives every burst's size and opacity from one shared clock, so no burst has a state of its own
 * and resetting elapsed_ restarts them all.
 */
#include "ui/career/CareerFireworks.h"

#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Image.h"

void CareerFireworks::OnFrame() {
    elapsed_ += GetWorld().GetTime().deltaTime;
    const float count = static_cast<float>(Bursts.size());
    for (std::size_t i = 0; i < Bursts.size(); ++i) {
        platform::Image* burst = Bursts[i].Get();
        // A missing picture still counts in the spacing, so the others keep their timing.
        if (!burst) continue;
        // Staggered so that one burst starts while the last fades.
        const float phase = std::fmod(elapsed_ / BURST_TIME + static_cast<float>(i) / count, 1.f);
        // Grows from 0.25 to 1.2, fast at first because of the root: a quarter of the way through
        // it is already 0.725.
        const float scale = 0.25f + 0.95f * std::sqrt(phase);
        burst->Owner().GetTransform().SetLocalScale({scale, scale, 1.f});
        platform::Color color = burst->GetColor();
        // Opaque for the first 60 percent, then fading evenly: at phase 0.8 the alpha is 0.5.
        color.a = phase < 0.6f ? 1.f : 1.f - (phase - 0.6f) / 0.4f;
        burst->SetColor(color);
    }
}

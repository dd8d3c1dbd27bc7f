/*
 * Turns game time into a back-and-forth alpha; the defaults go from 0.4 to 0.6 and back in 0.2 s.
 */
#include "ui/effects/SimpleGlowPingPong.h"

#include "platform/scene/World.h"
#include "platform/widgets/Image.h"

void SimpleGlowPingPong::OnFrame() {
    platform::Image* image = ImageToModifyAlpha.Get();
    if (!image) return;
    const float alpha = platform::math::PingPong(static_cast<float>(GetWorld().GetTime().time) / GlowSpeed, AlphaDelta) + MinAlpha;
    image->SetColor({1.f, 1.f, 1.f, alpha});
}

/*
 * Remembers the graphic's colour on the first frame, then rewrites it each frame with a new alpha,
 * so later colour changes made elsewhere are overwritten.
 */
#include "ui/effects/AlphaPingPong.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Graphic.h"

void AlphaPingPong::OnFirstFrame() {
    if (!ImageToPingPong) ImageToPingPong = Owner().GetComponent<platform::Graphic>();
    if (const platform::Graphic* graphic = ImageToPingPong.Get()) color_ = graphic->GetColor();
}

void AlphaPingPong::OnFrame() {
    platform::Graphic* graphic = ImageToPingPong.Get();
    if (!graphic) return;
    platform::Color color = color_;
    // With the defaults the wave runs from 0 to 0.6 and back, lifted by 0.4: 0.9 s up, 0.9 s down.
    color.a = platform::math::PingPong(static_cast<float>(GetWorld().GetTime().time) / GlowSpeed, 1.f - MinAlpha) + MinAlpha;
    graphic->SetColor(color);
}

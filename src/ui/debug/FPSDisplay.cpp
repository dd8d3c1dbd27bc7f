/*
 * Smooths the real frame times into a rate and shows it with the ping, coloured by how low the
 * rate is.
 */
#include "ui/debug/FPSDisplay.h"

#include "online/PhotonManager.h"
#include "platform/base/Format.h"
#include "platform/scene/World.h"
#include "platform/widgets/Text.h"

std::string FPSDisplay::TextFor(float framesPerSecond, int pingMs) {
    // The limits belong to the better colour: exactly 15 is orange and exactly 29 is green.
    const std::string_view pattern = framesPerSecond < ORANGE_FROM_FPS ? red : framesPerSecond < GREEN_FROM_FPS ? orange : green;
    return platform::Format(pattern, framesPerSecond, pingMs);
}

std::optional<int> FPSDisplay::Ping() {
    const PhotonManager* rooms = PhotonManager::Instance();
    if (!rooms) return std::nullopt;
    return rooms->GetCurrentPing();
}

void FPSDisplay::OnFrame() {
    const platform::Time& time = GetWorld().GetTime();
    if (time.timeScale <= 0.f) return;
    const std::optional<int> ping = Ping();
    if (!ping) return;
    // Real frame time: the rate the player sees, whatever the game's clock does.
    const float frameTime = time.unscaledDeltaTime;
    elapsedTime += frameTime;
    // A smoothed 0.020 s followed by a 0.030 s frame gives 0.021 s. The average starts at 0 and
    // would first read as far too high a rate, which the warm-up text covers.
    deltaTime += (frameTime - deltaTime) * SMOOTHING;
    platform::Text* text = FPS.Get();
    if (elapsedTime <= WARM_UP) {
        if (text) text->SetText(std::string(wait));
        return;
    }
    // The last test keeps the division below from dividing by zero.
    if (time.frameCount % REFRESH_FRAMES != 0 || !text || deltaTime <= 0.f) return;
    fps = 1.f / deltaTime;
    msec = deltaTime * 1000.f;
    text->SetText(TextFor(fps, *ping));
}

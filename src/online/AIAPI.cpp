/*
 * Tracks one car's laps, race position, short name and shading, fed by the events of its driver
 * component. A position report is only stored; the late frame step applies it and asks the race
 * display to refresh. Lap completion therefore judges by the applied position, which can trail the
 * latest report until that step. A recorded lap then goes on to the lap-delta display and the
 * track flag.
 */
#include "online/AIAPI.h"

#include <string_view>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "core/log/VOQDebug.h"
#include "core/util/ComponentHelpers.h"
#include "online/PlayerAPI.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/CarVisuals.h"
#include "race/KALDStatistics.h"
#include "race/TrackManager.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/shell/UIManager.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::ComponentHelpers;

namespace {
InGameScreenUI* Display() {
    UIManager* shell = UIManager::Instance();
    return shell ? shell->InGameScreenUIInstance.Get() : nullptr;
}

/// The first character of UTF-8 `text`, whole.
std::string_view FirstCharacter(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so a two-byte letter such as "É" is taken
    // whole instead of being cut in half. Empty text gives an empty view.
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0u) == 0x80u) ++length;
    return text.substr(0, length);
}
}  // namespace

void AIAPI::OnCreate() {
    ComponentHelpers::CheckComponentExists(this, AICarVisuals);
    ComponentHelpers::CheckComponentExists(this, CarControllerAiInstance);
    // The checks above throw when a component is missing, so the handle can be used here without a
    // test.
    CarControllerAiInstance->onLapCompletedValue.Add(this, &AIAPI::OnLapComplete);
    CarControllerAiInstance->onPositionChanged.Add(this, &AIAPI::OnPositionChange);
}

void AIAPI::OnLateFrame() {
    // Several reports within one frame collapse into the last one, with a single refresh.
    if (shouldChangePlayerPosition_) {
        currentRacePosition_ = futureRacePosition_;
        shouldChangePlayerPosition_ = false;
        if (InGameScreenUI* display = Display()) display->SetPositionVisualsRequireRefresh(true);
    }
    if (CarVisuals* visuals = AICarVisuals.Get()) visuals->AnimateCarBody();
}

void AIAPI::OnPositionChange() {
    if (!CarControllerAiInstance) return;
    futureRacePosition_ = CarControllerAiInstance->racePosition;
    shouldChangePlayerPosition_ = true;
}

void AIAPI::OnLapComplete(int currentLap) {
    if (!CarControllerAiInstance) return;
    const std::optional<int> lap = lapTimes_.Record(currentLap, CarControllerAiInstance->GetEllapsedTime());
    // A lap that was not recorded, and the last lap of the race, change neither the display nor
    // the flag.
    if (!lap || *lap == KALDStatistics::totalLaps) return;
    const PlayerAPI* player = PlayerAPI::Instance();
    if (player && player->RacePosition() == 1 && currentRacePosition_ == 2)
        if (InGameScreenUI* display = Display()) display->ShouldUpdateLapDeltaTime = false;
    if (TrackManager* track = TrackManager::Instance()) track->UpdateFlagStatus(currentRacePosition_, *lap);
}

float AIAPI::GetTimeUntilLap(int lap) const {
    float sum = 0.f;
    for (int key = 1; key <= lap; ++key) {
        if (const std::optional<float> time = lapTimes_.Find(key)) {
            sum += *time;
        } else {
            // Names the lap asked for, not the one missing: with lap 2 absent, a request for lap 3
            // sums laps 1 and 3 and logs 3.
            VOQDebug::LogWarningFormat("Trying to get lap time for lap {0} when dict has {1} entries on {2}.", lap, lapTimes_.Count(),
                                       Owner().Name());
        }
    }
    return sum;
}

void AIAPI::ShortenName() {
    const std::string& name = Owner().Name();
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t blank = name.find(' ', start);
        parts.push_back(std::string_view(name).substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    // "Big Red Fox Two" becomes "B. Red Fox", while "Big" and " Red" stay as they are.
    if (parts.size() == 1 || parts[0].empty()) {
        shortenedName_ = name;
        return;
    }
    shortenedName_ = std::string(FirstCharacter(parts[0])) + ". " + std::string(parts[1]);
    if (parts.size() > 2) shortenedName_ += " " + std::string(parts[2]);
}

bool AIAPI::PassShaderGuard() {
    const double now = GetWorld().GetTime().time;
    // A refused switch does not restart the wait: after a switch at 10 s, a request at 10.5 s
    // fails and one at 11.2 s passes. As the stored time starts at 0, requests in the first second
    // of game time are refused too.
    if (now - lastShaderSwitchTime_ <= SHADER_SWITCH_GUARD) return false;
    lastShaderSwitchTime_ = now;
    return true;
}

void AIAPI::SetOutlineShader() {
    // Both setters draw on the same timer, so an outline switch also holds back the return to dirt
    // shading.
    if (!PassShaderGuard()) return;
    if (CarVisuals* visuals = AICarVisuals.Get()) visuals->SetOutlineShader();
}

void AIAPI::SetDirtShader() {
    if (!PassShaderGuard()) return;
    if (CarVisuals* visuals = AICarVisuals.Get()) visuals->RestoreShaders();
}

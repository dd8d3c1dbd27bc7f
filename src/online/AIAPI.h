#pragma once

#include <map>
#include <string>

#include "online/LapTable.h"
#include "platform/base/Object.h"
#include "platform/scene/Component.h"

class CarVisuals;
class KALDCarControllerAI;

/// The facade on every car that is not the local player's: the computer-driven cars and
/// the remote players' cars. The race assistant adds it, hands it to the name tags and
/// keeps it among the other players.
///
/// It keeps the car's lap table and its race position as the displays see it (applied
/// once per frame, after the frame), builds the short name shown on the car's name tag
/// from the car object's name (the driver's name), switches the car between its normal
/// and its outline shading at most once a second, and feeds the track flag and the
/// lap-delta display. Creation finds the car's visuals and driver component, and throws
/// naming the first one missing. Main thread only.
class AIAPI : public platform::Component {
public:
    /// s of game time that must pass between two shading switches.
    static constexpr float SHADER_SWITCH_GUARD = 1.f;

    platform::Handle<KALDCarControllerAI> CarControllerAiInstance;  ///< found at creation unless already set
    platform::Handle<CarVisuals> AICarVisuals;                      ///< found at creation unless already set

    /// The applied race position, from 1; 0 until the first position report.
    int RacePosition() const { return currentRacePosition_; }
    /// The name-tag name; empty until `ShortenName` runs.
    const std::string& ShortenedName() const { return shortenedName_; }
    /// s by lap number.
    const std::map<int, float>& LapTimes() const { return lapTimes_.Times(); }

    /// The car object's name by its parts between single spaces: one part as it is; else
    /// the first part's initial (one character) with a period, a space and the second
    /// part, then a space and the third part when there is one; later parts are dropped.
    /// A name that begins with a space has no initial to take and stays whole.
    void ShortenName();
    /// The outline shading, unless a switch ran less than `SHADER_SWITCH_GUARD` ago.
    void SetOutlineShader();
    /// The normal dirt shading, under the same guard.
    void SetDirtShader();
    /// s, this car's laps 1 to `lap` summed; a missing lap adds nothing and is logged.
    float GetTimeUntilLap(int lap) const;

    // ---- the driver component's events ----
    void OnLapComplete(int currentLap);
    void OnPositionChange();

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    /// Lets a shading switch through and records its time, unless one ran too recently.
    bool PassShaderGuard();

    double lastShaderSwitchTime_ = 0.0;  ///< s of game time
    int futureRacePosition_ = 0;
    bool shouldChangePlayerPosition_ = false;
    int currentRacePosition_ = 0;
    LapTable lapTimes_;
    std::string shortenedName_;
};

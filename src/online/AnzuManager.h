#pragma once

#include <chrono>
#include <cstdint>

#include "core/VOQSingleton.h"

namespace platform {
class AudienceAdvertsFront;
}

/// Front of the first in-game advertising network (audience metrics); activating its
/// object chooses it.
///
/// When first enabled it hands the network the application key from the game's configuration
/// (`firstAdvertKey`), which is never logged, and `METRICS_DELAY` s of game time later
/// pushes the player's age and gender. Setting either pushes both again.
class AnzuManager : public VOQSingleton<AnzuManager> {
public:
    /// As the engine's analytics name them.
    enum class Gender : std::int32_t { Male = 0, Female = 1, Unknown = 2 };

    static constexpr double METRICS_DELAY = 5.0;  ///< s of game time

    /// 1 January 1993, 00:00 local time.
    static std::chrono::system_clock::time_point DefaultDateOfBirth();

    void SetDOB(std::chrono::system_clock::time_point dateOfBirth);
    void SetPlayerGender(Gender gender);
    /// "dob": seconds from the date of birth to now; "gender": "m", "f" or "o".
    void UpdateAgeAndGender();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    platform::AudienceAdvertsFront& Front();

    bool started_ = false;
    Gender playerGender_ = Gender::Male;
    std::chrono::system_clock::time_point dob_ = DefaultDateOfBirth();
};

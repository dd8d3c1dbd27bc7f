/*
 * Hands an advertising network its key once, then pushes the player's age and gender as metrics,
 * first after a delay and again whenever either is set. The setters store their value and run the
 * same push, which works out the age from the current time. The delayed push sends whatever is
 * stored by then.
 */
#include "online/AnzuManager.h"

#include <ctime>
#include <string>

#include "core/GameConfiguration.h"
#include "core/PersistentData.h"
#include "core/log/LogRedactor.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"
#include "platform/services/AdvertFronts.h"

std::chrono::system_clock::time_point AnzuManager::DefaultDateOfBirth() {
    std::tm parts{};
    // tm_year counts from 1900 and tm_mon from 0, so 93 and 0 stand for January 1993.
    parts.tm_year = 1993 - 1900;
    parts.tm_mon = 0;
    parts.tm_mday = 1;
    // A negative value lets mktime decide whether daylight saving applied on that date.
    parts.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

platform::AudienceAdvertsFront& AnzuManager::Front() {
    return GetWorld().GetService<platform::AudienceAdvertsFront>();
}

void AnzuManager::OnCreate() {
    VOQSingleton<AnzuManager>::OnCreate();
}

void AnzuManager::OnEnable() {
    // The object waits inactive until chosen, so the network starts on the first enable.
    if (started_) return;
    // Stays set through a disable, so enabling again neither resends the key nor schedules another
    // push.
    started_ = true;
    const PersistentData* data = PersistentData::Current();
    const std::string key = data ? data->Configuration().firstAdvertKey : std::string();
    VOQ::Log::LogRedactor::AddSecret(key);
    Front().SetApplicationKey(key);
    // The callback tests a handle instead of using a bare pointer, as the manager may be gone when
    // the delay ends.
    platform::Handle<AnzuManager> self(this);
    GetWorld().GetScheduler().CallDelayed(*this, METRICS_DELAY, [self] {
        if (self) self->UpdateAgeAndGender();
    });
}

void AnzuManager::SetDOB(std::chrono::system_clock::time_point dateOfBirth) {
    dob_ = dateOfBirth;
    UpdateAgeAndGender();
}

void AnzuManager::SetPlayerGender(Gender gender) {
    playerGender_ = gender;
    UpdateAgeAndGender();
}

void AnzuManager::UpdateAgeAndGender() {
    using Seconds = std::chrono::duration<double>;
    // The value sent is an age in seconds: 30 years are about 946,700,000, where a float moves in
    // steps of 64 s.
    const float age = static_cast<float>(std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now() - dob_).count());
    platform::AudienceAdvertsFront& front = Front();
    front.SetMetric("dob", age, platform::AudienceAdvertsFront::Operation::Set);
    const char* gender = playerGender_ == Gender::Male ? "m" : playerGender_ == Gender::Female ? "f" : "o";
    front.SetMetric("gender", std::string(gender), platform::AudienceAdvertsFront::Operation::Str);
}

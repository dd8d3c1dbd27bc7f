#include "core/PlayerPreferencesExtension.h"

#include <stdexcept>

#include "core/VOQSerializerStrategy.h"
#include "core/log/VOQDebug.h"

using ControlMode = GameConstants::ControlMode;
using VOQ::Log::VOQDebug;

std::string PlayerPreferencesExtension::Serialize(const PlayerPreferences& prefs) {
    PlayerPreferences saved = prefs;
    saved.Settings.PlayFabSessionToken.reset();
    saved.Settings.FacebookSessionJson.reset();
    saved.Settings.HardwareDeviceId.reset();
    return VOQSerializerStrategy().Write(saved);
}

int PlayerPreferencesExtension::Deserialize(PlayerPreferences& prefs, std::string_view json) {
    VOQSerializerStrategy strategy;
    std::optional<PlayerPreferences> read = strategy.Read<PlayerPreferences>(json);
    if (!read) throw std::invalid_argument("the text holds no preferences object");
    prefs.Cars = std::move(read->Cars);
    prefs.Tracks = std::move(read->Tracks);
    prefs.Settings = std::move(read->Settings);

    // Versions with only the three touch modes saved three entries. Entries are addressed
    // by position, so any list that is short is completed with the defaults of the modes
    // it lacks, the controller's among them.
    int faults = strategy.Problems();
    std::vector<PlayerPreferences::ControlSensitivity>& sensitivities = prefs.Settings.ControlsSensitivity;
    const auto modes = static_cast<std::size_t>(GameConstants::CONTROLMODE_LENGTH);
    if (sensitivities.size() + 1 < modes) {
        VOQDebug::LogWarningFormat("Only {0} control sensitivities were saved; the others are back to their defaults.",
                                   sensitivities.size());
        ++faults;
    }
    while (sensitivities.size() < modes)
        sensitivities.push_back(PlayerPreferences::SettingsData::DefaultSensitivity(static_cast<ControlMode>(sensitivities.size())));
    return faults;
}

// Fuzzing of the two saved preference files as the game reads them back at start: the
// player's settings record and the key-value preferences.
//
// An input is [mode][file]; the mode byte picks the reader:
//   0  the settings record: a text it takes in must write out to a text that reads back
//      without a fault to the same record, the secrets left out
//   1  the key-value file, opened from disk: what it reads must save and load again to
//      the same values, and a file it cannot read must be moved aside byte for byte, the
//      store starting empty

#include <filesystem>
#include <string>
#include <string_view>

#include "core/PlayerPreferences.h"
#include "core/PlayerPreferencesExtension.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/SavedFilesFuzz.h"
#include "platform/storage/KeyValueStore.h"

namespace {

std::uint64_t accepted = 0;

using fuzz::Broken;

void CheckSettingsRecord(std::string_view text) {
    PlayerPreferences read;
    int faults = 0;
    try {
        faults = PlayerPreferencesExtension::Deserialize(read, text);
    } catch (const std::invalid_argument&) {
        if (!(read == PlayerPreferences())) Broken("a refused settings text changed the record");
        return;
    }
    if (faults < 0) Broken("a negative fault count");
    ++accepted;
    const std::string written = PlayerPreferencesExtension::Serialize(read);
    PlayerPreferences again;
    if (PlayerPreferencesExtension::Deserialize(again, written) != 0) Broken("the written settings read back with faults");
    read.Settings.PlayFabSessionToken.reset();
    read.Settings.FacebookSessionJson.reset();
    read.Settings.HardwareDeviceId.reset();
    if (!(again == read)) Broken("the settings change on their way through writing and reading");
    if (PlayerPreferencesExtension::Serialize(again) != written) Broken("the settings text changes when written twice");
}

void CheckKeyValueFile(std::string_view bytes) {
    fuzz::ClearScratch();
    const std::filesystem::path file = fuzz::ScratchFolder() / "SavedPreferences.json";
    fuzz::WriteScratchFile(file, bytes);
    platform::KeyValueStore store(file);
    if (!std::filesystem::exists(file)) {
        // Refused: the damaged file is kept aside as it was, and the store is empty.
        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(fuzz::ScratchFolder())) {
            if (fuzz::ReadScratchFile(entry.path()) != bytes) Broken("a damaged preferences file was not kept as it was");
            ++kept;
        }
        if (kept != 1) Broken("a damaged preferences file was not kept aside once");
        if (store.Dirty()) Broken("a store started empty has changes to save");
        std::string error;
        if (!store.Save(error)) Broken("a store that moved a damaged file aside cannot save");
        const platform::KeyValueStore empty(file);
        if (!std::filesystem::exists(file) || empty.Dirty()) Broken("an empty store's file does not read back");
        return;
    }
    ++accepted;
    if (fuzz::ReadScratchFile(file) != bytes) Broken("reading the preferences file changed it");
    std::string error;
    if (!store.Save(error)) Broken(("a store read from a sound file cannot save: " + error).c_str());
    const std::string saved = fuzz::ReadScratchFile(file);
    platform::KeyValueStore again(file);
    if (!std::filesystem::exists(file)) Broken("a saved preferences file is refused");
    if (!again.Save(error)) Broken("a store read back cannot save");
    if (fuzz::ReadScratchFile(file) != saved) Broken("the preferences change on their way through saving and loading");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
        CheckSettingsRecord(text);
    else
        CheckKeyValueFile(text);
    return 0;
}

namespace fuzz {

const char* TargetName() {
    return "preferences";
}

std::uint64_t AcceptedInputs() {
    return accepted;
}

std::vector<std::string> Tokens() {
    return {"{",
            "}",
            "[",
            "]",
            ",",
            ":",
            "\"",
            "null",
            "true",
            "false",
            "-1",
            "1e39",
            "2147483648",
            "0.5",
            "\"Cars\"",
            "\"Tracks\"",
            "\"Settings\"",
            "\"CarTypeSkin\"",
            "\"ControlsSensitivity\"",
            "\"version\":1",
            "\"ints\"",
            "\"floats\"",
            "\"strings\"",
            "\"nan\"",
            "\"inf\"",
            "\\u0000",
            "\\ud800",
            "\xC3\xA9",
            "\xFF"};
}

std::vector<std::vector<std::uint8_t>> Seeds() {
    QuietLog();
    std::vector<std::vector<std::uint8_t>> seeds;
    PlayerPreferences preferences;
    seeds.push_back(WithMode(0, PlayerPreferencesExtension::Serialize(preferences)));
    preferences.Cars.HotLapsCarType = GameConstants::CarTypes::MidgetCar;
    preferences.Cars.SetSkin(GameConstants::CarTypes::MidgetCar, static_cast<GameConstants::Driver>(3));
    preferences.Tracks.AIQuantity = 7;
    preferences.Tracks.SinglePlayerTrack = GameConstants::Tracks::VXM;
    preferences.Settings.PlayerName = "Wes \"Dusty\" Ortega";
    preferences.Settings.PlayerContactEmail = "wes@example.com";
    preferences.Settings.MusicVolume = 42.5f;
    preferences.Settings.ControlsSensitivity.resize(3);
    seeds.push_back(WithMode(0, PlayerPreferencesExtension::Serialize(preferences)));

    ClearScratch();
    const std::filesystem::path file = ScratchFolder() / "SavedPreferences.json";
    {
        platform::KeyValueStore store(file);
        store.SetInt("SHEET_DATA_LAST_CACHED", 1767052800);
        store.SetFloat("MasterVolume", 0.75f);
        store.SetFloat("Odd", -0.f);
        store.SetString("LastVersion", "1.4.2");
        store.SetString("Name", "Ana \xC3\xA9 \"x\"");
        std::string error;
        if (!store.Save(error)) Broken("the seed store cannot save");
    }
    seeds.push_back(WithMode(1, ReadScratchFile(file)));
    seeds.push_back(WithMode(1, "{\"version\":1}"));
    ClearScratch();
    return seeds;
}

}  // namespace fuzz

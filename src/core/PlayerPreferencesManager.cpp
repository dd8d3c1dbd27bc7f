/*
 * Keeps the player's settings in memory, reads them from a JSON file on the first frame and writes
 * them back a short quiet time after a change. A setter alters Prefs and calls
 * SavePlayerPrefChanges, which restarts a countdown; one routine runs it down and ends in
 * SaveToDisk, so a burst of changes costs one write. The session token, social login and hardware
 * id also go through StoreSecret and LoadSecret to the credential store. Values such as car, laps
 * and track are kept per race type, and CurrentRaceMode picks the field. OnCreate must set path_
 * before anything is loaded or saved.
 */
#include "core/PlayerPreferencesManager.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <random>
#include <system_error>

#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/DamagedFile.h"
#include "core/GameStorage.h"
#include "core/PlayerPreferencesExtension.h"
#include "core/log/LogRedactor.h"
#include "core/log/VOQDebug.h"
#include "core/util/TimingHelpers.h"
#include "platform/base/Format.h"
#include "platform/math/Random.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/CredentialStore.h"
#include "ui/race/CareerModeManager.h"

using CarTypes = GameConstants::CarTypes;
using ControlMode = GameConstants::ControlMode;
using RaceType = GameConstants::RaceType;
using VOQ::Log::LogRedactor;
using VOQ::Log::VOQDebug;

namespace {

// What a career race runs when there is no career to ask.
constexpr int CAREER_LAP_COUNT = 20;
// GetAIQuantity returns this for a career race whether or not a CareerModeManager exists; the lap
// count above is used just when there is none.
constexpr int CAREER_AI_QUANTITY = 8;

// Gives the moment as UTC text in whole seconds. gmtime_r fills the local tm instead of a shared
// static one. With a four-digit year the result is 20 characters plus the terminating zero, which
// fits the 32 bytes.
std::string UtcText(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace

// ---- life ----

void PlayerPreferencesManager::OnCreate() {
    VOQSingleton::OnCreate();
    std::string error;
    // Format yields "/PlayerPrefs.json"; substr(1) drops the slash, so GameStorage is asked for
    // the relative name "PlayerPrefs.json".
    const std::string fileName = platform::Format(RESOURCES_PATH, JSON_FILE_NAME).substr(1);
    path_ = GetWorld().GetService<GameStorage>().PathOf(fileName, error);
    // An empty path_ is a state the other methods handle: ReadFile returns false, SaveToDisk logs
    // an error, and the settings live in memory for this run.
    if (path_.empty()) VOQDebug::LogWarningFormat("Preferences will not be saved: {0}", error);
    Prefs = PlayerPreferences();
}

// The order matters: SetDefaultName tests the name that loading brought in. The other way round, a
// name drawn first would be overwritten by the one in the file.
void PlayerPreferencesManager::OnFirstFrame() {
    LoadPlayerPrefs();
    SetDefaultName();
}

// A change still inside its quiet time is written here, as the routine will get no further frame
// to do it. The routine is then stopped because it works on this object's members and must not
// resume after they are gone.
void PlayerPreferencesManager::OnDestroy() {
    if (savePending_) SaveToDisk();
    TimingHelpers::CleanlyKillCoroutine(GetWorld().GetScheduler(), saveRoutine_);
}

// ---- loading ----

bool PlayerPreferencesManager::ReadFile(std::string& text) {
    // A missing file is the normal case on a first start, so it returns false without a log line;
    // a file that exists but cannot be read is logged below.
    if (path_.empty() || !platform::FileExists(path_)) return false;
    std::error_code ignored;
    // Adds write permission for the owner and leaves the other bits alone. A failure is ignored
    // because the read below may still succeed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ignored);
    std::string error;
    if (!platform::ReadFile(path_, text, error)) {
        VOQDebug::LogErrorFormat("The preferences file could not be read, so the defaults are used: {0}", error);
        return false;
    }
    return true;
}

// Parses into a local record and moves it into Prefs at the end, so a parse that throws halfway
// leaves Prefs as it was. Secrets are settled afterwards, and the skins are announced last, when
// Prefs is complete, even if no file was read.
void PlayerPreferencesManager::LoadPlayerPrefs() {
    std::string text;
    if (ReadFile(text)) {
        PlayerPreferences read;
        int faults = 0;
        try {
            faults = PlayerPreferencesExtension::Deserialize(read, text);
        } catch (const std::exception& problem) {
            KeepDamagedFile(path_, platform::Format("The preferences file is unreadable ({0}); the defaults are used", problem.what()));
            // Three outcomes share this number: -1 for text that could not be parsed, 0 for a
            // clean read, and above 0 for a record that was read in part and is still used.
            faults = -1;
        }
        if (faults >= 0) {
            // A file that still holds a secret is rewritten rather than kept aside.
            if (!MoveSecretsToCredentialStore(read.Settings) && faults > 0) {
                KeepDamagedFile(path_, platform::Format("The preferences file had {0} faults; what could be read is kept", faults));
                SavePlayerPrefChanges();
            }
            // The saves requested above serialize Prefs, not read. That works because
            // SaveAfterQuietTime waits at least one frame before writing, and by then this line
            // has put the loaded record in place.
            Prefs = std::move(read);
        }
    }
    // A store that could not be opened leaves secrets read from an older file in memory,
    // where they still serve this run.
    if (GetWorld().GetService<GameStorage>().Credentials()) {
        Prefs.Settings.PlayFabSessionToken = LoadSecret(SESSION_TOKEN_KEY);
        Prefs.Settings.FacebookSessionJson = LoadSecret(SOCIAL_SESSION_KEY);
        Prefs.Settings.HardwareDeviceId = LoadSecret(HARDWARE_DEVICE_ID_KEY);
    }
    ShowSavedSkins();
    // An absent id and an empty one are treated alike, so the else branch can dereference the
    // optional.
    if (Prefs.Settings.GameCenterId.value_or("").empty()) {
        VOQDebug::Log("No GC Id set.");
    } else {
        // The game-service id logs the player in, so the log only ever shows it masked.
        LogRedactor::AddSecret(*Prefs.Settings.GameCenterId);
        VOQDebug::LogFormat("GC Id: {0}", *Prefs.Settings.GameCenterId);
    }
}

bool PlayerPreferencesManager::MoveSecretsToCredentialStore(const PlayerPreferences::SettingsData& read) {
    // Files of earlier versions held secrets in the clear: move them, then rewrite the file.
    bool moved = false;
    // Skips absent and empty values; passing those on would make StoreSecret erase the key,
    // dropping a secret stored on an earlier run.
    const auto move = [&](std::string_view key, const std::optional<std::string>& value) {
        if (!value || value->empty()) return;
        StoreSecret(key, value);
        moved = true;
    };
    move(SESSION_TOKEN_KEY, read.PlayFabSessionToken);
    move(SOCIAL_SESSION_KEY, read.FacebookSessionJson);
    move(HARDWARE_DEVICE_ID_KEY, read.HardwareDeviceId);
    if (moved) {
        VOQDebug::LogWarning("The preferences file held secrets in the clear; they now live in the credential store.");
        SavePlayerPrefChanges();
    }
    return moved;
}

// A non-empty value is stored under the key; an absent or empty one erases the key, so
// SetHardwareDeviceId("") forgets the id. The value is registered with LogRedactor before the
// store is looked up, so it is registered even when there is no store. Failures are logged and not
// reported to the caller.
void PlayerPreferencesManager::StoreSecret(std::string_view key, const std::optional<std::string>& value) {
    if (value && !value->empty()) LogRedactor::AddSecret(*value);
    platform::CredentialStore* store = GetWorld().GetService<GameStorage>().Credentials();
    if (!store) {
        VOQDebug::LogWarningFormat("No credential store: {0} is kept for this run only.", key);
        return;
    }
    std::string error;
    const bool stored = value && !value->empty() ? store->Set(key, *value, error) : store->Erase(key, error);
    if (!stored) VOQDebug::LogErrorFormat("Could not keep {0} in the credential store: {1}", key, error);
}

// Returns nullopt without a store. A value found is registered with LogRedactor before the caller
// gets it, so it is known there before it can reach a log line.
std::optional<std::string> PlayerPreferencesManager::LoadSecret(std::string_view key) const {
    const platform::CredentialStore* store = GetWorld().GetService<GameStorage>().Credentials();
    std::optional<std::string> value = store ? store->Get(key) : std::nullopt;
    if (value) LogRedactor::AddSecret(*value);
    return value;
}

// Raises the current class last, though its skin may already have been raised in the loop, so that
// a listener showing one car at a time ends on the preferred one.
void PlayerPreferencesManager::ShowSavedSkins() {
    for (const PlayerPreferences::SkinData& skin : Prefs.Cars.CarTypeSkin) skinShown.Raise(skin.Driver, skin.CarType);
    const CarTypes car = GetPreferredCar();
    skinShown.Raise(Prefs.Cars.GetDriverForCarType(car), car);
}

void PlayerPreferencesManager::SetDefaultName() {
    if (!Prefs.Settings.PlayerName.empty()) return;
    // The upper end is excluded, as in every whole-number draw of the game. The world's
    // generator starts alike on every install, so alone it would give every new player
    // the same name, which the backend then refuses and the rooms take for one player:
    // the machine's entropy moves the draw, which still comes from the world so that its
    // later draws stay as they were.
    constexpr int LOWEST = 100000000, HIGHEST = 999999999;
    const int drawn = GetWorld().GetRandom().Range(LOWEST, HIGHEST);
    // Shifts the draw by a random amount and wraps it into 0..899999998, so the number stays
    // within 100000000..999999998 and has nine digits. For example, a draw of 999999998 and an
    // entropy value of 5 give 899999998 + 5 = 900000003, modulo 899999999 = 4, hence
    // Player100000004. The 64-bit type keeps the sum from wrapping around before the modulo.
    const auto moved = (static_cast<std::uint64_t>(drawn - LOWEST) + std::random_device{}()) % (HIGHEST - LOWEST);
    const int number = LOWEST + static_cast<int>(moved);
    Prefs.Settings.PlayerName = platform::Format("Player{0}", number);
    SavePlayerPrefChanges();
    VOQDebug::LogWarningFormat("Player has no name so setting temp name {0}.", Prefs.Settings.PlayerName);
}

// ---- saving ----

void PlayerPreferencesManager::SavePlayerPrefChanges() {
    // Set before the routine is started, since a routine that found the timer at 0 would write at
    // once. If one is already running, resetting the timer is enough: changes at 0 s and 1.5 s
    // lead to one write at about 3.5 s.
    saveTimer_ = MAX_SAVE_WAIT_TIME;
    savePending_ = true;
    // A routine that ended inside its own start leaves a handle that reads as finished.
    if (saveRoutine_.IsRunning()) return;
    saveRoutine_ = GetWorld().GetScheduler().Run(*this, SaveAfterQuietTime());
}

platform::Routine PlayerPreferencesManager::SaveAfterQuietTime() {
    // Counts in game time, one step per frame. With frames of 0.5 s the timer goes 2, 1.5, 1, 0.5,
    // 0 and the write follows the fourth wait. While deltaTime is 0 the save stays pending, and
    // OnDestroy covers that case.
    while (saveTimer_ > 0.f) {
        saveTimer_ -= GetWorld().GetTime().deltaTime;
        co_await platform::NextFrame();
    }
    SaveToDisk();
}

// Can be called directly, without waiting for the quiet time. A routine already counting is not
// stopped by that and writes once more when its timer runs out. The serialized text is returned
// even when the write fails.
std::string PlayerPreferencesManager::SaveToDisk() {
    // Cleared first: a failed write must not leave a save pending that never comes.
    savePending_ = false;
    std::string text = PlayerPreferencesExtension::Serialize(Prefs);
    // This text is what gets logged when path_ is empty, because the write is then skipped and
    // nothing replaces it.
    std::string error = "no data folder";
    if (path_.empty() || !platform::WriteFileAtomically(path_, text, error)) {
        VOQDebug::LogErrorFormat("The preferences could not be saved; the previous file stays: {0}", error);
        return text;
    }
    VOQDebug::Log("Save to file complete");
    return text;
}

// Memory goes back to defaults first, so that part holds even without a path or a file. The
// error_code overload of remove reports a failure through its result instead of throwing.
void PlayerPreferencesManager::DeletePlayerSettingsFile() {
    Prefs = PlayerPreferences();
    if (path_.empty() || !platform::FileExists(path_)) return;
    std::error_code error;
    if (!std::filesystem::remove(path_, error)) VOQDebug::LogErrorFormat("The preferences file could not be deleted: {0}", error.message());
}

// ---- values of the current race type ----

CarTypes PlayerPreferencesManager::GetPreferredCar() const {
    const PlayerPreferences::CarData& cars = Prefs.Cars;
    switch (CurrentRaceMode()) {
        case RaceType::HotLaps:
            return cars.HotLapsCarType;
        case RaceType::MultiPlayer:
            return cars.MultiplayerCarType;
        case RaceType::Career:
            if (const CareerModeManager* career = CareerModeManager::Instance()) return career->GetCurrentCarType();
            break;
        case RaceType::SinglePlayer:
            break;
    }
    return cars.SinglePlayerCarType;
}

// In a career race the car is not stored, since GetPreferredCar asks the career for it; the save
// is requested all the same.
void PlayerPreferencesManager::SetPreferredCar(CarTypes car) {
    PlayerPreferences::CarData& cars = Prefs.Cars;
    switch (CurrentRaceMode()) {
        case RaceType::HotLaps:
            cars.HotLapsCarType = car;
            break;
        case RaceType::SinglePlayer:
            cars.SinglePlayerCarType = car;
            break;
        case RaceType::MultiPlayer:
            cars.MultiplayerCarType = car;
            break;
        case RaceType::Career:
            break;
    }
    SavePlayerPrefChanges();
}

// Unlike the car, the lap count of a career without a manager is the constant 20 and not the
// single-player setting.
int PlayerPreferencesManager::GetNumberOfLaps() const {
    const PlayerPreferences::SettingsData& settings = Prefs.Settings;
    switch (CurrentRaceMode()) {
        case RaceType::HotLaps:
            return settings.HotLapsLapCount;
        case RaceType::MultiPlayer:
            return settings.MultiplayerLapCount;
        case RaceType::Career:
            if (const CareerModeManager* career = CareerModeManager::Instance()) return career->GetCurrentNumberOfLapsForCareerSeries();
            return CAREER_LAP_COUNT;
        case RaceType::SinglePlayer:
            break;
    }
    return settings.SinglePlayerLapCount;
}

// The value is stored as given, with no range check. A career race has no field here, so its laps
// are left to CareerModeManager.
void PlayerPreferencesManager::SetNumberOfLaps(int laps) {
    PlayerPreferences::SettingsData& settings = Prefs.Settings;
    switch (CurrentRaceMode()) {
        case RaceType::HotLaps:
            settings.HotLapsLapCount = laps;
            break;
        case RaceType::SinglePlayer:
            settings.SinglePlayerLapCount = laps;
            break;
        case RaceType::MultiPlayer:
            settings.MultiplayerLapCount = laps;
            break;
        case RaceType::Career:
            break;
    }
    SavePlayerPrefChanges();
}

// The stored count applies to single-player and multiplayer races. With 5 stored, hot laps still
// get 0 and a career race gets 8.
int PlayerPreferencesManager::GetAIQuantity() const {
    switch (CurrentRaceMode()) {
        case RaceType::HotLaps:
            return 0;
        case RaceType::Career:
            return CAREER_AI_QUANTITY;
        case RaceType::SinglePlayer:
        case RaceType::MultiPlayer:
            break;
    }
    return Prefs.Tracks.AIQuantity;
}

// Zero is accepted and means no AI cars. The count is stored under any race type, even one for
// which GetAIQuantity returns a fixed number.
void PlayerPreferencesManager::SetAIQuantity(int count) {
    if (count < 0) return;
    Prefs.Tracks.AIQuantity = count;
    SavePlayerPrefChanges();
}

// The stored level is used for single-player races alone. Hot laps, multiplayer and a career
// without a manager get Easy, so a level set during those does not show until a single-player
// race.
GameConstants::AIDifficulty PlayerPreferencesManager::GetAIDifficulty() const {
    switch (CurrentRaceMode()) {
        case RaceType::SinglePlayer:
            return Prefs.Tracks.AIDifficultyLevel;
        case RaceType::Career:
            if (const CareerModeManager* career = CareerModeManager::Instance()) return career->GetCurrentAIDifficulty();
            break;
        case RaceType::HotLaps:
        case RaceType::MultiPlayer:
            break;
    }
    return GameConstants::AIDifficulty::Easy;
}

void PlayerPreferencesManager::SetAIDifficulty(GameConstants::AIDifficulty level) {
    Prefs.Tracks.AIDifficultyLevel = level;
    SavePlayerPrefChanges();
}

// A career race reads the single-player track, while SetLastPlayedTrack stores nothing for it; a
// career therefore leaves the remembered track unchanged. The time of day below follows the same
// pattern.
GameConstants::Tracks PlayerPreferencesManager::GetLastPlayedTrack() const {
    const PlayerPreferences::TrackData& tracks = Prefs.Tracks;
    switch (CurrentRaceMode()) {
        case RaceType::HotLaps:
            return tracks.HotLapsTrack;
        case RaceType::MultiPlayer:
            return tracks.MultiplayerTrack;
        case RaceType::SinglePlayer:
        case RaceType::Career:
            break;
    }
    return tracks.SinglePlayerTrack;
}

void PlayerPreferencesManager::SetLastPlayedTrack(GameConstants::Tracks track) {
    PlayerPreferences::TrackData& tracks = Prefs.Tracks;
    switch (CurrentRaceMode()) {
        case RaceType::HotLaps:
            tracks.HotLapsTrack = track;
            break;
        case RaceType::SinglePlayer:
            tracks.SinglePlayerTrack = track;
            break;
        case RaceType::MultiPlayer:
            tracks.MultiplayerTrack = track;
            break;
        case RaceType::Career:
            break;
    }
    SavePlayerPrefChanges();
}

GameConstants::DayNight PlayerPreferencesManager::GetTimeOfDay() const {
    const PlayerPreferences::TrackData& tracks = Prefs.Tracks;
    switch (CurrentRaceMode()) {
        case RaceType::HotLaps:
            return tracks.HotLapsTimeOfDay;
        case RaceType::MultiPlayer:
            return tracks.MultiplayerTimeOfDay;
        case RaceType::SinglePlayer:
        case RaceType::Career:
            break;
    }
    return tracks.SinglePlayerTimeOfDay;
}

void PlayerPreferencesManager::SetTimeOfDay(GameConstants::DayNight time) {
    PlayerPreferences::TrackData& tracks = Prefs.Tracks;
    switch (CurrentRaceMode()) {
        case RaceType::HotLaps:
            tracks.HotLapsTimeOfDay = time;
            break;
        case RaceType::SinglePlayer:
            tracks.SinglePlayerTimeOfDay = time;
            break;
        case RaceType::MultiPlayer:
            tracks.MultiplayerTimeOfDay = time;
            break;
        case RaceType::Career:
            break;
    }
    SavePlayerPrefChanges();
}

// The fallback also steers the setters: without an ApplicationManager they write the single-player
// fields.
RaceType PlayerPreferencesManager::CurrentRaceMode() {
    const ApplicationManager* application = ApplicationManager::Instance();
    return application ? application->CurrentRaceMode() : RaceType::SinglePlayer;
}

// Does nothing without an ApplicationManager. Call it before the getters and setters above, as it
// decides which field they use.
void PlayerPreferencesManager::SetRaceMode(RaceType raceType) {
    if (ApplicationManager* application = ApplicationManager::Instance()) application->SetCurrentRaceMode(raceType);
}

// ---- control sensitivities ----

PlayerPreferences::ControlSensitivity* PlayerPreferencesManager::SensitivityEntry(ControlMode mode) {
    // Entries are addressed by position; a loaded list is always completed to one per mode.
    const auto position = static_cast<std::size_t>(mode);
    std::vector<PlayerPreferences::ControlSensitivity>& list = Prefs.Settings.ControlsSensitivity;
    if (position >= list.size()) {
        VOQDebug::LogErrorFormat("No sensitivity entry for {0}.", mode);
        return nullptr;
    }
    return &list[position];
}

// With no entry for the mode the value is dropped and SensitivityEntry logs it; the save is still
// requested. The other sensitivity setters behave alike.
void PlayerPreferencesManager::SetArrowsSensitivity(float value) {
    if (auto* entry = SensitivityEntry(ControlMode::DirectionalArrows)) entry->Sensitivity = value;
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetVirtualWheel(float value) {
    if (auto* entry = SensitivityEntry(ControlMode::VirtualWheel)) entry->Sensitivity = value;
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetTiltSensitivity(float value) {
    if (auto* entry = SensitivityEntry(ControlMode::TiltSteering)) entry->Sensitivity = value;
    SavePlayerPrefChanges();
}

// Takes a percentage and stores a fraction: 15 becomes 0.15. The value is not clamped. It shares
// the TiltSteering entry with SetTiltSensitivity but uses another field.
void PlayerPreferencesManager::SetDeadZoneSensitivity(float percent) {
    if (auto* entry = SensitivityEntry(ControlMode::TiltSteering)) entry->TiltDeadZonePercentage = percent / 100.f;
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetExternalControllerSensitivity(float value) {
    if (auto* entry = SensitivityEntry(ControlMode::ExternalController)) entry->Sensitivity = value;
    SavePlayerPrefChanges();
}

// Uses the field named for tilt, but in the ExternalController entry, so the two dead zones stay
// separate.
void PlayerPreferencesManager::SetControllerDeadZoneSensitivity(float percent) {
    if (auto* entry = SensitivityEntry(ControlMode::ExternalController)) entry->TiltDeadZonePercentage = percent / 100.f;
    SavePlayerPrefChanges();
}

// ---- other settings ----

void PlayerPreferencesManager::SetCameraLocation(GameConstants::CarCameraTypes view) {
    Prefs.Cars.CameraLocation = view;
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetPreferredInputMode(ControlMode mode) {
    Prefs.Settings.PreferedControlMode = mode;
    SavePlayerPrefChanges();
}

// The value is stored even when there is no AudioManager to apply it to.
void PlayerPreferencesManager::SetSFXVolume(float volume) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSFXVolume(volume);
    Prefs.Settings.SFXVolume = volume;
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetMusicVolume(float volume) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicVolume(volume);
    Prefs.Settings.MusicVolume = volume;
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetDirtMode(bool on) {
    Prefs.Settings.IsDirtOn = on;
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetScreenDirtMode(bool on) {
    Prefs.Settings.IsScreenDirtOn = on;
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetNameTagsMode(bool on) {
    Prefs.Settings.IsNameTagsOn = on;
    SavePlayerPrefChanges();
}

// An empty name is stored as it is; the next SetDefaultName call replaces it with a drawn one.
void PlayerPreferencesManager::SetPlayerName(const std::string& name) {
    Prefs.Settings.PlayerName = name;
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetPreferredLoginMode(GameConstants::LogInMode mode) {
    VOQDebug::LogFormat("Setting preferred login mode to {0}", mode);
    Prefs.Settings.LoginPreference = mode;
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetPlayFabId(const std::string& id) {
    Prefs.Settings.PlayFabId = id;
    SavePlayerPrefChanges();
}

// An empty token leaves an empty string in memory, while StoreSecret erases the stored key.
void PlayerPreferencesManager::SetSessionToken(const std::string& token) {
    Prefs.Settings.PlayFabSessionToken = token;
    StoreSecret(SESSION_TOKEN_KEY, Prefs.Settings.PlayFabSessionToken);
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetHardwareDeviceId(const std::string& id) {
    Prefs.Settings.HardwareDeviceId = id.empty() ? std::nullopt : std::optional<std::string>(id);
    StoreSecret(HARDWARE_DEVICE_ID_KEY, Prefs.Settings.HardwareDeviceId);
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SaveGameCenterID(const std::string& id) {
    LogRedactor::AddSecret(id);
    Prefs.Settings.GameCenterId = id;
    SavePlayerPrefChanges();
}

// The car class is looked up once so that the stored skin and the raised event name the same
// class. Prefs is changed before the event, so listeners that read it find the new skin.
void PlayerPreferencesManager::ChangeSkin(GameConstants::Driver driver) {
    const CarTypes car = GetPreferredCar();
    Prefs.Cars.SetSkin(car, driver);
    skinShown.Raise(driver, car);
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetFBAccessToken(const std::string& token, std::chrono::system_clock::time_point expiry,
                                                const std::string& userId, const std::vector<std::string>& permissions) {
    nlohmann::ordered_json session = nlohmann::ordered_json::object();
    session["access_token"] = token;
    session["expiration_timestamp"] = UtcText(expiry);
    session["user_id"] = userId;
    session["permissions"] = permissions;
    // The whole session is kept as one JSON string under one key. dump() throws on text that is
    // not valid UTF-8, in which case Prefs and the store are still unchanged.
    Prefs.Settings.FacebookSessionJson = session.dump();
    // StoreSecret registers the complete JSON text; the token is registered by itself too, because
    // it can appear in a log line without the JSON around it.
    LogRedactor::AddSecret(token);
    StoreSecret(SOCIAL_SESSION_KEY, Prefs.Settings.FacebookSessionJson);
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetContactUsFormName(const std::string& name) {
    // An unchanged name returns early, so submitting the same form again does not restart the save
    // countdown. An empty one keeps the stored name.
    if (name.empty() || Prefs.Settings.PlayerContactName == name) return;
    Prefs.Settings.PlayerContactName = name;
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetContactUsFormEmail(const std::string& email) {
    if (email.empty() || Prefs.Settings.PlayerContactEmail == email) return;
    Prefs.Settings.PlayerContactEmail = email;
    SavePlayerPrefChanges();
}

void PlayerPreferencesManager::SetSteerAssist(GameConstants::SteeringAssistState assist) {
    Prefs.Settings.SteerAssist = assist;
    SavePlayerPrefChanges();
}

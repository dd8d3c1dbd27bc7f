/*
 * Keeps the record of races, places, laps and minutes in memory and carries it to the statistics
 * file and the backend. A counted race changes Statistics and asks for a save; one routine waits
 * out the quiet time, writes the file and pushes once the batch counter has run down to 0. A push
 * also waits until MergeDataWithJson has noted the logged-in player. Minutes take a shorter way:
 * AddMinutesPlayed writes the file directly, without the routine or the counter. The queries work
 * out their answers from Statistics on each call.
 */
#include "core/PlayerStatisticsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <vector>

#include "core/ApplicationManager.h"
#include "core/DamagedFile.h"
#include "core/GameStorage.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsExtension.h"
#include "core/VOQSerializerStrategy.h"
#include "core/log/VOQDebug.h"
#include "core/util/TimingHelpers.h"
#include "online/LeaderboardManager.h"
#include "online/PlayFabManager.h"
#include "platform/base/DateTime.h"
#include "platform/base/Format.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/KeyValueStore.h"

using CarTypes = GameConstants::CarTypes;
using Tracks = GameConstants::Tracks;
using RaceType = GameConstants::RaceType;
using TrackCar = PlayerStatistics::TrackCarPlayedData;
using VOQ::Log::VOQDebug;

namespace {

platform::DateTime UtcDateTime(std::chrono::system_clock::time_point moment) {
    const auto since = moment.time_since_epoch();
    // Floor, not truncation, keeps the nanoseconds from going negative before 1970: -0.25 s
    // becomes second -1 plus 750,000,000 ns.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    return platform::DateTime::FromUnixTime(seconds.count(), static_cast<int>(nanoseconds.count()), false);
}

/// Counts read from a file or the backend may be any whole number: sums and counts stop at
/// the largest an int holds rather than overflowing.
int Saturated(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The sum is made in 64 bits before it is clamped, so a counter at 2,147,483,647 stays there when
// 1 is added.
void Count(int& counter, int amount = 1) {
    counter = Saturated(std::int64_t{counter} + amount);
}

void CountPlace(PlayerStatistics::PlacementChunk& places, int position) {
    switch (position) {
        case 1:
            Count(places.FirstPlacements);
            break;
        case 2:
            Count(places.SecondPlacements);
            break;
        case 3:
            Count(places.ThirdPlacements);
            break;
        // A race left early passes position 0 and lands here, together with fourth place and
        // below.
        default:
            Count(places.OtherPlacements);
            break;
    }
}

// The first key whose sum is larger than every earlier one; `fallback` when all are 0.
template <class Key>
Key MostPlayed(const std::vector<std::pair<Key, int>>& sums, Key fallback) {
    // Starting from 0 with a strict comparison settles ties and empty input: sums of 4, 7 and 7
    // give the second key, and sums of 0 or less leave the fallback.
    Key best = fallback;
    int bestSum = 0;
    for (const auto& [key, sum] : sums)
        if (sum > bestSum) {
            best = key;
            bestSum = sum;
        }
    return best;
}

// Adds to the key's running sum, or appends the key when it is new. Keys therefore stay in the
// order of their first appearance, which MostPlayed relies on to settle ties.
template <class Key>
void AddTo(std::vector<std::pair<Key, int>>& sums, Key key, std::int64_t amount) {
    for (auto& [existing, sum] : sums)
        if (existing == key) {
            sum = Saturated(sum + amount);
            return;
        }
    sums.emplace_back(key, Saturated(amount));
}

}  // namespace

// ---- life ----

void PlayerStatisticsManager::OnCreate() {
    VOQSingleton::OnCreate();
    gameStartTime_ = clock_();
    GameStorage& storage = GetWorld().GetService<GameStorage>();
    std::string error;
    // The format gives "/PlayerStatistics.json", and substr(1) drops the slash to leave a bare
    // file name. An empty result turns off loading and saving, while counting goes on in memory.
    path_ = storage.PathOf(platform::Format(RESOURCES_PATH, JSON_FILE_NAME).substr(1), error);
    if (path_.empty()) VOQDebug::LogWarningFormat("Statistics will not be saved: {0}", error);
    const platform::KeyValueStore* values = storage.KeyValues();
    // A count above the batch size cannot have been saved by the game, and would hold pushes back.
    batchingCounter_ = values && values->HasKey(PLAYER_PREF_BATCH_KEY) ? std::min(values->GetInt(PLAYER_PREF_BATCH_KEY), CHANGES_PER_PUSH)
                                                                       : CHANGES_PER_PUSH;
    // Loading leaves Statistics alone when the file is absent or unreadable, so the fresh record
    // has to be in place first.
    Statistics = PlayerStatistics();
    LoadPlayerStatistics();
}

// Closes the last playing slice, which also writes the file, before the pending save is stopped. A
// push that was due is not sent here; the stored batch counter, where there is a key-value store,
// carries it over to the next run.
void PlayerStatisticsManager::OnDestroy() {
    AddMinutesPlayed();
    TimingHelpers::CleanlyKillCoroutine(GetWorld().GetScheduler(), saveRoutine_);
    GameStorage& storage = GetWorld().GetService<GameStorage>();
    if (platform::KeyValueStore* values = storage.KeyValues()) {
        values->SetInt(PLAYER_PREF_BATCH_KEY, batchingCounter_);
        storage.SaveKeyValues();
    }
}

// Pausing closes the slice and resuming opens a new one, so time spent in the background is not
// counted.
void PlayerStatisticsManager::OnApplicationPause(bool paused) {
    if (paused)
        AddMinutesPlayed();
    else
        gameStartTime_ = clock_();
}

void PlayerStatisticsManager::SetClock(Clock clock) {
    clock_ = std::move(clock);
    gameStartTime_ = clock_();
}

// ---- the file ----

void PlayerStatisticsManager::LoadPlayerStatistics() {
    if (path_.empty() || !platform::FileExists(path_)) return;
    std::string text;
    std::string error;
    if (!platform::ReadFile(path_, text, error)) {
        VOQDebug::LogErrorFormat("The statistics file could not be read, so counting starts afresh: {0}", error);
        return;
    }
    // Read into a separate record so that a failure halfway leaves Statistics untouched.
    PlayerStatistics read;
    int faults = 0;
    try {
        faults = PlayerStatisticsExtension::Deserialize(read, text);
    } catch (const std::exception& problem) {
        KeepDamagedFile(path_, platform::Format("The statistics file is unreadable ({0}); counting starts afresh", problem.what()));
        return;
    }
    Statistics = std::move(read);
    if (faults > 0) {
        // The damaged file is handed over before SaveToDisk, which writes to the same path and
        // would replace it.
        KeepDamagedFile(path_, platform::Format("The statistics file had {0} faults; what could be read is kept", faults));
        SaveToDisk();
    }
}

void PlayerStatisticsManager::SaveToDisk() {
    const std::string text = PlayerStatisticsExtension::Serialize(Statistics);
    std::string error = "no data folder";
    if (path_.empty() || !platform::WriteFileAtomically(path_, text, error)) {
        VOQDebug::LogErrorFormat("The statistics could not be saved; the previous file stays: {0}", error);
        return;
    }
    VOQDebug::Log("Save to file complete");
}

void PlayerStatisticsManager::DeleteStatistics() {
    Statistics = PlayerStatistics();
    if (path_.empty() || !platform::FileExists(path_)) return;
    std::error_code error;
    if (!std::filesystem::remove(path_, error)) VOQDebug::LogErrorFormat("The statistics file could not be deleted: {0}", error.message());
}

// ---- counting ----

TrackCar* PlayerStatisticsManager::FindEntry(CarTypes car, Tracks track) {
    // The pointer reaches into the PlayedGames vector, so adding an entry or replacing Statistics
    // can make it invalid.
    for (TrackCar& entry : Statistics.PlayedGames)
        if (entry.Track == track && entry.CarType == car) return &entry;
    return nullptr;
}

// Counts the driver, the race type with its place, and the laps, then asks for a delayed save. A
// multiplayer race left early with position 0 adds one multiplayer race and one other place, but
// no laps and no driver.
void PlayerStatisticsManager::AddStatistics(int position, int totalLaps, bool didNotFinishRace) {
    const ApplicationManager* application = ApplicationManager::Instance();
    CarTypes car{};
    Tracks track{};
    try {
        if (!application) throw std::invalid_argument("there is no application manager");
        car = application->CurrentSelectedCar();
        track = application->CurrentSelectedTrack();
    } catch (const std::exception& problem) {
        VOQDebug::LogErrorFormat("No statistics added: the race's car and track are unknown ({0}).", problem);
        return;
    }
    const RaceType raceType = PlayerPreferencesManager::CurrentRaceMode();

    if (!didNotFinishRace) {
        const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
        const GameConstants::Driver driver = preferences ? preferences->Prefs.Cars.GetDriverForCarType(car) : GameConstants::HOUSE_DRIVER;
        // Only a driver already listed in DriversUsed is counted; the loop does not add one.
        for (PlayerStatistics::DriversPlayedCountData& used : Statistics.DriversUsed)
            if (used.Driver == driver) {
                Count(used.TimesPlayed);
                break;
            }
    }
    TrackCar* entry = FindEntry(car, track);
    if (!entry) {
        TrackCar added;
        added.Track = track;
        added.CarType = car;
        Statistics.PlayedGames.push_back(added);
        // Taken after push_back, because growing the vector may move its entries.
        entry = &Statistics.PlayedGames.back();
    }
    VOQDebug::LogFormat("Adding statistics on <b>{0}</b> at <b>{1}</b> for mode: <b>{2}</b>. Position: <b>{3}</b>", car, track, raceType,
                        position);
    switch (raceType) {
        case RaceType::HotLaps:
            Count(entry->SoloGamesPlayed);
            break;
        case RaceType::MultiPlayer:
            Count(entry->MpGamesPlayed);
            CountPlace(entry->MultiPlayer, position);
            break;
        case RaceType::SinglePlayer:
        case RaceType::Career:
            Count(entry->AIGamesPlayed);
            CountPlace(entry->SinglePlayer, position);
            break;
    }
    if (!didNotFinishRace) Count(entry->LapsCompleted, totalLaps);
    SavePlayerStatsChanges();
}

// Each call ends one slice and opens the next at the same moment, so no stretch of time is counted
// twice. The rounding remainder is not carried over: a slice of 20 seconds adds 0 minutes, and the
// next begins from zero.
void PlayerStatisticsManager::AddMinutesPlayed() {
    const auto now = clock_();
    if (!gameStartTime_) {
        gameStartTime_ = now;
        return;
    }
    // A double count of minutes keeps the fraction for the rounding below: 150 s is 2.5 and rounds
    // to 2, 210 s is 3.5 and rounds to 4.
    const std::chrono::duration<double, std::ratio<60>> played = now - *gameStartTime_;
    // Halves go to the even minute.
    const int minutes = static_cast<int>(std::nearbyint(played.count()));
    Count(Statistics.MinutesPlayed, minutes);
    if (minutes > MAX_PLAUSIBLE_SESSION_MINUTES)
        VOQDebug::LogErrorFormat("Over 120 minutes played in 1 session. Looks wrong. Start time {0}. Time now: {1}.",
                                 UtcDateTime(*gameStartTime_), UtcDateTime(now));
    gameStartTime_ = now;
    VOQDebug::LogFormat("Time: {0}. Total Minutes played now: {1}. Total on disk: {2}", UtcDateTime(now), minutes,
                        Statistics.MinutesPlayed);
    SaveToDisk();
}

// ---- saving and pushing ----

void PlayerStatisticsManager::SavePlayerStatsChanges() {
    // Each change restarts the countdown that a running routine reads, so changes at 0 s and 3 s
    // end in one write at about 8 s.
    saveTimer_ = MAX_SAVE_WAIT_TIME;
    --batchingCounter_;
    // A save that ended inside its own start leaves a handle that reads as finished.
    if (!saveRoutine_.IsRunning()) saveRoutine_ = GetWorld().GetScheduler().Run(*this, SaveAfterQuietTime());
}

// Zeroing the timer ends the wait of a routine already running at its next step, and zeroing the
// counter makes that save push as well. Without a running routine, a new one skips the wait
// entirely.
void PlayerStatisticsManager::SavePlayerStatsChangesForced() {
    saveTimer_ = 0.f;
    batchingCounter_ = 0;
    if (!saveRoutine_.IsRunning()) saveRoutine_ = GetWorld().GetScheduler().Run(*this, SaveAfterQuietTime());
}

// At most one of these runs at a time, as both callers check the handle first. The timer is a
// member, not a local, so that later changes can lengthen or cut the wait while the routine is
// suspended.
platform::Routine PlayerStatisticsManager::SaveAfterQuietTime() {
    while (saveTimer_ > 0.f) {
        saveTimer_ -= GetWorld().GetTime().deltaTime;
        co_await platform::NextFrame();
    }
    SaveToDisk();
    // Five changes bring the counter from 5 to 0. It stays at 0 or below until a push succeeds, so
    // after a failure the next save tries again.
    if (batchingCounter_ <= 0) Push();
}

void PlayerStatisticsManager::Push() {
    PlayFabManager* backend = PlayFabManager::Instance();
    if (!backend || !backend->IsClientLoggedIn()) {
        VOQDebug::Log("The backend is not logged in; the statistics are pushed with a later save.");
        return;
    }
    // Pushing before this login's merge would replace the backend's counts with ours.
    const std::optional<std::string> player = backend->LoggedInPlayerId();
    // An absent id is refused on its own, because two empty optionals would compare equal.
    if (!player || mergedForPlayer_ != player) {
        VOQDebug::Log("The backend's statistics are not merged for this login yet; the statistics are pushed with a later save.");
        return;
    }
    // The reply may come after this object is gone; the handle, unlike a plain this, can be tested
    // for that.
    platform::Handle<PlayerStatisticsManager> self(this);
    backend->UpdateUserData(
        PlayerStatisticsExtension::SerializeToDictionary(Statistics), PlayFabManager::UserDataPermission::Public,
        [self] {
            if (!self) return;
            self->batchingCounter_ = CHANGES_PER_PUSH;
            VOQDebug::Log("Statistics pushed to the backend.");
        },
        [](const std::string& error) { VOQDebug::LogErrorFormat("The statistics could not be pushed to the backend: {0}", error); });
}

// ---- the backend's copy ----

void PlayerStatisticsManager::UpdateAllLocalBestTimes(const std::map<std::string, int>& statistics) {
    for (TrackCar& entry : Statistics.PlayedGames) {
        const std::string name = platform::Format("{0}_{1}", VOQDebug::TextOf(entry.Track), VOQDebug::TextOf(entry.CarType));
        if (const auto found = statistics.find(name); found != statistics.end()) {
            entry.BestTime = LeaderboardManager::ConvertTimeToFloat(found->second);
            VOQDebug::LogFormat("Found statistic so replacing local best time on <b>{0}</b> to <b>{1}</b>", name, found->second);
        } else {
            entry.BestTime = 0.f;
            VOQDebug::LogFormat("No statistic found on {0}. Resetting to zero.", name);
        }
    }
    SavePlayerStatsChangesForced();
}

void PlayerStatisticsManager::UpdateLocalBestTime(Tracks track, CarTypes carType, int timeStoredInServer) {
    if (TrackCar* entry = FindEntry(carType, track)) {
        entry->BestTime = timeStoredInServer == 0 ? 0.f : LeaderboardManager::ConvertTimeToFloat(timeStoredInServer);
        VOQDebug::LogFormat("Updated local best time on <b>{0}</b> for <b>{1}</b> to <b>{2}</b>", track, carType, entry->BestTime);
    }
    SavePlayerStatsChangesForced();
}

// Reads the three keys independently into an otherwise default record, so one missing or
// unreadable value does not stop the others from merging.
void PlayerStatisticsManager::MergeDataWithJson(const std::map<std::string, std::string>& userData) {
    PlayerStatistics server;
    const auto read = [&](std::string_view key, auto& field) {
        const auto found = userData.find(std::string(key));
        if (found == userData.end()) return;
        using Field = std::decay_t<decltype(field)>;
        if (std::optional<Field> value = VOQSerializerStrategy().Read<Field>(found->second))
            field = std::move(*value);
        else
            VOQDebug::LogErrorFormat("The backend's {0} is unreadable; it is left out of the merge.", key);
    };
    read(PlayerStatisticsExtension::PLAYED_GAMES_KEY, server.PlayedGames);
    read(PlayerStatisticsExtension::DRIVERS_USED_KEY, server.DriversUsed);
    read(PlayerStatisticsExtension::MINUTES_PLAYED_KEY, server.MinutesPlayed);
    PlayerStatisticsExtension::Merge(Statistics, server);
    const PlayFabManager* backend = PlayFabManager::Instance();
    // Push compares this id with the current login, so another player logging in holds pushes back
    // until a merge has run for them. Without a backend it is cleared.
    mergedForPlayer_ = backend ? backend->LoggedInPlayerId() : std::nullopt;
}

// ---- queries ----

TrackCar PlayerStatisticsManager::GetDetailsFor() const {
    const ApplicationManager* application = ApplicationManager::Instance();
    try {
        if (application) return GetDetailsFor(application->CurrentSelectedCar(), application->CurrentSelectedTrack());
    } catch (const std::exception& problem) {
        VOQDebug::LogErrorFormat("The race's car and track are unknown ({0}).", problem);
    }
    return TrackCar();
}

TrackCar PlayerStatisticsManager::GetDetailsFor(CarTypes car, Tracks track) const {
    for (const TrackCar& entry : Statistics.PlayedGames)
        if (entry.Track == track && entry.CarType == car) return entry;
    TrackCar empty;
    empty.Track = track;
    empty.CarType = car;
    return empty;
}

Tracks PlayerStatisticsManager::GetMostPlayedTrack() const {
    std::vector<std::pair<Tracks, int>> sums;
    // Widening the first operand makes the whole sum 64-bit before AddTo clamps it. Multiplayer
    // races are left out here, unlike in GetMostPlayedCarType.
    for (const TrackCar& entry : Statistics.PlayedGames)
        AddTo(sums, entry.Track, std::int64_t{entry.SoloGamesPlayed} + entry.AIGamesPlayed);
    return MostPlayed(sums, Tracks::Floodplains);
}

CarTypes PlayerStatisticsManager::GetMostPlayedCarType() const {
    std::vector<std::pair<CarTypes, int>> sums;
    for (const TrackCar& entry : Statistics.PlayedGames)
        AddTo(sums, entry.CarType, std::int64_t{entry.SoloGamesPlayed} + entry.AIGamesPlayed + entry.MpGamesPlayed);
    return MostPlayed(sums, CarTypes::MidgetCar);
}

GameConstants::Driver PlayerStatisticsManager::GetMostPlayedDriver() const {
    std::vector<std::pair<GameConstants::Driver, int>> sums;
    for (const PlayerStatistics::DriversPlayedCountData& used : Statistics.DriversUsed) sums.emplace_back(used.Driver, used.TimesPlayed);
    return MostPlayed(sums, GameConstants::HOUSE_DRIVER);
}

// A filter value is ignored while its flag is false: with only filteredByCar set, the laps of that
// car on every track are added. The 64-bit total is clamped once at the end.
int PlayerStatisticsManager::GetTotalLapsDone(bool filteredByCar, CarTypes car, bool filteredByTrack, Tracks track) const {
    std::int64_t laps = 0;
    for (const TrackCar& entry : Statistics.PlayedGames)
        if ((!filteredByCar || entry.CarType == car) && (!filteredByTrack || entry.Track == track)) laps += entry.LapsCompleted;
    return Saturated(laps);
}

int PlayerStatisticsManager::GetRacesComplete(bool getSoloGames, bool getAiGames, bool getMPGames, bool filteredByCar, CarTypes car,
                                              bool filteredByTrack, Tracks track) const {
    std::int64_t races = 0;
    for (const TrackCar& entry : Statistics.PlayedGames) {
        if ((filteredByCar && entry.CarType != car) || (filteredByTrack && entry.Track != track)) continue;
        races += std::int64_t{getSoloGames ? entry.SoloGamesPlayed : 0} + (getAiGames ? entry.AIGamesPlayed : 0) +
                 (getMPGames ? entry.MpGamesPlayed : 0);
    }
    return Saturated(races);
}

// Hot laps add nothing, as they record no place, while other races left early weigh on the other
// share. With 2 firsts, 1 second, 1 third and no others the result is (0.25, 0.25, 0, 0.5).
platform::Vec4 PlayerStatisticsManager::GetNormalizedWinPercentage() const {
    double first = 0, second = 0, third = 0, other = 0;
    for (const TrackCar& entry : Statistics.PlayedGames)
        for (const PlayerStatistics::PlacementChunk* places : {&entry.SinglePlayer, &entry.MultiPlayer}) {
            first += places->FirstPlacements;
            second += places->SecondPlacements;
            third += places->ThirdPlacements;
            other += places->OtherPlacements;
        }
    const double total = first + second + third + other;
    if (total <= 0) return platform::Vec4(0.f);
    return platform::Vec4(static_cast<float>(second / total), static_cast<float>(third / total), static_cast<float>(other / total),
                          static_cast<float>(first / total));
}

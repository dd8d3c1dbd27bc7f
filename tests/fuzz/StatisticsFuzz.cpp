// Fuzzing of the statistics as the game reads them: its own file at start and the
// backend's copy of the three values merged into it after a login.
//
// An input is [mode][text]; the mode byte picks the reader:
//   0  the statistics file: a text it takes in must write out to a text that reads back
//      without a fault to the same record
//   1  the backend's copy, the text read as each of the three values in turn and merged
//      into a played record: a merge takes no count lower, and a second one changes nothing

#include <map>
#include <string>
#include <string_view>

#include "core/PlayerStatistics.h"
#include "core/PlayerStatisticsExtension.h"
#include "core/VOQSerializerStrategy.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/SavedFilesFuzz.h"

namespace {

// Raised at most once an input: in mode 0 when Deserialize returns, even with faults counted, and
// in mode 1 when at least one of the three reads succeeds.
std::uint64_t accepted = 0;

using fuzz::Broken;

// A record with the same varied counts on each call, which CheckBackendCopy merges into and Seeds
// writes out. Entry 4 gets 4 solo games, 1 AI game, 28 laps and a best time of 0; entry 5 gets 0,
// 2, 35 and 18.5. It keeps the number of entries a new record has, and front() needs that record
// to list at least one driver.
PlayerStatistics Played() {
    PlayerStatistics statistics;
    for (std::size_t i = 0; i < statistics.PlayedGames.size(); ++i) {
        auto& entry = statistics.PlayedGames[i];
        entry.SoloGamesPlayed = static_cast<int>(i % 5);
        entry.AIGamesPlayed = static_cast<int>(i % 3);
        entry.LapsCompleted = static_cast<int>(i * 7);
        entry.BestTime = i % 4 ? 13.5f + static_cast<float>(i) : 0.f;
        entry.SinglePlayer.FirstPlacements = static_cast<int>(i % 2);
    }
    statistics.DriversUsed.front().TimesPlayed = 4;
    statistics.MinutesPlayed = 95;
    return statistics;
}

void CheckFile(std::string_view text) {
    PlayerStatistics read;
    int faults = 0;
    try {
        faults = PlayerStatisticsExtension::Deserialize(read, text);
    } catch (const std::invalid_argument&) {
        // A refusal must be all or nothing: entries read before the throw may not stay behind in
        // the record. Exceptions of other types are not caught and end the run.
        if (!(read == PlayerStatistics())) Broken("a refused statistics text changed the record");
        return;
    }
    if (faults < 0) Broken("a negative fault count");
    ++accepted;
    const std::string written = PlayerStatisticsExtension::Serialize(read);
    PlayerStatistics again;
    // The input may have had faults, but what was made of it may not: `written` comes from the
    // record alone, so it has to read back with a count of 0.
    if (PlayerStatisticsExtension::Deserialize(again, written) != 0) Broken("the written statistics read back with faults");
    if (!(again == read)) Broken("the statistics change on their way through writing and reading");
}

// Tells whether a merge kept the entries in place and took nothing away. The sizes are compared
// first because the loops index both records by the same i.
bool NoCountLower(const PlayerStatistics& merged, const PlayerStatistics& before) {
    if (merged.PlayedGames.size() != before.PlayedGames.size() || merged.DriversUsed.size() != before.DriversUsed.size()) return false;
    for (std::size_t i = 0; i < merged.PlayedGames.size(); ++i) {
        const auto& a = merged.PlayedGames[i];
        const auto& b = before.PlayedGames[i];
        // BestTime has to stay exactly equal, so even a faster time from the backend would fail
        // here, while the counts may grow. SinglePlayer.FirstPlacements is the one placement count
        // compared, and the one that Played fills.
        if (a.Track != b.Track || a.CarType != b.CarType || a.BestTime != b.BestTime || a.SoloGamesPlayed < b.SoloGamesPlayed ||
            a.AIGamesPlayed < b.AIGamesPlayed || a.MpGamesPlayed < b.MpGamesPlayed || a.LapsCompleted < b.LapsCompleted ||
            a.SinglePlayer.FirstPlacements < b.SinglePlayer.FirstPlacements)
            return false;
    }
    for (std::size_t i = 0; i < merged.DriversUsed.size(); ++i)
        if (merged.DriversUsed[i].Driver != before.DriversUsed[i].Driver ||
            merged.DriversUsed[i].TimesPlayed < before.DriversUsed[i].TimesPlayed)
            return false;
    return merged.MinutesPlayed >= before.MinutesPlayed;
}

void CheckBackendCopy(std::string_view text) {
    // As the statistics manager reads each value: the whole value or nothing of it.
    PlayerStatistics server;
    // One text can satisfy more than one of the reads below, yet the input is to count once. In
    // each read the comma joins two assignments into one statement, so both depend on the if; a
    // value that does not read keeps its default in `server`.
    bool any = false;
    if (auto played = VOQSerializerStrategy().Read<std::vector<PlayerStatistics::TrackCarPlayedData>>(text))
        server.PlayedGames = std::move(*played), any = true;
    if (auto drivers = VOQSerializerStrategy().Read<std::vector<PlayerStatistics::DriversPlayedCountData>>(text))
        server.DriversUsed = std::move(*drivers), any = true;
    if (auto minutes = VOQSerializerStrategy().Read<int>(text)) server.MinutesPlayed = *minutes, any = true;
    if (any) ++accepted;
    // Merge writes into its first argument, so the untouched copy stays behind for the comparison.
    // The merge runs even if nothing was read, and a default `server` must not lower a count
    // either.
    const PlayerStatistics local = Played();
    PlayerStatistics merged = local;
    PlayerStatisticsExtension::Merge(merged, server);
    if (!NoCountLower(merged, local)) Broken("a merge lowered a count or changed the entries");
    // Catches a merge that adds counts up: 35 laps here and 10 in the copy would give 45, then 55
    // the second time. The backend's copy can be merged after each login, so such counts would
    // keep growing.
    PlayerStatistics twice = merged;
    PlayerStatisticsExtension::Merge(twice, server);
    if (!(twice == merged)) Broken("merging the same copy twice changed more");
    const auto values = PlayerStatisticsExtension::SerializeToDictionary(merged);
    for (const auto& [key, value] : values)
        if (value.empty()) Broken("a merged record has an empty backend value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::QuietLog();
    // The view points into the fuzzer's buffer and is not null-terminated, so readers must go by
    // its length.
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
        CheckFile(text);
    else
        CheckBackendCopy(text);
    return 0;
}

namespace fuzz {

const char* TargetName() {
    return "statistics";
}

std::uint64_t AcceptedInputs() {
    return accepted;
}

std::vector<std::string> Tokens() {
    // The whole numbers sit around the limits of a 32-bit int: 2147483647 still fits, 2147483648
    // and -2147483649 are one step outside. 1e39 is beyond the largest float, about 3.4e38.
    return {"{",
            "}",
            "[",
            "]",
            ",",
            ":",
            "\"",
            "null",
            "true",
            "-1",
            "1e39",
            "2147483647",
            "2147483648",
            "-2147483649",
            "0.5",
            "\"PlayedGames\"",
            "\"DriversUsed\"",
            "\"MinutesPlayed\"",
            "\"Track\"",
            "\"CarType\"",
            "\"BestTime\"",
            "\"SinglePlayer\"",
            "\"MultiPlayer\"",
            "\"Driver\"",
            "\"TimesPlayed\"",
            "\"VXM\"",
            "\"midgetcar\"",
            "\"7\"",
            "\"99\""};
}

std::vector<std::vector<std::uint8_t>> Seeds() {
    QuietLog();
    std::vector<std::vector<std::uint8_t>> seeds;
    seeds.push_back(WithMode(0, PlayerStatisticsExtension::Serialize(PlayerStatistics())));
    const PlayerStatistics played = Played();
    seeds.push_back(WithMode(0, PlayerStatisticsExtension::Serialize(played)));
    PlayerStatistics few = played;
    // Lists cut to 3 and 2 entries give the reader a file that need not match the length of a new
    // record's lists.
    few.PlayedGames.resize(3);
    few.DriversUsed.resize(2);
    seeds.push_back(WithMode(0, PlayerStatisticsExtension::Serialize(few)));
    PlayerStatistics more = played;
    // Puts the backend's copy ahead of the record that CheckBackendCopy merges it into: entry 2
    // has 14 laps there and 54 here. Each dictionary value becomes a seed of its own, because mode
    // 1 reads its text as a single value.
    for (auto& entry : more.PlayedGames) entry.LapsCompleted += 40, entry.MultiPlayer.SecondPlacements = 2;
    for (const auto& [key, value] : PlayerStatisticsExtension::SerializeToDictionary(more)) seeds.push_back(WithMode(1, value));
    return seeds;
}

}  // namespace fuzz

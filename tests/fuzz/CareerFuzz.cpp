// Fuzzing of the career data as the game reads it from the player's data on the backend:
// the progress record and each series' standings.
//
// An input is [mode][text]; the mode byte picks the reader:
//   0  the progress record: one it takes in writes out to a text that reads back to the
//      same record, and its race index is none or a race from 0 to 16
//   1  a series' standings: one it takes in writes out to a text that reads back to the
//      same standings, and another race scored on them leaves every entrant in place

#include <string>
#include <string_view>
#include <vector>

#include "core/GameConstants.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/SavedFilesFuzz.h"
#include "ui/career/CareerStageData.h"
#include "ui/career/PlayerCareerStatusData.h"

namespace {

std::uint64_t accepted = 0;

using fuzz::Broken;

void CheckProgress(std::string_view text) {
    const std::optional<PlayerCareerStatusData> read = PlayerCareerStatusData::DeserializeFromJson(text);
    if (!read) return;
    ++accepted;
    const std::optional<int> index = read->RaceIndex();
    if (index && (*index < 0 || *index > 16)) Broken("a race index outside the career");
    const std::string written = read->SerializeToJson();
    const std::optional<PlayerCareerStatusData> again = PlayerCareerStatusData::DeserializeFromJson(written);
    if (!again || !(*again == *read)) Broken("the progress changes on its way through writing and reading");
    (void)read->ToString();
}

void CheckStandings(std::string_view text) {
    const std::optional<CareerStageData> read = CareerStageData::DeserializeFromJson(text);
    if (!read) return;
    ++accepted;
    const std::string written = read->SerializeToJson();
    const std::optional<CareerStageData> again = CareerStageData::DeserializeFromJson(written);
    if (!again || !(*again == *read)) Broken("the standings change on their way through writing and reading");
    (void)read->ToString();
    // The next race of the series, finished in the standings' own order.
    CareerStageData scored = *read;
    std::vector<std::string> order;
    for (const auto& [key, points] : scored.CareerSeriesDriversAndScore) order.push_back(key);
    scored.UpdateResults(order);
    if (scored.CareerSeriesDriversAndScore.size() != read->CareerSeriesDriversAndScore.size())
        Broken("scoring a race on the standings changed the entrants");
    (void)scored.CareerSeriesDriversAndScore.Ranked();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
        CheckProgress(text);
    else
        CheckStandings(text);
    return 0;
}

namespace fuzz {

const char* TargetName() {
    return "career";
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
            "-1",
            "2147483647",
            "2147483648",
            "\"16\"",
            "\"17\"",
            "\"-0\"",
            "\"+1\"",
            "\"SeriesId\"",
            "\"RaceSeriesIndex\"",
            "\"CareerSeriesDriversAndScore\"",
            "\"(Player)\"",
            "\"MidgetCarEasy\"",
            "\"BBModifiedCarInsane\"",
            "\\u0000",
            "\xFF"};
}

std::vector<std::vector<std::uint8_t>> Seeds() {
    QuietLog();
    std::vector<std::vector<std::uint8_t>> seeds;
    PlayerCareerStatusData progress;
    seeds.push_back(WithMode(0, progress.SerializeToJson()));
    progress.SeriesId = GameConstants::CareerSeries::BBModifiedCarInsane;
    progress.RaceSeriesIndex = "16";
    seeds.push_back(WithMode(0, progress.SerializeToJson()));
    for (const auto series : {GameConstants::CareerSeries::MidgetCarEasy, GameConstants::CareerSeries::WingedCarHard}) {
        CareerStageData standings;
        standings.InitSeries(series);
        seeds.push_back(WithMode(1, standings.SerializeToJson()));
        std::vector<std::string> order;
        for (const auto& [key, points] : standings.CareerSeriesDriversAndScore) order.push_back(key);
        standings.UpdateResults(order);
        std::swap(order.front(), order.back());
        standings.UpdateResults(order);
        seeds.push_back(WithMode(1, standings.SerializeToJson()));
    }
    return seeds;
}

}  // namespace fuzz

// Fuzzing of the AI tuning sheet's import as the game takes a downloaded or stored sheet.
//
// An input is [sets][sheet]: the first byte picks how many tuning sets the sheet fills
// (1 to 8, or the game's full 128). The import must name its reason exactly when it ends
// early, fill only finite values, count no more rows than the sheet has, agree with the
// quick look that tells a sheet from another answer, and fill the same sets every time.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "ai/DriversSettings.h"
#include "core/DriverSettingsSheet.h"
#include "core/ImportSpreadSheetDataManager.h"
#include "core/VOQSerializerStrategy.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/SavedFilesFuzz.h"

namespace {

std::uint64_t accepted = 0;

using fuzz::Broken;

bool AllFinite(const DriversSettings& set) {
    bool finite = true;
    boost::mp11::mp_for_each<boost::describe::describe_members<DriversSettings, boost::describe::mod_public>>([&](auto member) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(set.*member.pointer)>, float>)
            finite = finite && std::isfinite(set.*member.pointer);
    });
    return finite;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::QuietLog();
    const std::size_t count = data[0] % 9 == 8 ? static_cast<std::size_t>(ImportSpreadSheetDataManager::SETTINGS_COUNT) : 1 + data[0] % 9;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<DriversSettings> sets(count);
    const DriverSettingsSheet::Result result = DriverSettingsSheet::Fill(text, sets);
    if (result.complete != result.error.empty()) Broken("an import ends early without a reason, or gives one and goes on");
    const std::size_t rows = DriverSettingsSheet::SplitRows(text).size();
    if (result.rows < 0 || result.unknownRows < 0 || result.values < 0 || result.unreadableCells < 0) Broken("a negative count");
    if (static_cast<std::size_t>(result.rows + result.unknownRows) + 1 > std::max<std::size_t>(rows, 1))
        Broken("more rows counted than the sheet has");
    if (static_cast<std::size_t>(result.values) > static_cast<std::size_t>(result.rows) * count) Broken("more values than cells");
    if (result.complete && (result.rows > 0) != DriverSettingsSheet::LooksLikeSheet(text))
        Broken("the quick look and the import disagree on whether this is a sheet");
    if (result.rows > 0) ++accepted;
    for (const DriversSettings& set : sets)
        if (!AllFinite(set)) Broken("a tuning value that is not finite");

    std::vector<DriversSettings> again(count);
    DriverSettingsSheet::Fill(text, again);
    const VOQSerializerStrategy strategy;
    if (strategy.Write(again) != strategy.Write(sets)) Broken("the same sheet fills other values");
    return 0;
}

namespace fuzz {

const char* TargetName() {
    return "driver-sheet";
}

std::uint64_t AcceptedInputs() {
    return accepted;
}

std::vector<std::string> Tokens() {
    return {",",
            "\"",
            "\"\"",
            "\n",
            "\r\n",
            "\r",
            " ",
            "\xEF\xBB\xBF",
            "1.5",
            "-0",
            "+",
            "1e39",
            "nan",
            "inf",
            "0x1p3",
            "1,5",
            "Fastest",
            "fastest",
            "Randomly",
            "subTrackChoosedMode",
            "LookAheadConst",
            "maxDriftAngleMin",
            "overtakeFactorMax"};
}

std::vector<std::vector<std::uint8_t>> Seeds() {
    QuietLog();
    const std::string sheet = ReadScratchFile(std::filesystem::path(VOSTREL_SOURCE_DIR) / "assets" /
                                              std::string(ImportSpreadSheetDataManager::DRIVER_SETTINGS_FALLBACK_RESOURCE));
    if (sheet.empty()) Broken("the shipped tuning sheet is missing");
    std::vector<std::vector<std::uint8_t>> seeds;
    seeds.push_back(WithMode(8, sheet));
    // The same sheet cut to its first few columns and rows, for mutations that reach every part.
    std::string small;
    std::size_t rows = 0;
    for (std::size_t at = 0; at < sheet.size() && rows < 12; ++rows) {
        const std::size_t end = std::min(sheet.find('\n', at), sheet.size());
        const std::string_view line = std::string_view(sheet).substr(at, end - at);
        std::size_t cut = 0;
        for (int cells = 0; cells < 4 && cut != std::string_view::npos; ++cells) cut = line.find(',', cut + 1);
        small += std::string(line.substr(0, cut)) + "\n";
        at = end + 1;
    }
    seeds.push_back(WithMode(2, small));
    seeds.push_back(WithMode(0, "Setting,A\r\n\"LookAheadConst\", \"1.5\"\r\nsubTrackChoosedMode,randomly\r\n"));
    return seeds;
}

}  // namespace fuzz

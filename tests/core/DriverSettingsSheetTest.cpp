/*
 * Checks how the text of a settings spreadsheet becomes 128 sets of driver values. Fill skips the
 * first row, takes the field name from the first cell of each later row and puts the n-th value
 * after it into set n - 1. The sets start at their defaults and are overwritten in place, so a
 * value that still has its default was not imported. Bad numbers read as zero and the import goes
 * on, while an unknown route mode or a value past the last set stops it, with earlier values kept.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CoreTestWorld.h"
#include "core/DriverSettingsSheet.h"
#include "core/ImportSpreadSheetDataManager.h"
#include "platform/storage/AtomicFile.h"

namespace {

using Sets = std::array<DriversSettings, ImportSpreadSheetDataManager::SETTINGS_COUNT>;
using Mode = DriversSettings::SubTrackChooseModes;

/// "name,v,v,v..." with `count` copies of `value` after the name.
std::string Row(const std::string& name, const std::string& value, int count = ImportSpreadSheetDataManager::SETTINGS_COUNT) {
    std::string row = name;
    for (int i = 0; i < count; ++i) row += "," + value;
    return row;
}

class DriverSettingsSheetTest : public ::testing::Test {
protected:
    DriverSettingsSheetTest() {
        // The listener writes into log through this, so it must be gone before the members are
        // destroyed. The destructor body sees to that. The member game is declared before log and
        // outlives it, so nothing logged while its world quits may reach the listener.
        listener_ = platform::Log::AddListener([this](const platform::LogMessage& message) { log.push_back(message.text); });
    }
    ~DriverSettingsSheetTest() override { platform::Log::RemoveListener(listener_); }

    DriverSettingsSheet::Result Fill(const std::string& text) { return DriverSettingsSheet::Fill(text, sets); }

    core_testing::CoreTestWorld game;  // keeps the log quiet
    Sets sets{};
    std::vector<std::string> log;

private:
    platform::Log::ListenerId listener_ = 0;
};

}  // namespace

TEST_F(DriverSettingsSheetTest, EachColumnFillsTheSetOfItsTrackCarClassAndLevel) {
    // Column 27 (AB) is VXM, MidgetCar, Hard: index 2 + 4 x (2 + 4 x 1) = 26.
    std::string row = "CorneringSpeedFactorMin";
    // Column c holds c + 0.5, so each value tells where it came from: sets[26] must get 27.5 from
    // column 27, and the last set, 127, gets 128.5.
    for (int c = 1; c <= ImportSpreadSheetDataManager::SETTINGS_COUNT; ++c) row += "," + std::to_string(c) + ".5";
    const auto result = Fill("header\n" + row + "\nLookAheadConst,7.25\n");
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.rows, 2);
    EXPECT_EQ(ImportSpreadSheetDataManager::IndexOf(GameConstants::Tracks::VXM, GameConstants::CarTypes::MidgetCar,
                                                    GameConstants::AIDifficulty::Hard),
              26);
    EXPECT_FLOAT_EQ(sets[26].CorneringSpeedFactorMin, 27.5f);
    EXPECT_FLOAT_EQ(sets[0].CorneringSpeedFactorMin, 1.5f);
    EXPECT_FLOAT_EQ(sets[127].CorneringSpeedFactorMin, 128.5f);
    // A short row fills only its own columns; every other value keeps its default.
    EXPECT_FLOAT_EQ(sets[0].LookAheadConst, 7.25f);
    EXPECT_FLOAT_EQ(sets[1].LookAheadConst, 10.f);
    EXPECT_FLOAT_EQ(sets[26].CorneringSpeedFactorMax, DriversSettings{}.CorneringSpeedFactorMax);
}

TEST_F(DriverSettingsSheetTest, ColumnLettersFollowTheSpreadsheets) {
    // Letters count without a zero digit, so "Z" is followed by "AA". Column 0 holds the name,
    // which puts set 127 in column 128: 128 = 4 x 26 + 24 gives D and Y. A negative index gives no
    // letters.
    const std::vector<std::pair<int, std::string>> cases = {{0, "A"},   {25, "Z"},   {26, "AA"},  {27, "AB"},   {51, "AZ"},
                                                            {52, "BA"}, {128, "DY"}, {701, "ZZ"}, {702, "AAA"}, {-1, ""}};
    for (const auto& [index, letters] : cases) EXPECT_EQ(ImportSpreadSheetDataManager::GetColumnName(index), letters) << index;
}

TEST_F(DriverSettingsSheetTest, OnlyNumbersWithAPointCountWhateverTheLanguage) {
    // A cell must be a number from end to end, apart from blanks around it. 1e39 is well formed
    // but above the largest float, about 3.4e38, so it is refused like nan and inf.
    const std::vector<std::pair<std::string, std::optional<float>>> cases = {
        {"1.25", 1.25f},        {" -3.5\r", -3.5f},    {"+2", 2.f},
        {"1e-2", 0.01f},        {".5", 0.5f},          {"7", 7.f},
        {"1,5", std::nullopt},  {"", std::nullopt},    {"fast", std::nullopt},
        {"1.5x", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"1e39", std::nullopt}, {"+-1", std::nullopt}, {"0x10", std::nullopt}};
    for (const auto& [cell, expected] : cases) EXPECT_EQ(DriverSettingsSheet::ParseFloat(cell), expected) << "'" << cell << "'";
}

TEST_F(DriverSettingsSheetTest, CellsThatAreNoNumberReadAsZeroAndAreLoggedOncePerRow) {
    const auto result = Fill("h\r\nhumanErrorMax,0.3,lots,,1.5\r\nfrontCollDistMin, 60 ,70\r\n");
    EXPECT_TRUE(result.complete);
    // The word and the empty cell both count. The word belongs to sets[1] but stands in column C,
    // because column A holds the field name.
    EXPECT_EQ(result.unreadableCells, 2);
    EXPECT_FLOAT_EQ(sets[0].humanErrorMax, 0.3f);
    EXPECT_FLOAT_EQ(sets[1].humanErrorMax, 0.f);
    EXPECT_FLOAT_EQ(sets[2].humanErrorMax, 0.f);
    EXPECT_FLOAT_EQ(sets[3].humanErrorMax, 1.5f);
    // The carriage return of each row is a blank, not part of the last value.
    EXPECT_FLOAT_EQ(sets[1].frontCollDistMin, 70.f);
    int warnings = 0;
    for (const auto& entry : log)
        if (entry.find("humanErrorMax") != std::string::npos && entry.find("column C") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(DriverSettingsSheetTest, QuotedCellsKeepTheirCommasAndLineBreaks) {
    // Several rules meet in this text: the byte order mark is dropped, a doubled quote becomes
    // one, a line break inside quotes stays, and a blank before an opening quote is ignored. A row
    // may end with both line-end characters, with a lone carriage return or with the text itself.
    const auto rows = DriverSettingsSheet::SplitRows("\xEF\xBB\xBF\"a,b\",\"say \"\"hi\"\"\"\r\n \"two\nlines\",x\rlast");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (DriverSettingsSheet::Row{"a,b", "say \"hi\""}));
    EXPECT_EQ(rows[1], (DriverSettingsSheet::Row{"two\nlines", "x"}));
    EXPECT_EQ(rows[2], (DriverSettingsSheet::Row{"last"}));

    // A quoted value is read like any other; "1,5" stays one cell and is no number.
    Fill("h\n\"sideMarginMin\",\"0.4\",\"1,5\",0.6\n");
    EXPECT_FLOAT_EQ(sets[0].sideMarginMin, 0.4f);
    EXPECT_FLOAT_EQ(sets[1].sideMarginMin, 0.f);
    EXPECT_FLOAT_EQ(sets[2].sideMarginMin, 0.6f);
}

TEST_F(DriverSettingsSheetTest, RouteModesReadInAnyCaseAndAStrangerEndsTheImport) {
    auto result = Fill("h\nsubTrackChoosedMode,fastest, SHORTEST ,,randomly\n");
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(sets[0].subTrackChoosedMode, Mode::Fastest);
    EXPECT_EQ(sets[1].subTrackChoosedMode, Mode::Shortest);
    EXPECT_EQ(sets[2].subTrackChoosedMode, Mode::Fastest);  // blank: the mode stays
    EXPECT_EQ(sets[3].subTrackChoosedMode, Mode::Randomly);

    // Fill writes over what is there, so the modes of the first import have to be cleared before
    // the second one is judged.
    sets = Sets{};
    // A number is no name: a mode that no value has must not slip in.
    result = Fill("h\nsubTrackChoosedMode,All,9,Shortest\nLookAheadConst,3\n");
    EXPECT_FALSE(result.complete);
    EXPECT_NE(result.error.find("column C"), std::string::npos) << result.error;
    // The cell before the bad one was already stored, and stopping does not undo it.
    EXPECT_EQ(sets[0].subTrackChoosedMode, Mode::All);
    EXPECT_EQ(sets[2].subTrackChoosedMode, Mode::Fastest);
    EXPECT_FLOAT_EQ(sets[0].LookAheadConst, 10.f);  // later rows are not read
}

TEST_F(DriverSettingsSheetTest, AValueBeyondTheLastSetEndsTheImportButEmptyTrailingColumnsDoNot) {
    auto result = Fill("h\n" + Row("overtakeFactorMin", "2") + ",,, \nshifFactorMin,0.4\n");
    EXPECT_TRUE(result.complete);
    EXPECT_FLOAT_EQ(sets[127].overtakeFactorMin, 2.f);
    EXPECT_FLOAT_EQ(sets[0].shifFactorMin, 0.4f);

    sets = Sets{};
    // With 129 values the last one stands in column DZ, one past DY, the column of set 127. The
    // 128 before it are kept, but the next row is not read.
    result = Fill("h\n" + Row("overtakeFactorMin", "2", 129) + "\nshifFactorMin,0.4\n");
    EXPECT_FALSE(result.complete);
    EXPECT_NE(result.error.find("column DZ"), std::string::npos) << result.error;
    EXPECT_FLOAT_EQ(sets[127].overtakeFactorMin, 2.f);
    EXPECT_FLOAT_EQ(sets[0].shifFactorMin, DriversSettings{}.shifFactorMin);
}

TEST_F(DriverSettingsSheetTest, HeaderOnlyUnknownRowsAndGarbageLeaveTheDefaults) {
    // The unclosed quote swallows the rest of its text, the LookAheadConst row included.
    // "Lookaheadconst" is unknown because names match with their case. The last text has a zero
    // byte after the field name and needs its length of 19 given, or the string would end at that
    // byte.
    for (const std::string& text : std::vector<std::string>{
             "", "only a header", "h\n\n\nnoSuchField,1,2\nLookaheadconst,4\n", "<html><body>Sign in</body></html>",
             std::string(100'000, ','), std::string("h\n\"never closed,1,2\nLookAheadConst,3"), std::string("h\nLookAheadConst\0,5", 19)}) {
        sets = Sets{};
        Fill(text);
        EXPECT_EQ(sets, Sets{}) << text.substr(0, 40);
        EXPECT_FALSE(DriverSettingsSheet::LooksLikeSheet(text)) << text.substr(0, 40);
    }
    EXPECT_TRUE(DriverSettingsSheet::LooksLikeSheet("h\nLookAheadConst,4"));
    // The header row is never read, even when it names a field.
    EXPECT_FALSE(DriverSettingsSheet::LooksLikeSheet("LookAheadConst,4"));
}

TEST_F(DriverSettingsSheetTest, TheShippedCopyFillsEveryValueOfEverySet) {
    std::string text;
    std::string error;
    const auto path =
        ImportSpreadSheetDataManager::DefaultResourceFolder() / ImportSpreadSheetDataManager::DRIVER_SETTINGS_FALLBACK_RESOURCE;
    ASSERT_TRUE(platform::ReadFile(path, text, error)) << error;
    const auto rows = DriverSettingsSheet::SplitRows(text);
    std::size_t named = 0;
    // Starts at 1 to leave out the header. A full row has 129 cells: the name and one value for
    // each of the 128 sets.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        EXPECT_TRUE(DriverSettingsSheet::IsField(rows[r].front())) << rows[r].front();
        EXPECT_EQ(rows[r].size(), 129u) << rows[r].front();
        ++named;
    }
    EXPECT_EQ(named, 72u);  // 35 ranges and two single values

    const auto result = Fill(text);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.unreadableCells, 0);
    EXPECT_EQ(result.values, 72 * 128);
    for (const DriversSettings& set : sets) {
        EXPECT_LE(set.CorneringSpeedFactorMin, set.CorneringSpeedFactorMax);
        EXPECT_LE(set.humanErrorMin, set.humanErrorMax);
    }
    // Harder levels corner faster and err less.
    const auto& easy = sets[0];
    // The level counts fastest in the index, so sets 0 and 3 share track and car class and differ
    // only in level. Their cornering ranges must not even touch: the highest easy factor stays
    // below the lowest insane one.
    const auto& insane = sets[3];
    EXPECT_LT(easy.CorneringSpeedFactorMax, insane.CorneringSpeedFactorMin);
    EXPECT_GT(easy.humanErrorMax, insane.humanErrorMax);
}

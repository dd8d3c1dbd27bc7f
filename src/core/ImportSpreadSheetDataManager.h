#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "ai/DriversSettings.h"
#include "core/GameConstants.h"
#include "core/VOQSingleton.h"
#include "platform/routines/Routine.h"

struct GameConfiguration;

namespace platform {
class HttpClient;
struct HttpResponse;
}  // namespace platform

/// The AI's tuning: 128 sets, one per track, car class and AI level, read from the AI
/// settings sheet (`DriverSettingsSheet`).
///
/// At creation the sets take their defaults, then the import starts on the world's
/// scheduler: it downloads the sheet from the configured address, keeps it as
/// "DriverSettingsLatest.csv" in the data folder (replaced safely) and notes the time under
/// "SHEET_DATA_LAST_CACHED". When the download fails, or no address is configured (then
/// nothing is contacted), it reads the kept copy, or without one the copy shipped with the
/// game. An answer that holds no tuning row counts as a failed download and replaces
/// nothing. The sets answer with their defaults, or what has been read so far, until the
/// import ends. There is no refresh while the game runs. Registers on first `Instance()`
/// lookup. Main thread only.
class ImportSpreadSheetDataManager : public VOQSingleton<ImportSpreadSheetDataManager> {
public:
    static constexpr int SETTINGS_COUNT = 128;  ///< AI levels x car classes x tracks
    static constexpr std::string_view DRIVER_SETTINGS_FALLBACK_FILE = "DriverSettings_Fallback";
    /// Where the shipped copy lies below the resource folder.
    static constexpr std::string_view DRIVER_SETTINGS_FALLBACK_RESOURCE = "tuning/DriverSettings_Fallback.csv";
    static constexpr std::string_view DRIVER_SETTINGS_LATEST_DATA_PATH_FORMAT = "{0}/DriverSettingsLatest.csv";
    static constexpr std::string_view DRIVER_SETTINGS_LATEST_FILE_NAME = "DriverSettingsLatest.csv";
    static constexpr std::string_view DRIVER_SETTINGS_TEMPLATE_PATH_FORMAT = "{0}/DriverSettingsTemplate.csv";
    static constexpr std::string_view DRIVER_SETTINGS_SHEET_DATA_LAST_CACHED_KEY = "SHEET_DATA_LAST_CACHED";
    static constexpr std::string_view DATE_TIME_FORMAT = "dd/MM/yy hh:mm:ss";
    static constexpr double POLL_INTERVAL = 0.1;  ///< s of game time between looks at the download
    /// Largest sheet taken, in bytes, downloaded or read from a file.
    static constexpr std::size_t MOST_SHEET_BYTES = 4u * 1024u * 1024u;

    /// Finds the shipped copy below the game's assets.
    ImportSpreadSheetDataManager();
    /// Finds the shipped copy below `resourceFolder`.
    explicit ImportSpreadSheetDataManager(std::filesystem::path resourceFolder);
    ~ImportSpreadSheetDataManager() override;

    /// The set of a track, car class and AI level. A caller that wants to change it takes a
    /// copy: the set serves every later race of that kind. An index outside the table
    /// (a number that names no value) is logged and answered with a default set.
    const DriversSettings& GetDriverSettings(GameConstants::Tracks track, GameConstants::CarTypes carType,
                                             GameConstants::AIDifficulty aiLevel);
    /// Spreadsheet letters of a column index: 0 is A, 26 is AA, 128 is DY.
    static std::string GetColumnName(int index);
    /// level + 4 x (car class + 4 x track).
    static int IndexOf(GameConstants::Tracks track, GameConstants::CarTypes carType, GameConstants::AIDifficulty aiLevel);

    /// The sheet's address from the configuration: its host with "format=csv", "id" (the
    /// document) and "gid" (the tab); empty when any of the three is missing, or the host
    /// is neither https nor a service on this machine.
    static std::string SpreadsheetDataLink(const GameConfiguration& configuration);

    /// The folder the shipped copy is found below.
    const std::filesystem::path& ResourceFolder() const { return resourceFolder_; }
    /// The game's own assets folder.
    static std::filesystem::path DefaultResourceFolder();

    bool IsImporting() const { return import_.IsRunning(); }
    /// The sheet text in use; empty until the import has it.
    const std::string& SheetText() const { return _cachedDriverSettingsDataFromSpreadsheet; }
    /// The client the download goes through (tests wait on it for news).
    platform::HttpClient& Http() { return *http_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    platform::Routine Import();
    /// Takes a finished download; false when it cannot serve.
    bool AcceptDownload(const platform::HttpResponse& response);
    /// The kept download, else the shipped copy.
    void LoadStoredSheet();
    std::filesystem::path LatestFilePath() const;

    std::array<DriversSettings, SETTINGS_COUNT> _cachedDriverSettings{};
    std::string _cachedDriverSettingsDataFromSpreadsheet;
    bool _needNewDriverSettingsData = true;
    platform::RoutineHandle import_;
    std::unique_ptr<platform::HttpClient> http_;
    std::filesystem::path resourceFolder_;
};

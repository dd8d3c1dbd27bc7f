/*
 * Fetches the AI tuning sheet as CSV and turns it into one settings set per track, car class and
 * AI level. OnCreate fills the sets with defaults and starts the Import routine, which tries a
 * download, then the copy kept in the data folder, then the shipped one. Whichever text wins lands
 * in one member string, and DriverSettingsSheet::Fill writes it into the array that
 * GetDriverSettings reads. Callers can therefore ask at any time after OnCreate, but see the
 * defaults until the import has finished.
 */
#include "core/ImportSpreadSheetDataManager.h"

#include <optional>
#include <system_error>

#include "core/DriverSettingsSheet.h"
#include "core/GameConfiguration.h"
#include "core/PersistentData.h"
#include "core/log/VOQDebug.h"
#include "core/util/TimingHelpers.h"
#include "platform/base/DateTime.h"
#include "platform/base/Format.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"
#include "platform/services/Http.h"
#include "platform/storage/AssetFolder.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/KeyValueStore.h"

using VOQ::Log::VOQDebug;

namespace {

// Letters, digits and "-", "_", ".", "~" pass through and every other byte becomes "%" with two
// hex digits. It works on bytes, so "a b" gives "a%20b" and a two-byte UTF-8 letter gives two
// escapes.
std::string PercentEncoded(std::string_view text) {
    constexpr std::string_view HEX = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be signed; without the cast a byte from 0x80 up could turn negative and
        // index outside HEX.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += HEX[byte >> 4];
            out += HEX[byte & 0x0F];
        }
    }
    return out;
}

/// The sheet's file name as the server gives it: between the first "=" of the header
/// and the first ".csv" after it.
std::optional<std::string> SheetFileName(const platform::HttpResponse& response) {
    const auto disposition = response.Header("CONTENT-DISPOSITION");
    if (!disposition) return std::nullopt;
    const std::size_t equals = disposition->find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::size_t extension = disposition->find(".csv", equals + 1);
    if (extension == std::string_view::npos) return std::nullopt;
    // For "filename=ab.csv" the "=" is at 8 and ".csv" at 11, so 11 - 8 - 1 = 2 characters remain:
    // "ab".
    return std::string(disposition->substr(equals + 1, extension - equals - 1));
}

bool ReadSheetFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    std::error_code failure;
    // The error_code overload reports a missing file as a failure instead of throwing.
    const auto size = std::filesystem::file_size(path, failure);
    if (failure) {
        error = failure.message();
        return false;
    }
    // The same limit is given to the HTTP client, so a stored sheet may be no larger than a
    // downloaded one.
    if (size > ImportSpreadSheetDataManager::MOST_SHEET_BYTES) {
        error = "the file is too large";
        return false;
    }
    return platform::ReadFile(path, text, error);
}

}  // namespace

ImportSpreadSheetDataManager::ImportSpreadSheetDataManager() : ImportSpreadSheetDataManager(DefaultResourceFolder()) {}

ImportSpreadSheetDataManager::ImportSpreadSheetDataManager(std::filesystem::path resourceFolder)
    : http_(std::make_unique<platform::HttpClient>(platform::HttpSettings{10.f, 30.f, MOST_SHEET_BYTES})),
      resourceFolder_(std::move(resourceFolder)) {}

std::filesystem::path ImportSpreadSheetDataManager::DefaultResourceFolder() {
    return platform::Assets().data;
}

ImportSpreadSheetDataManager::~ImportSpreadSheetDataManager() = default;

void ImportSpreadSheetDataManager::OnCreate() {
    // The defaults come first: without an address the import can end inside Run below.
    _cachedDriverSettings.fill(DriversSettings{});
    import_ = GetWorld().GetScheduler().Run(*this, Import());
}

// The import uses this object's members across its waits, so it must be stopped before they go.
void ImportSpreadSheetDataManager::OnDestroy() {
    TimingHelpers::CleanlyKillCoroutine(GetWorld().GetScheduler(), import_);
}

// The level varies fastest, then the car class, then the track. With 4 levels and 4 car classes,
// level 1, class 2 and track 3 give 1 + 4 * (2 + 4 * 3) = 57. Reordering any of the enums moves
// the sets.
int ImportSpreadSheetDataManager::IndexOf(GameConstants::Tracks track, GameConstants::CarTypes carType,
                                          GameConstants::AIDifficulty aiLevel) {
    return static_cast<int>(aiLevel) +
           GameConstants::AIDIFFICULTY_LENGTH * (static_cast<int>(carType) + GameConstants::CARTYPES_LENGTH * static_cast<int>(track));
}

const DriversSettings& ImportSpreadSheetDataManager::GetDriverSettings(GameConstants::Tracks track, GameConstants::CarTypes carType,
                                                                       GameConstants::AIDifficulty aiLevel) {
    const int level = static_cast<int>(aiLevel);
    const int car = static_cast<int>(carType);
    const int place = static_cast<int>(track);
    // Each part is checked by itself, because a bad one can still give a valid index: with 4
    // levels, level 4 of class 0 would land on level 0 of class 1.
    if (level < 0 || level >= GameConstants::AIDIFFICULTY_LENGTH || car < 0 || car >= GameConstants::CARTYPES_LENGTH || place < 0 ||
        place >= GameConstants::TRACKS_LENGTH) {
        static const DriversSettings DEFAULTS{};
        VOQDebug::LogErrorFormat("AI settings: no set for track {0}, car class {1}, level {2}; using the defaults", place, car, level);
        return DEFAULTS;
    }
    const int index = IndexOf(track, carType, aiLevel);
    const DriversSettings& settings = _cachedDriverSettings[static_cast<std::size_t>(index)];
    VOQDebug::LogFormat(
        "<color=#FF00FFFF>Loading AI Settings at index {0}. Column ID: {1}. </color>\n collisionSideFactorMin: {2}  \n "
        "CorneringSpeedFactorMin: {3} \n driftingThrotleFactorMin: {4} \n LOOKAHEAD_FACTORMin: {5} ",
        index, GetColumnName(index + 1), settings.collisionSideFactorMin, settings.CorneringSpeedFactorMin,
        settings.driftingThrotleFactorMin, settings.LOOKAHEAD_FACTORMin);
    return settings;
}

std::string ImportSpreadSheetDataManager::GetColumnName(int index) {
    return DriverSettingsSheet::ColumnName(index);
}

// An empty result means no download: a part is missing or the host fails the secure address check.
// Document and tab are encoded, the host is used as written.
std::string ImportSpreadSheetDataManager::SpreadsheetDataLink(const GameConfiguration& configuration) {
    if (configuration.aiSheetHost.empty() || configuration.aiSheetDocument.empty() || configuration.aiSheetTab.empty()) return {};
    if (!GameConfiguration::IsSecureAddress(configuration.aiSheetHost)) return {};
    // A host that already carries a query, such as one ending in "?a=1", is continued with "&"; a
    // second "?" would not start new parameters.
    const char joint = configuration.aiSheetHost.find('?') == std::string::npos ? '?' : '&';
    return platform::Format("{0}{1}format=csv&id={2}&gid={3}", configuration.aiSheetHost, joint,
                            PercentEncoded(configuration.aiSheetDocument), PercentEncoded(configuration.aiSheetTab));
}

// The reason for a failure is dropped here; callers treat an empty path as no kept copy.
std::filesystem::path ImportSpreadSheetDataManager::LatestFilePath() const {
    const PersistentData* data = GetWorld().FindService<PersistentData>();
    std::string error;
    return data ? data->PathOf(DRIVER_SETTINGS_LATEST_FILE_NAME, error) : std::filesystem::path();
}

platform::Routine ImportSpreadSheetDataManager::Import() {
    if (_needNewDriverSettingsData) {
        const PersistentData* data = GetWorld().FindService<PersistentData>();
        const std::string address = data ? SpreadsheetDataLink(data->Configuration()) : std::string();
        if (address.empty()) {
            VOQDebug::LogWarning("AI sheet: no usable address configured; nothing is downloaded");
            LoadStoredSheet();
        } else {
            // The reply outlives this routine if the manager goes first.
            auto reply = std::make_shared<std::optional<platform::HttpResponse>>();
            platform::HttpRequest request;
            request.url = address;
            request.onDone = [reply](const platform::HttpResponse& response) { *reply = response; };
            http_->Send(std::move(request));
            // The test comes before the wait, so a reply set during Send continues at once. The
            // loop has no limit of its own and relies on onDone being called for failures too.
            while (!reply->has_value()) {
                co_await platform::Seconds(POLL_INTERVAL);
                http_->Poll();
            }
            if (!AcceptDownload(**reply)) LoadStoredSheet();
        }
    }
    // Every path through the routine ends here, whether the text was downloaded, loaded or
    // neither.
    const DriverSettingsSheet::Result result = DriverSettingsSheet::Fill(_cachedDriverSettingsDataFromSpreadsheet, _cachedDriverSettings);
    VOQDebug::LogFormat("AI sheet: {0} tuning rows read, {1} values{2}", result.rows, result.values,
                        result.complete ? std::string() : " before the import ended early");
}

// True means the downloaded text is now in use, even if it could not be saved; false leaves the
// member text untouched and sends Import to the stored copies.
bool ImportSpreadSheetDataManager::AcceptDownload(const platform::HttpResponse& response) {
    if (!response.Ok()) {
        VOQDebug::LogWarningFormat("AI sheet: download failed - {0}",
                                   response.error.empty() ? platform::Format("HTTP {0}", response.status) : response.error);
        return false;
    }
    // A reply with a success status can still be something else, such as an HTML page, so it is
    // tested before it can replace the kept copy.
    if (!DriverSettingsSheet::LooksLikeSheet(response.body)) {
        VOQDebug::LogWarning("AI sheet: the download holds no tuning row; the kept copy stays");
        return false;
    }
    PersistentData* data = GetWorld().FindService<PersistentData>();
    if (platform::KeyValueStore* values = data ? data->KeyValues() : nullptr) {
        values->SetString(DRIVER_SETTINGS_SHEET_DATA_LAST_CACHED_KEY,
                          platform::Format(std::string("{0:") + std::string(DATE_TIME_FORMAT) + "}", platform::DateTime::UtcNow()));
        values->Save();
    }
    _cachedDriverSettingsDataFromSpreadsheet = response.body;
    if (const std::optional<std::string> name = SheetFileName(response))
        VOQDebug::LogFormat("<color=#FF00FFFF>Loading AI Data from {0}</color>", *name);
    std::string error;
    const std::filesystem::path path = LatestFilePath();
    // A failed save still returns true: false would make Import replace the fresh text with an
    // older copy.
    if (path.empty() || !platform::WriteFileAtomically(path, _cachedDriverSettingsDataFromSpreadsheet, error)) {
        VOQDebug::LogErrorFormat("AI sheet: could not keep the download - {0}", path.empty() ? std::string("no data folder") : error);
        return true;
    }
    VOQDebug::Log("Save to file complete");
    // Cleared only after a successful save, so after a failed one a later Import would download
    // again.
    _needNewDriverSettingsData = false;
    return true;
}

void ImportSpreadSheetDataManager::LoadStoredSheet() {
    std::string error;
    const std::filesystem::path latest = LatestFilePath();
    if (!latest.empty() && platform::FileExists(latest)) {
        std::error_code ignored;
        // A failure here is ignored, as the read that follows shows whether the file is usable.
        std::filesystem::permissions(latest, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
        std::string text;
        if (ReadSheetFile(latest, text, error) && DriverSettingsSheet::LooksLikeSheet(text)) {
            _cachedDriverSettingsDataFromSpreadsheet = std::move(text);
            VOQDebug::Log("Load from file complete");
            VOQDebug::Log("Using Cached Data");
            return;
        }
        VOQDebug::LogWarningFormat("AI sheet: the kept copy {0} is unusable - {1}", latest.string(),
                                   error.empty() ? std::string("it holds no tuning row") : error);
    }
    const std::filesystem::path shipped = resourceFolder_ / DRIVER_SETTINGS_FALLBACK_RESOURCE;
    // Clears the reason left by the kept copy, so it cannot be reported for the shipped one.
    error.clear();
    std::string text;
    if (!ReadSheetFile(shipped, text, error)) {
        VOQDebug::LogErrorFormat("AI sheet: the shipped copy {0} is unreadable - {1}; the AI keeps its default tuning", shipped.string(),
                                 error);
        return;
    }
    _cachedDriverSettingsDataFromSpreadsheet = std::move(text);
    VOQDebug::Log("Using Cached Data");
}

/*
 * Runs the sheet importer against a small HTTP server on the loopback address and reads back which
 * source filled its driver settings. Three sheets with different LookAheadConst values tell the
 * sources apart: 4.5 for the download, 3.25 for the copy kept from an earlier run and 2.75 for the
 * copy shipped with the game. A test that needs an address or a kept copy sets it before Start,
 * because the import begins when the component is created. WaitForImport then turns frames until
 * the import has ended.
 */
#include <httplib.h>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/CoreTestWorld.h"
#include "core/GameConfiguration.h"
#include "core/ImportSpreadSheetDataManager.h"
#include "core/PersistentData.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Http.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TemporaryFolder.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using Tracks = GameConstants::Tracks;
using CarTypes = GameConstants::CarTypes;
using AIDifficulty = GameConstants::AIDifficulty;

namespace {

// Tells a file that was replaced from one that was left alone or rewritten in place, even when the
// bytes are equal. Gives 0 when the file cannot be examined.
ino_t Inode(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

constexpr const char* DOWNLOADED = "Setting,B,C\nLookAheadConst,4.5,5.5\nsubTrackChoosedMode,shortest\n";
constexpr const char* KEPT = "Setting,B\nLookAheadConst,3.25\n";
constexpr const char* SHIPPED = "Setting,B\nLookAheadConst,2.75\n";

/// The sheet's host on 127.0.0.1: answers "/export" with `reply`, held back while `hold` is set.
class SheetHost {
public:
    struct Reply {
        int status = 200;
        std::string body = DOWNLOADED;
        std::string disposition = "attachment; filename=\"Tuning - Latest.csv\"";
    };

    explicit SheetHost(Reply reply, bool hold = false) : reply_(std::move(reply)), held_(hold) {
        server_.Get("/export", [this](const httplib::Request& request, httplib::Response& response) {
            // The query is recorded before the wait, and waiting gives the mutex up, so Release
            // and Queries can still lock it while an answer is held back.
            std::unique_lock lock(mutex_);
            queries_.push_back(request.params);
            // The 20 s limit lets a handler go on even if a test never releases it.
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return !held_; });
            response.status = reply_.status;
            if (!reply_.disposition.empty()) response.set_header("Content-Disposition", reply_.disposition);
            // Closing each connection, with the short keep-alive below, leaves no idle connection
            // for the server to wait on when it stops.
            response.set_header("Connection", "close");
            response.set_content(reply_.body, "text/csv");
        });
        server_.set_keep_alive_timeout(1);
        // Binding comes before the thread starts, so the port is fixed and Address is valid as
        // soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // The order matters: a held handler must be let go first, and the server must be running
    // before it is stopped, since stopping one that has not begun to listen has no effect and the
    // join would then wait forever. The wait for it to run is limited to 10,000 yields.
    ~SheetHost() {
        Release();
        for (int i = 0; i < 10'000 && !server_.is_running(); ++i) std::this_thread::yield();
        server_.stop();
        thread_.join();
    }

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/export"; }
    void Release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        released_.notify_all();
    }
    std::vector<httplib::Params> Queries() {
        std::lock_guard lock(mutex_);
        return queries_;
    }

private:
    httplib::Server server_;
    Reply reply_;
    bool held_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<httplib::Params> queries_;
};

class ImportSpreadSheetDataManagerTest : public ::testing::Test {
protected:
    ImportSpreadSheetDataManagerTest() {
        listener_ = platform::Log::AddListener([this](const platform::LogMessage& message) { log.push_back(message.text); });
        std::filesystem::create_directories(resources.Path() / "tuning");
        std::string error;
        EXPECT_TRUE(platform::WriteFileAtomically(resources.Path() / "tuning" / "DriverSettings_Fallback.csv", SHIPPED, error)) << error;
    }
    // The listener writes to `log` through `this`, so it is removed before the members go, `log`
    // among them.
    ~ImportSpreadSheetDataManagerTest() override { platform::Log::RemoveListener(listener_); }

    // The default document name holds a space and a slash, so it reaches the server unchanged only
    // if the importer encodes its query.
    void Configure(const std::string& host, const std::string& document = "doc 1/x", const std::string& tab = "42") {
        GameConfiguration configuration;
        configuration.aiSheetHost = host;
        configuration.aiSheetDocument = document;
        configuration.aiSheetTab = tab;
        game.world.GetService<PersistentData>().SetConfiguration(configuration);
    }
    ImportSpreadSheetDataManager& Start() {
        manager = &game.world.CreateObject("Sheet").AddComponent<ImportSpreadSheetDataManager>(resources.Path());
        return *manager;
    }
    // Lets the HTTP client make progress before each frame. After 400 turns it gives up and the
    // assertion fails, so a stuck import cannot hang the test run.
    void WaitForImport() {
        for (int frame = 0; frame < 400 && manager->IsImporting(); ++frame) {
            manager->Http().Wait(0.02f);
            game.StepFrame();
        }
        ASSERT_FALSE(manager->IsImporting());
    }
    std::filesystem::path KeptPath() const { return game.folder.Path() / "DriverSettingsLatest.csv"; }
    void Keep(const std::string& text) {
        std::string error;
        ASSERT_TRUE(platform::WriteFileAtomically(KeptPath(), text, error)) << error;
    }
    // A failed read is not reported; the text then simply fails to match what the test expects.
    std::string Kept() const {
        std::string text;
        std::string error;
        platform::ReadFile(KeptPath(), text, error);
        return text;
    }
    float LookAhead(AIDifficulty level = AIDifficulty::Easy) {
        return manager->GetDriverSettings(Tracks::CushinPushin, CarTypes::WingedCar, level).LookAheadConst;
    }
    std::string LastCached() {
        return game.world.GetService<PersistentData>().KeyValues()->GetString(
            ImportSpreadSheetDataManager::DRIVER_SETTINGS_SHEET_DATA_LAST_CACHED_KEY);
    }

    core_testing::CoreTestWorld game;
    platform::testing::TemporaryFolder resources;
    ImportSpreadSheetDataManager* manager = nullptr;
    std::vector<std::string> log;

private:
    platform::Log::ListenerId listener_ = 0;
};

}  // namespace

TEST_F(ImportSpreadSheetDataManagerTest, DownloadsTheSheetKeepsItAndFillsTheSets) {
    SheetHost host({});
    Configure(host.Address());
    Start();
    WaitForImport();

    const auto queries = host.Queries();
    ASSERT_EQ(queries.size(), 1u);
    const auto value = [&](const std::string& key) {
        const auto found = queries[0].find(key);
        return found == queries[0].end() ? std::string("<none>") : found->second;
    };
    EXPECT_EQ(value("format"), "csv");
    EXPECT_EQ(value("id"), "doc 1/x");
    EXPECT_EQ(value("gid"), "42");

    EXPECT_FLOAT_EQ(LookAhead(AIDifficulty::Easy), 4.5f);
    EXPECT_FLOAT_EQ(LookAhead(AIDifficulty::Medium), 5.5f);
    EXPECT_EQ(manager->GetDriverSettings(Tracks::CushinPushin, CarTypes::WingedCar, AIDifficulty::Easy).subTrackChoosedMode,
              DriversSettings::SubTrackChooseModes::Shortest);
    EXPECT_EQ(Kept(), DOWNLOADED);
    // Only the shape of the time stamp is checked, as its value depends on the clock.
    EXPECT_TRUE(std::regex_match(LastCached(), std::regex(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)"))) << LastCached();
    // The name in the log is the file name from the Content-Disposition header of the reply.
    EXPECT_THAT(log, Contains(HasSubstr("Loading AI Data from \"Tuning - Latest")));
    EXPECT_THAT(log, Contains(HasSubstr("Save to file complete")));
}

TEST_F(ImportSpreadSheetDataManagerTest, DefaultsServeWhileTheDownloadRunsAndItReplacesAReadOnlyKeptCopy) {
    // A kept copy already holds 4.5, yet the defaults are expected below until the download ends:
    // the kept copy is a fallback and not a first answer.
    Keep(DOWNLOADED);
    std::filesystem::permissions(KeptPath(), std::filesystem::perms::owner_read);
    SheetHost host({}, /*hold=*/true);
    Configure(host.Address());
    Start();
    for (int frame = 0; frame < 5; ++frame) game.StepFrame();
    ASSERT_TRUE(manager->IsImporting());
    EXPECT_FLOAT_EQ(LookAhead(), DriversSettings{}.LookAheadConst);
    EXPECT_EQ(manager->GetDriverSettings(Tracks::SlideJobCity, CarTypes::BBModifiedCar, AIDifficulty::Insane), DriversSettings{});

    // Taken while the server still holds its reply, so the importer cannot have written the file
    // yet.
    const auto before = Inode(KeptPath());
    host.Release();
    WaitForImport();
    EXPECT_FLOAT_EQ(LookAhead(), 4.5f);
    EXPECT_EQ(Kept(), DOWNLOADED);
    // Written anew through a fresh file, though nothing changed.
    EXPECT_NE(Inode(KeptPath()), before);
    EXPECT_THAT(log, Contains(HasSubstr("Save to file complete")));
}

TEST_F(ImportSpreadSheetDataManagerTest, AFailedDownloadUsesTheKeptCopyAndKeepsIt) {
    struct Case {
        const char* what;
        SheetHost::Reply reply;
    };
    // The 404 carries a perfectly good sheet, so the status alone must rule it out. The sign-in
    // page and the empty answer come with status 200, so there the body must be what rules them
    // out.
    const std::vector<Case> cases = {
        {"server error", {500, "oops", ""}},
        {"not found", {404, DOWNLOADED, ""}},
        {"a sign-in page", {200, "<html><body>Sign in</body></html>", ""}},
        {"an empty answer", {200, "", ""}},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.what);
        Keep(KEPT);
        SheetHost host(failure.reply);
        Configure(host.Address());
        Start();
        WaitForImport();
        EXPECT_FLOAT_EQ(LookAhead(), 3.25f);
        EXPECT_EQ(Kept(), KEPT);
        EXPECT_THAT(log, Contains(HasSubstr("Load from file complete")));
        EXPECT_THAT(log, Contains(HasSubstr("Using Cached Data")));
        // The time stamp is stored for a finished download only; falling back to the kept copy
        // leaves it unset.
        EXPECT_EQ(LastCached(), "");
        game.world.Destroy(manager->Owner());
        game.StepFrame();
    }
}

TEST_F(ImportSpreadSheetDataManagerTest, WithNothingKeptAFailedDownloadUsesTheShippedCopyAndWritesNothing) {
    Configure("http://127.0.0.1:1/export");  // nothing listens there
    // A kept file that is not a sheet is passed over for the shipped one, and it is left as it was
    // instead of being overwritten with the shipped text.
    Keep("Setting\nnot a sheet at all\n");
    Start();
    WaitForImport();
    EXPECT_FLOAT_EQ(LookAhead(), 2.75f);
    EXPECT_EQ(Kept(), "Setting\nnot a sheet at all\n");

    // Second round with no kept file at all: the shipped copy is used again but is not copied into
    // the kept place.
    std::filesystem::remove(KeptPath());
    game.world.Destroy(manager->Owner());
    game.StepFrame();
    Start();
    WaitForImport();
    EXPECT_FLOAT_EQ(LookAhead(), 2.75f);
    EXPECT_FALSE(std::filesystem::exists(KeptPath()));
}

TEST_F(ImportSpreadSheetDataManagerTest, WithoutAUsableAddressNothingIsContactedAndTheSetsAreFilledAtCreation) {
    SheetHost host({});
    // In turn: nothing set, no document, no tab, and a complete address that uses plain HTTP to a
    // host other than this machine. The middle two name the running server, so the empty query
    // list at the end shows that a partial address sends no request.
    const std::vector<std::vector<std::string>> addresses = {
        {"", "", ""}, {host.Address(), "", "42"}, {host.Address(), "doc", ""}, {"http://sheets.example/export", "doc", "42"}};
    for (const auto& address : addresses) {
        SCOPED_TRACE(address[0] + " " + address[1] + " " + address[2]);
        Configure(address[0], address[1], address[2]);
        Start();
        // The import ended inside creation, after the defaults were made, not before.
        EXPECT_FALSE(manager->IsImporting());
        EXPECT_FLOAT_EQ(LookAhead(), 2.75f);
        game.world.Destroy(manager->Owner());
        game.StepFrame();
    }
    EXPECT_TRUE(host.Queries().empty());
    EXPECT_FALSE(std::filesystem::exists(KeptPath()));
}

TEST_F(ImportSpreadSheetDataManagerTest, LeavingDuringTheDownloadStopsTheImport) {
    SheetHost host({}, /*hold=*/true);
    Configure(host.Address());
    Start();
    game.StepFrame();
    ASSERT_TRUE(manager->IsImporting());
    // The manager goes while the reply is still held, so the answer arrives with nobody to receive
    // it. Were the host released first, the import could finish and write the file.
    game.world.Destroy(manager->Owner());
    game.StepFrame();
    host.Release();
    for (int frame = 0; frame < 20; ++frame) game.StepFrame();
    EXPECT_FALSE(std::filesystem::exists(KeptPath()));
}

TEST_F(ImportSpreadSheetDataManagerTest, AnIndexOutsideTheTableIsAnsweredWithDefaults) {
    Start();
    // One index is too high and the next one negative, so both ends of the range are covered.
    const auto& settings = manager->GetDriverSettings(static_cast<Tracks>(8), CarTypes::WingedCar, AIDifficulty::Easy);
    EXPECT_EQ(settings, DriversSettings{});
    EXPECT_EQ(manager->GetDriverSettings(Tracks::VXM, static_cast<CarTypes>(-1), AIDifficulty::Easy), DriversSettings{});
    EXPECT_THAT(log, Contains(HasSubstr("no set for track 8")));
    manager->GetDriverSettings(Tracks::VXM, CarTypes::MidgetCar, AIDifficulty::Hard);
    // Column A holds the setting names, so index 0 is column B. Index 26 is then the 28th column:
    // A to Z are 26, AA is the 27th and AB the 28th.
    EXPECT_THAT(log, Contains(HasSubstr("Loading AI Settings at index 26. Column ID: AB.")));
}

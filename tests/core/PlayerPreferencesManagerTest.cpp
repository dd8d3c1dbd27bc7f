/*
 * Tests how the preferences manager loads, changes and saves the player's settings, mostly in a
 * world whose data folder survives Restart. The first frame reads the file, a setter changes the
 * record in memory, and the write follows two seconds of game time after the last change, or
 * sooner when the world quits or SaveToDisk is called. Secrets take another way, through the
 * credential store, and stay out of the file. Tests follow the writes by counting log lines and by
 * reading the raw file.
 */
#include "core/PlayerPreferencesManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <regex>

#include "GameStorageFixture.h"
#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesExtension.h"
#include "core/log/LogRedactor.h"
#include "platform/storage/CredentialStore.h"
#include "ui/race/CareerModeManager.h"

namespace {

using platform::testing::ReadRaw;
using platform::testing::WriteRaw;
using Json = nlohmann::json;

// Counting this log line tells the tests how many writes were completed.
constexpr const char* SAVED = "Save to file complete";
const std::string TOKEN = "session-token-0123456789";
const std::string DEVICE_ID = "hardware-device-id-0123456789";
const std::string SOCIAL_TOKEN = "social-access-token-0123456789";

class PreferencesManager : public GameStorageFixture {
protected:
    // The reference is good only until Restart, which destroys the world and the manager with it;
    // copy whatever is needed later before calling that.
    PlayerPreferencesManager& Make() {
        PlayerPreferencesManager& manager = World().CreateObject("Preferences").AddComponent<PlayerPreferencesManager>();
        World().Step(0.02f);  // first frame: the file is read
        return manager;
    }
    std::filesystem::path File() const { return folder / "PlayerPrefs.json"; }
    Json SavedJson() const { return Json::parse(ReadRaw(File())); }
};

}  // namespace

TEST_F(PreferencesManager, AFirstStartNamesThePlayerAndTheSettingsSurviveARestart) {
    PlayerPreferencesManager& manager = Make();
    const std::string name = manager.Prefs.Settings.PlayerName;
    // Nine digits with no leading zero, so the number lies between 100000000 and 999999999.
    EXPECT_TRUE(std::regex_match(name, std::regex("Player[1-9][0-9]{8}"))) << name;
    EXPECT_TRUE(AnyLineHas("Player has no name so setting temp name " + name + "."));
    // Naming the player starts the two-second wait in the first frame. At 1.9 s more there is no
    // file yet; the next 0.2 s brings it to 2.1 s and the file appears.
    Run(1.9f);
    EXPECT_FALSE(std::filesystem::exists(File()));
    Run(0.2f);
    ASSERT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(SavedJson()["Settings"]["PlayerName"], name);

    manager.SetMusicVolume(25.f);
    manager.SetArrowsSensitivity(1.75f);
    manager.SetCameraLocation(GameConstants::CarCameraTypes::Roof);
    Restart();  // within the two seconds: the destruction step writes
    PlayerPreferencesManager& again = Make();
    EXPECT_EQ(again.Prefs.Settings.PlayerName, name);
    EXPECT_EQ(again.Prefs.Settings.MusicVolume, 25.f);
    EXPECT_EQ(again.Prefs.Settings.ControlsSensitivity[0].Sensitivity, 1.75f);
    EXPECT_EQ(again.Prefs.Cars.CameraLocation, GameConstants::CarCameraTypes::Roof);
}

TEST_F(PreferencesManager, TwoNewPlayersGetDifferentNamesThoughTheirWorldsStartAlike) {
    // Two installs on one machine race each other; the backend and the rooms refuse a
    // second player of the same name.
    const std::string first = Make().Prefs.Settings.PlayerName;
    // Quitting writes the pending save, so the file can be removed only after this restart. The
    // second restart then gives a new world that finds no file, just as the first one did.
    Restart();
    std::filesystem::remove(File());
    Restart();
    const std::string second = Make().Prefs.Settings.PlayerName;
    EXPECT_TRUE(std::regex_match(second, std::regex("Player[1-9][0-9]{8}"))) << second;
    EXPECT_NE(first, second);
}

TEST_F(PreferencesManager, ChangesInQuickSuccessionAreWrittenOnceTwoSecondsAfterTheLast) {
    PlayerPreferencesManager& manager = Make();
    manager.SetPlayerName("Racer");
    // Lets the save of the name finish, so that `before` counts no write that is still on its way.
    Run(2.1f);
    const int before = CountLines(SAVED);
    // Ten changes 0.1 s apart. Were the wait not restarted, the save of the first change would
    // fall due 2 s after it, well inside the 2.9 s covered by the loop and the run that follows.
    // Counted from the last change only 2.0 s have passed by then, and the further 0.2 s brings
    // the single write.
    for (int i = 0; i < 10; ++i) {
        manager.SetAIQuantity(i);
        Run(0.1f);
    }
    Run(1.9f);
    EXPECT_EQ(CountLines(SAVED), before) << "every change pushes the save back";
    Run(0.2f);
    EXPECT_EQ(CountLines(SAVED), before + 1);
    EXPECT_EQ(SavedJson()["Tracks"]["AIQuantity"], 9);
    EXPECT_FALSE(manager.SavePending());

    World().SetTimeScale(0.f);  // a paused race freezes the clock, and the save waits
    manager.SetAIQuantity(3);
    // These are 250 frames, but with a time scale of 0 no game time passes, so the wait has its
    // full two seconds left when the clock runs again.
    Run(5.f);
    EXPECT_EQ(CountLines(SAVED), before + 1);
    World().SetTimeScale(1.f);
    Run(2.1f);
    EXPECT_EQ(CountLines(SAVED), before + 2);
}

TEST_F(PreferencesManager, SettersThatStoreNothingWriteNothing) {
    PlayerPreferencesManager& manager = Make();
    // Stored first, so that giving the same address again below is a change to nothing.
    manager.SetContactUsFormEmail("me@example.invalid");
    Run(2.1f);
    const int before = CountLines(SAVED);
    // A negative quantity is refused, and the record keeps its default of 5, as checked at the
    // end.
    manager.SetAIQuantity(-1);
    manager.SetContactUsFormEmail("me@example.invalid");
    manager.SetContactUsFormEmail("");
    manager.SetContactUsFormName("");
    EXPECT_FALSE(manager.SavePending());
    Run(2.1f);
    EXPECT_EQ(CountLines(SAVED), before);
    EXPECT_EQ(manager.Prefs.Tracks.AIQuantity, 5);

    // The setters take a percentage and the record holds a fraction: 7 becomes 0.07 in entry 2 and
    // 12 becomes 0.12 in entry 3.
    manager.SetDeadZoneSensitivity(7.f);
    manager.SetControllerDeadZoneSensitivity(12.f);
    EXPECT_FLOAT_EQ(manager.Prefs.Settings.ControlsSensitivity[2].TiltDeadZonePercentage, 0.07f);
    EXPECT_FLOAT_EQ(manager.Prefs.Settings.ControlsSensitivity[3].TiltDeadZonePercentage, 0.12f);
}

TEST_F(PreferencesManager, SecretsLiveInTheCredentialStoreAndNeverInTheFileOrTheLog) {
    PlayerPreferencesManager& manager = Make();
    manager.SetSessionToken(TOKEN);
    manager.SetHardwareDeviceId(DEVICE_ID);
    manager.SetFBAccessToken(SOCIAL_TOKEN, std::chrono::system_clock::time_point(std::chrono::seconds(1'900'000'000)), "user-7",
                             {"public_profile", "email"});
    // Writes at once, without the two-second wait, and returns the text that went into the file.
    const std::string written = manager.SaveToDisk();
    const std::string file = ReadRaw(File());
    EXPECT_EQ(written, file);
    // Kept in a variable because `settings` refers into it; a reference into a temporary would be
    // left dangling.
    const Json saved = SavedJson();
    const Json& settings = saved["Settings"];
    // The keys remain in the file with null values. Reading through a const object needs them to
    // be there, since nlohmann's operator[] does not allow a missing key on one.
    EXPECT_TRUE(settings["PlayFabSessionToken"].is_null());
    EXPECT_TRUE(settings["HardwareDeviceId"].is_null());
    EXPECT_TRUE(settings["FacebookSessionJson"].is_null());
    EXPECT_EQ(manager.Prefs.Settings.PlayFabSessionToken, TOKEN) << "the record in memory holds the token";

    // The expiry is given as 1,900,000,000 s after the epoch and must come out as UTC text, which
    // is 2030-03-17T17:46:40Z. The comparison is on the exact text, so the order of the keys
    // counts too.
    EXPECT_EQ(manager.Prefs.Settings.FacebookSessionJson.value(),
              R"({"access_token":")" + SOCIAL_TOKEN +
                  R"(","expiration_timestamp":"2030-03-17T17:46:40Z","user_id":"user-7","permissions":["public_profile","email"]})");

    const auto socialSession = manager.Prefs.Settings.FacebookSessionJson;  // the restart destroys `manager`
    Restart();
    PlayerPreferencesManager& again = Make();
    EXPECT_EQ(again.Prefs.Settings.PlayFabSessionToken, TOKEN);
    EXPECT_EQ(again.Prefs.Settings.HardwareDeviceId, DEVICE_ID);
    EXPECT_EQ(again.Prefs.Settings.FacebookSessionJson, socialSession);

    for (const std::string& secret : {TOKEN, DEVICE_ID, SOCIAL_TOKEN}) {
        EXPECT_EQ(VOQ::Log::LogRedactor::Redact("sent " + secret), "sent " + std::string(VOQ::Log::LogRedactor::MASK))
            << "a submitted log masks it";
        // Each file in the data folder is searched, not just the preferences, so a secret may not
        // lie readable in the files of the credential store either.
        for (const auto& name : folder.Names())
            if (!std::filesystem::is_directory(folder / name)) {
                EXPECT_EQ(ReadRaw(folder / name).find(secret), std::string::npos) << name;
            }
        // The listener belongs to the fixture and not to the world, so `log` holds the lines from
        // before the restart as well.
        for (const auto& line : log) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
}

TEST_F(PreferencesManager, SecretsInAnOlderFileMoveToTheCredentialStore) {
    PlayerPreferences older;
    older.Settings.PlayerName = "Veteran";
    // Serialize leaves secrets out, so they are put into the text by hand to get a file that still
    // carries them.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(PlayerPreferencesExtension::Serialize(older));
    json["Settings"]["PlayFabSessionToken"] = TOKEN;
    json["Settings"]["HardwareDeviceId"] = DEVICE_ID;
    WriteRaw(File(), json.dump());

    PlayerPreferencesManager& manager = Make();
    EXPECT_EQ(manager.Prefs.Settings.PlayerName, "Veteran");
    EXPECT_EQ(manager.Prefs.Settings.PlayFabSessionToken, TOKEN);
    EXPECT_EQ(manager.Prefs.Settings.HardwareDeviceId, DEVICE_ID);
    EXPECT_EQ(Storage().Credentials()->Get(PlayerPreferencesManager::HARDWARE_DEVICE_ID_KEY), DEVICE_ID);
    // Loading alone must cause a save: no setter is called here, yet after the wait the file no
    // longer holds the secrets.
    Run(2.1f);
    EXPECT_EQ(ReadRaw(File()).find(TOKEN), std::string::npos) << "the file is rewritten without them";
    EXPECT_EQ(ReadRaw(File()).find(DEVICE_ID), std::string::npos);
    // Moving secrets out is not treated as damage. A copy set aside here would keep them readable
    // on disk.
    EXPECT_EQ(DamagedCopiesOf("PlayerPrefs.json"), 0) << "no copy of the secrets is kept";
}

TEST_F(PreferencesManager, ADamagedFileIsKeptAsideAndTheGameStartsSound) {
    PlayerPreferences saved;
    saved.Settings.PlayerName = "Keeper";
    saved.Tracks.AIQuantity = 7;
    const std::string whole = PlayerPreferencesExtension::Serialize(saved);
    struct Case {
        const char* what;
        std::string bytes;
        int aiQuantity;     ///< what the record holds afterwards
        bool keepsTheName;  ///< whether the player's name was salvaged
    };
    // What can be read is salvaged value by value. The truncated text is cut after the AI
    // quantity, so 7 survives while the name is lost. In the mistyped one the word "seven" is no
    // number, so the quantity falls back to 5, but the name in the same file is kept.
    const Case cases[] = {
        {"not JSON", "\x01\x02garbage", 5, false},
        {"an array", "[1,2,3]", 5, false},
        {"truncated", whole.substr(0, whole.find("\"IsNameTagsOn\"")), 7, false},
        {"mistyped", R"({"Tracks":{"AIQuantity":"seven"},"Settings":{"PlayerName":"Keeper"}})", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round leaves a sound file and one damaged copy behind. Both are cleared so that the
        // count of exactly 1 below belongs to this case.
        std::filesystem::remove_all(File());
        for (const auto& name : folder.Names())
            if (name.starts_with("PlayerPrefs.json.damaged-")) std::filesystem::remove(folder / name);
        WriteRaw(File(), c.bytes);
        // The log is never emptied between cases, so a new error shows only as a rise over this
        // count.
        const auto errorsBefore = std::count_if(log.begin(), log.end(), [](const auto& m) { return m.level == platform::LogLevel::Error; });

        PlayerPreferencesManager& manager = Make();
        EXPECT_EQ(manager.Prefs.Tracks.AIQuantity, c.aiQuantity);
        // The four control entries must be there whatever the file held, as setters and readers
        // reach them by index.
        EXPECT_EQ(manager.Prefs.Settings.ControlsSensitivity.size(), 4u);
        EXPECT_EQ(manager.Prefs.Settings.PlayerName == "Keeper", c.keepsTheName);
        EXPECT_FALSE(manager.Prefs.Settings.PlayerName.empty()) << "a player always has a name";
        EXPECT_TRUE(AnyLineHas("the file was kept as PlayerPrefs.json.damaged-"));
        EXPECT_GT(std::count_if(log.begin(), log.end(), [](const auto& m) { return m.level == platform::LogLevel::Error; }), errorsBefore);
        ASSERT_EQ(DamagedCopiesOf("PlayerPrefs.json"), 1);
        for (const auto& name : folder.Names())
            if (name.starts_with("PlayerPrefs.json.damaged-")) {
                EXPECT_EQ(ReadRaw(folder / name), c.bytes) << "the damaged bytes survive";
            }
        Run(2.1f);
        PlayerPreferences reread;
        EXPECT_EQ(PlayerPreferencesExtension::Deserialize(reread, ReadRaw(File())), 0) << "the new file is sound";
        Restart();
    }
}

TEST_F(PreferencesManager, AFailedWriteKeepsTheOldFileAndALaterChangeTriesAgain) {
    PlayerPreferencesManager& manager = Make();
    manager.SetPlayerName("Before");
    Run(2.1f);
    const std::string before = ReadRaw(File());

    // A folder where the file belongs makes every replacement fail.
    const std::filesystem::path moved = folder / "moved.json";
    // The good file is moved out of the way and not deleted, so it can be put back to play the
    // previous file once the obstacle is gone.
    std::filesystem::rename(File(), moved);
    std::filesystem::create_directories(File() / "blocker");
    manager.SetPlayerName("During");
    Run(2.1f);
    EXPECT_TRUE(AnyLineHas("The preferences could not be saved; the previous file stays"));
    // A failed save is not repeated by itself; the next change starts a new wait, which is how
    // "After" reaches the file below.
    EXPECT_FALSE(manager.SavePending()) << "no save stays pending after a failure";
    EXPECT_TRUE(std::filesystem::exists(File() / "blocker"));

    std::filesystem::remove_all(File());
    std::filesystem::rename(moved, File());
    EXPECT_EQ(ReadRaw(File()), before);
    manager.SetPlayerName("After");
    Run(2.1f);
    EXPECT_EQ(SavedJson()["Settings"]["PlayerName"], "After");
}

TEST_F(PreferencesManager, DeletingTheFileGoesBackToDefaultsWithoutSaving) {
    PlayerPreferencesManager& manager = Make();
    manager.SetAIDifficulty(GameConstants::AIDifficulty::Hard);
    // Lets the save finish, so there is a file to delete and no older save is waiting that could
    // bring it back.
    Run(2.1f);
    manager.DeletePlayerSettingsFile();
    EXPECT_FALSE(std::filesystem::exists(File()));
    // The whole record equals a newly made one, so the changed difficulty is gone from memory as
    // well as from disk.
    EXPECT_EQ(manager.Prefs, PlayerPreferences());
    Run(2.1f);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PreferencesManager, SkinsAreShownAfterLoadingAndOnEveryChange) {
    // Make is not used here because it also runs the first frame, and the listener has to be
    // attached before that frame loads the file and shows the skins.
    PlayerPreferencesManager& manager = World().CreateObject("Preferences").AddComponent<PlayerPreferencesManager>();
    std::vector<std::pair<GameConstants::Driver, GameConstants::CarTypes>> shown;
    manager.skinShown.Add([&](GameConstants::Driver driver, GameConstants::CarTypes car) { shown.emplace_back(driver, car); });
    World().Step(0.02f);
    // Four saved skins and the current class once more make five.
    ASSERT_EQ(shown.size(), 5u) << "each saved skin, then the current class again";
    EXPECT_EQ(shown[0].second, GameConstants::CarTypes::MidgetCar);
    EXPECT_EQ(shown[4].second, manager.GetPreferredCar());

    // The skin goes to the class that is preferred at the moment, so both the event and the stored
    // driver are looked up by that car.
    manager.ChangeSkin(GameConstants::Driver::Kade_Marlow);
    EXPECT_EQ(shown.back(), std::make_pair(GameConstants::Driver::Kade_Marlow, manager.GetPreferredCar()));
    EXPECT_EQ(manager.Prefs.Cars.GetDriverForCarType(manager.GetPreferredCar()), GameConstants::Driver::Kade_Marlow);
}

TEST_F(PreferencesManager, EachRaceTypeHasItsOwnValues) {
    using RaceType = GameConstants::RaceType;
    using CarTypes = GameConstants::CarTypes;
    using Tracks = GameConstants::Tracks;
    using DayNight = GameConstants::DayNight;
    World().CreateObject("Application").AddComponent<ApplicationManager>();
    // A career race is the career's: its class, laps and level, not the single race's.
    World().CreateObject("Career").AddComponent<CareerModeManager>().SetCurrentSeriesId(
        static_cast<int>(GameConstants::CareerSeries::WingedCarInsane));
    PlayerPreferencesManager& manager = Make();

    PlayerPreferences& prefs = manager.Prefs;
    // Nearly every race type gets a value of its own here, so a getter that reads the wrong field
    // gives a number or name that does not fit its row in the table below.
    prefs.Cars = {CarTypes::MidgetCar, CarTypes::NonWingedCar, CarTypes::BBModifiedCar};
    prefs.Settings.HotLapsLapCount = 11;
    prefs.Settings.SinglePlayerLapCount = 12;
    prefs.Settings.MultiplayerLapCount = 13;
    prefs.Tracks.AIQuantity = 6;
    prefs.Tracks.AIDifficultyLevel = GameConstants::AIDifficulty::Hard;
    prefs.Tracks.HotLapsTrack = Tracks::VXM;
    prefs.Tracks.SinglePlayerTrack = Tracks::ElbowsUp;
    prefs.Tracks.MultiplayerTrack = Tracks::TheClip;
    prefs.Tracks.HotLapsTimeOfDay = DayNight::Night;
    prefs.Tracks.SinglePlayerTimeOfDay = DayNight::SunSet;
    prefs.Tracks.MultiplayerTimeOfDay = DayNight::Day;

    // Not every value is a stored one. Hot laps have 0 opponents although 6 are stored, and hot
    // laps and multiplayer answer Easy although Hard is stored. A career race takes car, laps,
    // opponents and level from its series, but track and time of day from the single race.
    const struct {
        RaceType race;
        CarTypes car;
        int laps, ai;
        GameConstants::AIDifficulty level;
        Tracks track;
        DayNight time;
    } cases[] = {
        {RaceType::HotLaps, CarTypes::MidgetCar, 11, 0, GameConstants::AIDifficulty::Easy, Tracks::VXM, DayNight::Night},
        {RaceType::SinglePlayer, CarTypes::NonWingedCar, 12, 6, GameConstants::AIDifficulty::Hard, Tracks::ElbowsUp, DayNight::SunSet},
        {RaceType::MultiPlayer, CarTypes::BBModifiedCar, 13, 6, GameConstants::AIDifficulty::Easy, Tracks::TheClip, DayNight::Day},
        {RaceType::Career, CarTypes::WingedCar, 20, 8, GameConstants::AIDifficulty::Insane, Tracks::ElbowsUp, DayNight::SunSet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.race));
        manager.SetRaceMode(c.race);
        EXPECT_EQ(manager.GetPreferredCar(), c.car);
        EXPECT_EQ(manager.GetNumberOfLaps(), c.laps);
        EXPECT_EQ(manager.GetAIQuantity(), c.ai);
        EXPECT_EQ(manager.GetAIDifficulty(), c.level);
        EXPECT_EQ(manager.GetLastPlayedTrack(), c.track);
        EXPECT_EQ(manager.GetTimeOfDay(), c.time);
    }

    // A career race stores none of these, yet still writes the file.
    const PlayerPreferences before = prefs;
    // Lets any save that is still waiting finish first. The four setters that follow then share
    // one wait and add a single write.
    Run(2.1f);
    const int saves = CountLines(SAVED);
    manager.SetPreferredCar(CarTypes::WingedCar);
    manager.SetNumberOfLaps(99);
    manager.SetLastPlayedTrack(Tracks::SlideJobCity);
    manager.SetTimeOfDay(DayNight::Night);
    EXPECT_EQ(prefs, before);
    Run(2.1f);
    EXPECT_EQ(CountLines(SAVED), saves + 1);

    manager.SetRaceMode(RaceType::MultiPlayer);
    // Only the field of the current race type may change: multiplayer goes from 13 to 30 and the
    // single race keeps its 12.
    manager.SetNumberOfLaps(30);
    manager.SetLastPlayedTrack(Tracks::SlideJobCity);
    EXPECT_EQ(prefs.Settings.MultiplayerLapCount, 30);
    EXPECT_EQ(prefs.Settings.SinglePlayerLapCount, 12);
    EXPECT_EQ(prefs.Tracks.MultiplayerTrack, Tracks::SlideJobCity);
}

TEST(PreferencesWithoutStorage, EverySaveFailsCleanlyAndNothingStaysPending) {
    platform::testing::ErrorCapture errors;
    platform::testing::SteppedWorld stepped;
    PlayerPreferencesManager& manager = stepped.world.CreateObject("Preferences").AddComponent<PlayerPreferencesManager>();
    // The first frame finds nothing to load, names the player and so starts the wait for a save
    // that is bound to fail.
    stepped.Frames(1);
    EXPECT_FALSE(manager.Prefs.Settings.PlayerName.empty());
    stepped.Frames(110);
    EXPECT_FALSE(manager.SavePending());
    // Checked before SaveToDisk is called, so the one error belongs to the delayed save and shows
    // that it was tried once and not repeated.
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find("The preferences could not be saved"), std::string::npos);
    EXPECT_NE(manager.SaveToDisk().find(manager.Prefs.Settings.PlayerName), std::string::npos) << "the text is still given";
}

TEST(PreferencesWithoutCredentialStore, SecretsStayInMemoryAndOutOfTheFile) {
    platform::testing::ErrorCapture errors;
    platform::testing::TemporaryFolder folder;
    // A key file that others may read is refused, so the store cannot open.
    WriteRaw(folder / platform::CredentialStore::KEY_FILE_NAME, std::string(32, 'k'));
    // Mode 0644 lets the group and others read the key file. It has to be set before Open, which
    // looks at the file and refuses it.
    std::filesystem::permissions(folder / platform::CredentialStore::KEY_FILE_NAME, std::filesystem::perms(0644));
    platform::testing::SteppedWorld stepped;
    std::string error;
    auto data = platform::DataFolder::Open(folder.Path(), error);
    ASSERT_TRUE(data) << error;
    GameStorage& storage = stepped.world.GetService<GameStorage>();
    EXPECT_FALSE(storage.Open(*data, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(storage.Credentials(), nullptr);

    PlayerPreferencesManager& manager = stepped.world.CreateObject("Preferences").AddComponent<PlayerPreferencesManager>();
    stepped.Frames(1);
    // With no store to take it, the token is held in the record only; the file is not used as a
    // substitute.
    manager.SetSessionToken(TOKEN);
    manager.SaveToDisk();
    EXPECT_EQ(manager.Prefs.Settings.PlayFabSessionToken, TOKEN);
    EXPECT_EQ(ReadRaw(folder / "PlayerPrefs.json").find(TOKEN), std::string::npos);
}

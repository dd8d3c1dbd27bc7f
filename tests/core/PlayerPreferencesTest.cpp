/*
 * Pins how a preferences record is written as JSON text and read back, including text that is old,
 * damaged or no JSON at all. Most tests pass the filled record from Changed() through Serialize or
 * hand it to Deserialize, so a value that is lost or wrongly left over shows up in a comparison.
 * Deserialize reports in two ways: it returns the number of faults it got past, and it throws
 * std::invalid_argument when the text holds no JSON object. The fixture collects logged errors,
 * which let a test check that reading stayed silent or that a lookup complained.
 */
#include "core/PlayerPreferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>

#include "../platform/scene/SceneTestSupport.h"
#include "core/PlayerPreferencesExtension.h"

namespace {

using CarTypes = GameConstants::CarTypes;
using ControlMode = GameConstants::ControlMode;
using Driver = GameConstants::Driver;
using Json = nlohmann::ordered_json;

// The values are picked to be hard to carry through text: 0.1f, 0.07f and 0.3f have no exact
// binary form, so they compare equal after a round trip only if enough digits are written, and the
// player name needs escaping for its quotes and holds a non-ASCII letter.
PlayerPreferences Changed() {
    PlayerPreferences prefs;
    prefs.Cars.HotLapsCarType = CarTypes::MidgetCar;
    prefs.Cars.MultiplayerCarType = CarTypes::BBModifiedCar;
    prefs.Cars.CameraLocation = GameConstants::CarCameraTypes::Hood;
    // Writing through the index relies on a default record already holding at least three skins;
    // the sensitivities below need four entries in the same way.
    prefs.Cars.CarTypeSkin[2].Driver = Driver::Ned_Sorrelby;
    prefs.Tracks.AIQuantity = 9;
    prefs.Tracks.AIDifficultyLevel = GameConstants::AIDifficulty::Insane;
    prefs.Tracks.MultiplayerTimeOfDay = GameConstants::DayNight::SunSet;
    prefs.Tracks.SinglePlayerTrack = GameConstants::Tracks::SlideJobCity;
    prefs.Settings.SFXVolume = 37.5f;
    prefs.Settings.MusicVolume = 0.1f;
    prefs.Settings.IsScreenDirtOn = false;
    prefs.Settings.PlayerName = "Dirt \"Devil\" \u00e9";
    prefs.Settings.PlayerContactEmail = "someone@example.invalid";
    prefs.Settings.MultiplayerLapCount = 42;
    prefs.Settings.PlayFabId = "ABC123";
    prefs.Settings.ControlsSensitivity[2].TiltDeadZonePercentage = 0.07f;
    prefs.Settings.ControlsSensitivity[3].Sensitivity = 0.3f;
    prefs.Settings.PreferedControlMode = ControlMode::TiltSteering;
    prefs.Settings.LoginPreference = GameConstants::LogInMode::Guest;
    prefs.Settings.SteerAssist = GameConstants::SteeringAssistState::NoAssist;
    prefs.Settings.LatestVersionInstalled = "1.2.3";
    return prefs;
}

class PreferencesRecord : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so counts of captured errors start from zero
    // every time.
    platform::testing::ErrorCapture errors;
};

}  // namespace

TEST_F(PreferencesRecord, AFreshRecordWritesTheFileFormWithNullForSecrets) {
    PlayerPreferences prefs;
    prefs.Settings.PlayFabSessionToken = "token-that-must-not-be-saved";
    prefs.Settings.FacebookSessionJson = "{\"access_token\":\"social-token\"}";
    prefs.Settings.HardwareDeviceId = "hardware-id-that-must-not-be-saved";
    const std::string text = PlayerPreferencesExtension::Serialize(prefs);
    // The ordered JSON type keeps keys as they stand in the text; the plain nlohmann type sorts
    // them, and the check of the part order would then say nothing about the writer.
    const Json json = Json::parse(text);

    std::vector<std::string> parts;
    for (const auto& [name, value] : json.items()) parts.push_back(name);
    EXPECT_EQ(parts, (std::vector<std::string>{"Cars", "Tracks", "Settings"}));

    const Json& skins = json["Cars"]["CarTypeSkin"];
    ASSERT_EQ(skins.size(), 4u);
    EXPECT_EQ(skins[0]["CarType"], "MidgetCar");
    EXPECT_EQ(skins[1]["CarType"], "WingedCar");
    EXPECT_EQ(skins[2]["CarType"], "NonWingedCar");
    EXPECT_EQ(skins[3]["CarType"], "BBModifiedCar");
    EXPECT_EQ(skins[3]["Driver"], "Vostrel_Works");

    const Json& settings = json["Settings"];
    ASSERT_EQ(settings["ControlsSensitivity"].size(), 4u);
    // Comparing dumped text fixes the key order and the number form as well as the values: a zero
    // written as 0.0 would dump as 0.0 and fail here.
    EXPECT_EQ(settings["ControlsSensitivity"][3].dump(),
              R"({"ControlMode":"ExternalController","Sensitivity":-0.5,"TiltDeadZonePercentage":0})");
    // The float 0.05f widened to double would print as 0.05000000074505806, so the writer has to
    // use the short form.
    EXPECT_EQ(settings["ControlsSensitivity"][0]["TiltDeadZonePercentage"].dump(), "0.05");
    EXPECT_TRUE(settings["PlayFabSessionToken"].is_null());
    EXPECT_TRUE(settings["FacebookSessionJson"].is_null());
    EXPECT_TRUE(settings["HardwareDeviceId"].is_null());
    EXPECT_TRUE(settings["PlayerContactName"].is_null());
    EXPECT_EQ(settings["PlayerName"], "");
    // The search is case-sensitive: the key PlayFabSessionToken, with its capital T, does not
    // match, while either secret set above would.
    EXPECT_EQ(text.find("token"), std::string::npos);
    EXPECT_EQ(text.find("hardware-id"), std::string::npos);
    EXPECT_EQ(prefs.Settings.PlayFabSessionToken, "token-that-must-not-be-saved") << "the record in memory keeps its secrets";
}

TEST_F(PreferencesRecord, EveryFieldSurvivesARoundTrip) {
    const PlayerPreferences written = Changed();
    PlayerPreferences read;
    EXPECT_EQ(PlayerPreferencesExtension::Deserialize(read, PlayerPreferencesExtension::Serialize(written)), 0);
    EXPECT_EQ(read, written);
    EXPECT_TRUE(errors.errors.empty());
}

// Each case is read into a record filled by Changed(), not a default one, so a value that
// Deserialize neither reads nor resets is caught by the checks.
TEST_F(PreferencesRecord, OlderFilesAreUpgraded) {
    struct Case {
        const char* what;
        const char* json;
        // Exact return value expected from Deserialize; 0 means the old form counts as valid and
        // not as damage.
        int faults;
        std::function<void(const PlayerPreferences&)> check;
    };
    const Case cases[] = {
        {"three touch sensitivities gain the controller's",
         R"({"Settings":{"ControlsSensitivity":[{"ControlMode":"DirectionalArrows","Sensitivity":1.5,"TiltDeadZonePercentage":0.05},
            {"ControlMode":"VirtualWheel","Sensitivity":1.25,"TiltDeadZonePercentage":0.05},
            {"ControlMode":"TiltSteering","Sensitivity":2,"TiltDeadZonePercentage":0.08}]}})",
         0,
         [](const PlayerPreferences& prefs) {
             const auto& list = prefs.Settings.ControlsSensitivity;
             // A failed ASSERT returns from this lambda only, which protects the indexing below
             // while the loop goes on to the next case.
             ASSERT_EQ(list.size(), 4u);
             EXPECT_EQ(list[0].Sensitivity, 1.5f);
             EXPECT_EQ(list[2].TiltDeadZonePercentage, 0.08f);
             // Changed() puts 0.3 at this position, so -0.5 can only come from the upgrade and not
             // from what the record held before.
             EXPECT_EQ(list[3], PlayerPreferences::ControlSensitivity(ControlMode::ExternalController, -0.5f, 0.f));
         }},
        {"a short list is completed by position",
         R"({"Settings":{"ControlsSensitivity":[{"ControlMode":"DirectionalArrows","Sensitivity":1.5,"TiltDeadZonePercentage":0.05}]}})", 1,
         [](const PlayerPreferences& prefs) {
             const auto& list = prefs.Settings.ControlsSensitivity;
             ASSERT_EQ(list.size(), 4u);
             EXPECT_EQ(list[0].Sensitivity, 1.5f);
             // The entry at position i gets the default of the control mode with value i. Three
             // entries are missing here, yet one fault is expected, while the list of three above,
             // lacking only the last entry, counts none.
             for (std::size_t i = 1; i < 4; ++i)
                 EXPECT_EQ(list[i], PlayerPreferences::SettingsData::DefaultSensitivity(static_cast<ControlMode>(i))) << i;
         }},
        {"former value names",
         R"({"Cars":{"SinglePlayerCarType":"BigBlockModifiedCar","CameraLocation":"ExteriorViewFar"},
            "Tracks":{"HotLapsTrack":"Borderline","MultiplayerTrack":"VostrelMotorplex"}})",
         0,
         [](const PlayerPreferences& prefs) {
             EXPECT_EQ(prefs.Cars.SinglePlayerCarType, CarTypes::BBModifiedCar);
             EXPECT_EQ(prefs.Cars.CameraLocation, GameConstants::CarCameraTypes::ExteriorFar);
             EXPECT_EQ(prefs.Tracks.HotLapsTrack, GameConstants::Tracks::DownUnderSpeedway);
             EXPECT_EQ(prefs.Tracks.MultiplayerTrack, GameConstants::Tracks::VXM);
         }},
        {"a missing part keeps its defaults", R"({"Cars":{"HotLapsCarType":"MidgetCar"}})", 0,
         [](const PlayerPreferences& prefs) {
             EXPECT_EQ(prefs.Cars.HotLapsCarType, CarTypes::MidgetCar);
             // Changed() sets AIQuantity to 9, so equality with a default part shows that a part
             // absent from the text is reset and does not keep the caller's values.
             EXPECT_EQ(prefs.Tracks, PlayerPreferences::TrackData());
             EXPECT_EQ(prefs.Settings, PlayerPreferences::SettingsData());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPreferences prefs = Changed();
        EXPECT_EQ(PlayerPreferencesExtension::Deserialize(prefs, c.json), c.faults);
        c.check(prefs);
    }
    // The upgrade must leave a full list of four alone: the 0.07 dead zone at position 2 and the
    // 0.3 sensitivity at position 3 have to come back as written.
    PlayerPreferences current;
    const std::string text = PlayerPreferencesExtension::Serialize(Changed());
    PlayerPreferencesExtension::Deserialize(current, text);
    EXPECT_EQ(current.Settings.ControlsSensitivity, Changed().Settings.ControlsSensitivity) << "a current file is read unchanged";
}

TEST_F(PreferencesRecord, TextWithoutAPreferencesObjectLeavesTheRecordAlone) {
    // The last two texts are valid JSON without being objects, so the type of the root has to be
    // checked as well as the syntax.
    for (const char* text : {"", "not json", "[1,2]", "\"text\""}) {
        PlayerPreferences prefs = Changed();
        EXPECT_THROW(PlayerPreferencesExtension::Deserialize(prefs, text), std::invalid_argument) << text;
        // The throw has to come before the first change to the record, since the caller's values
        // must survive it in full.
        EXPECT_EQ(prefs, Changed()) << text;
    }
}

TEST_F(PreferencesRecord, DamagedTextKeepsWhatCameBeforeTheFaultAndCountsIt) {
    const std::string whole = PlayerPreferencesExtension::Serialize(Changed());
    // Cuts the text 30 characters after the opening quote of the Settings key. The key with its
    // quotes takes 10, so 20 characters of what follows remain, and Cars and Tracks, written
    // earlier, stay whole.
    const std::string truncated = whole.substr(0, whole.find("\"Settings\"") + 30);
    PlayerPreferences prefs;
    EXPECT_GT(PlayerPreferencesExtension::Deserialize(prefs, truncated), 0);
    EXPECT_EQ(prefs.Cars, Changed().Cars);
    EXPECT_EQ(prefs.Tracks, Changed().Tracks);
    EXPECT_EQ(prefs.Settings.ControlsSensitivity.size(), 4u) << "positions stay addressable";

    PlayerPreferences mistyped;
    // A value of the wrong type costs only its own field: AIQuantity stays at its default of 5,
    // and HotLapsTrack, which comes after it, is still read.
    EXPECT_GT(PlayerPreferencesExtension::Deserialize(mistyped, R"({"Tracks":{"AIQuantity":"many","HotLapsTrack":"VXM"}})"), 0);
    EXPECT_EQ(mistyped.Tracks.AIQuantity, 5);
    EXPECT_EQ(mistyped.Tracks.HotLapsTrack, GameConstants::Tracks::VXM);
}

// The list holds one class twice and lacks another, which shows how lookup and change treat
// duplicates and gaps.
TEST_F(PreferencesRecord, SkinsByCarClass) {
    PlayerPreferences::CarData cars;
    cars.CarTypeSkin = {{CarTypes::NonWingedCar, Driver::Kade_Marlow},
                        {CarTypes::WingedCar, Driver::Mara_Oakvane},
                        {CarTypes::NonWingedCar, Driver::Rusty_Draveck}};
    EXPECT_EQ(cars.GetDriverForCarType(CarTypes::NonWingedCar), Driver::Kade_Marlow) << "the first entry answers";
    EXPECT_TRUE(errors.errors.empty());
    // A class without an entry yields the house driver and logs exactly one error, so the lookup
    // always has an answer but does not hide the gap.
    EXPECT_EQ(cars.GetDriverForCarType(CarTypes::MidgetCar), GameConstants::HOUSE_DRIVER);
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find("No driver data found for type: MidgetCar."), std::string::npos);

    cars.SetSkin(CarTypes::NonWingedCar, Driver::Ned_Sorrelby);
    // Setting a skin for a class that is not listed adds nothing: the list compared below still
    // has three entries, and both NonWingedCar entries carry the new driver.
    cars.SetSkin(CarTypes::MidgetCar, Driver::Ned_Sorrelby);
    EXPECT_EQ(cars.CarTypeSkin, (std::vector<PlayerPreferences::SkinData>{{CarTypes::NonWingedCar, Driver::Ned_Sorrelby},
                                                                          {CarTypes::WingedCar, Driver::Mara_Oakvane},
                                                                          {CarTypes::NonWingedCar, Driver::Ned_Sorrelby}}));
}

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/enum.hpp>

#include "core/DescribeRecord.h"
#include "core/util/EnumHelpers.h"
#include "platform/math/Math.h"

namespace platform {
class RectTransform;
class SceneObject;
class Texture;
}  // namespace platform
struct VOQDriver;

/// The game's shared vocabulary: the enumerations every part passes around, the fixed
/// tables (assists, tyre balance, ranked points, tips, driver rosters, career order) and
/// the limits of controls, mixer, dirt, laps and online play.
///
/// Every table is built once and never changes; callers get read-only views. The few
/// operations that answer for "the current race" read the application manager and the
/// preferences manager, and fall back to the defaults of a fresh game without them.
class GameConstants {
public:
    GameConstants() = delete;

    // ---- enumerations ----
    enum class RaceType : std::int32_t { HotLaps = 0, SinglePlayer = 1, MultiPlayer = 2, Career = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(RaceType, HotLaps, SinglePlayer, MultiPlayer, Career)

    enum class CarTypes : std::int32_t { WingedCar = 0, NonWingedCar = 1, MidgetCar = 2, BBModifiedCar = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(CarTypes, WingedCar, NonWingedCar, MidgetCar, BBModifiedCar)

    /// A value's name is also the name of that track's scene.
    enum class Tracks : std::int32_t {
        CushinPushin = 0,
        VXM = 1,
        ElbowsUp = 2,
        Floodplains = 3,
        TheClip = 4,
        DownUnderSpeedway = 5,
        AtomicSpeedway = 6,
        SlideJobCity = 7,
    };
    BOOST_DESCRIBE_NESTED_ENUM(Tracks, CushinPushin, VXM, ElbowsUp, Floodplains, TheClip, DownUnderSpeedway, AtomicSpeedway, SlideJobCity)

    enum class DayNight : std::int32_t { Day = 0, Night = 1, SunSet = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(DayNight, Day, Night, SunSet)

    enum class AIDifficulty : std::int32_t { Easy = 0, Medium = 1, Hard = 2, Insane = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(AIDifficulty, Easy, Medium, Hard, Insane)

    enum class ControlMode : std::int32_t { DirectionalArrows = 0, VirtualWheel = 1, TiltSteering = 2, ExternalController = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(ControlMode, DirectionalArrows, VirtualWheel, TiltSteering, ExternalController)

    enum class SteeringAssistState : std::int32_t { FullAssist = 0, NormalAssist = 1, LimitedAssist = 2, NoAssist = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(SteeringAssistState, FullAssist, NormalAssist, LimitedAssist, NoAssist)

    /// The player car's camera mounts are named after these values.
    enum class CarCameraTypes : std::int32_t {
        ExteriorNear = 0,
        ExteriorFar = 1,
        WheelRight = 2,
        WheelLeft = 3,
        Roof = 4,
        Interior = 5,
        Hood = 6
    };
    BOOST_DESCRIBE_NESTED_ENUM(CarCameraTypes, ExteriorNear, ExteriorFar, WheelRight, WheelLeft, Roof, Interior, Hood)

    enum class LogInMode : std::int32_t { None = 0, Guest = 1, Facebook = 2, Steam = 3, GameCenter = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(LogInMode, None, Guest, Facebook, Steam, GameCenter)

    /// The in-game advertising services.
    enum class AdNetwork : std::int32_t { None = 0, Anzu = 1, Adverty = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(AdNetwork, None, Anzu, Adverty)

    enum class ScrollableMenu : std::int32_t { HomeScreen = 0, SinglePlayer = 1, MultiPlayerLobby = 2, CareerScreen = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(ScrollableMenu, HomeScreen, SinglePlayer, MultiPlayerLobby, CareerScreen)

    /// Class blocks of four levels each. The classes run in a different order from `CarTypes`.
    enum class CareerSeries : std::int32_t {
        MidgetCarEasy = 0,
        MidgetCarMedium = 1,
        MidgetCarHard = 2,
        MidgetCarInsane = 3,
        NonWingedCarEasy = 4,
        NonWingedCarMedium = 5,
        NonWingedCarHard = 6,
        NonWingedCarInsane = 7,
        WingedCarEasy = 8,
        WingedCarMedium = 9,
        WingedCarHard = 10,
        WingedCarInsane = 11,
        BBModifiedCarEasy = 12,
        BBModifiedCarMedium = 13,
        BBModifiedCarHard = 14,
        BBModifiedCarInsane = 15,
    };
    BOOST_DESCRIBE_NESTED_ENUM(CareerSeries, MidgetCarEasy, MidgetCarMedium, MidgetCarHard, MidgetCarInsane, NonWingedCarEasy,
                               NonWingedCarMedium, NonWingedCarHard, NonWingedCarInsane, WingedCarEasy, WingedCarMedium, WingedCarHard,
                               WingedCarInsane, BBModifiedCarEasy, BBModifiedCarMedium, BBModifiedCarHard, BBModifiedCarInsane)

    /// The selectable AI drivers. A name is first part, underscore, second part; the parts
    /// find the driver's skin. 0 to 3 are the house entries, 3 the house driver that stands
    /// in for a missing name and is every class's default skin. Career standings are kept
    /// under the profiles' real names, so neither names nor numbers may change.
    // clang-format off
    enum class Driver : std::int32_t {
        Vostrel_Ember, Vostrel_Cobalt, Vostrel_Onyx, Vostrel_Works,
        Kade_Marlow, Rusty_Draveck, Jessa_Quillon, Colt_Ambersley, Wren_Tollacker, Dax_Penhallow,
        Mara_Oakvane, Tucker_Brasswell, Hollis_Ridgeborn, Sawyer_Klinefeld, Juno_Castellane, Beck_Thornquist,
        Lacey_Dunmorrow, Gage_Wollaston, Rhett_Vossberg, Tatum_Greyhollow, Boone_Saltmarsh, Kit_Ellingrove,
        Nash_Corrigale, Della_Stavenow, Cash_Lindqvale, Emmett_Rookwell, Piper_Hazelden, Quinn_Faircloud,
        Otis_Brandvold, Sadie_Kettleman, Jett_Amundrud, Lyle_Pennaker, Remy_Castigan, Callie_Wexmoor,
        Ford_Hallgrim, Tess_Mulvane, Ziggy_Parnaby, Ace_Tremblow, Nova_Kestrell, Drew_Silverthorn,
        Indy_Bellwether, Milo_Crankshaw, Skye_Harrowgate, Hank_Dellacroix, Lena_Quarrington, Tripp_Mossgrove,
        Bodie_Kranzler, Ivy_Cordwainer, Rocco_Bellamonte, Scout_Wilderby, Gunnar_Eastvold, Bo_Hatchell,
        Carly_Tinsdale, Wade_Farrowby, Pip_Ravensholt, Levi_Brackwater, Maddox_Elderkin, Harlan_Tuttweiler,
        Josie_Marchbank, Cody_Winterhalt, Ruby_Pettibone, Cale_Ashgrove, Lark_Dunstable, Tanner_Oxenbridge,
        Marlo_Vintner, Kane_Blackrun, Earl_Gravenstein, Duke_Harrowmere, Roscoe_Tillbrook, Vern_Haskelroth,
        Judd_Wrenfield, Buck_Oldenkamp, Clem_Barnstable, Dusty_Millbrae, Amos_Tarrington, Wiley_Brockhurst,
        Merle_Stanwick, Ike_Rustmoor, Lonnie_Falkenrath, Hoyt_Bramhall, Ned_Sorrelby,
    };
    VOQ_DESCRIBE_NESTED_ENUM3(Driver,
        (Vostrel_Ember, Vostrel_Cobalt, Vostrel_Onyx, Vostrel_Works,
         Kade_Marlow, Rusty_Draveck, Jessa_Quillon, Colt_Ambersley, Wren_Tollacker, Dax_Penhallow,
         Mara_Oakvane, Tucker_Brasswell, Hollis_Ridgeborn, Sawyer_Klinefeld, Juno_Castellane, Beck_Thornquist,
         Lacey_Dunmorrow, Gage_Wollaston, Rhett_Vossberg, Tatum_Greyhollow, Boone_Saltmarsh, Kit_Ellingrove),
        (Nash_Corrigale, Della_Stavenow, Cash_Lindqvale, Emmett_Rookwell, Piper_Hazelden, Quinn_Faircloud,
         Otis_Brandvold, Sadie_Kettleman, Jett_Amundrud, Lyle_Pennaker, Remy_Castigan, Callie_Wexmoor,
         Ford_Hallgrim, Tess_Mulvane, Ziggy_Parnaby, Ace_Tremblow, Nova_Kestrell, Drew_Silverthorn,
         Indy_Bellwether, Milo_Crankshaw, Skye_Harrowgate, Hank_Dellacroix, Lena_Quarrington, Tripp_Mossgrove,
         Bodie_Kranzler, Ivy_Cordwainer, Rocco_Bellamonte, Scout_Wilderby, Gunnar_Eastvold, Bo_Hatchell),
        (Carly_Tinsdale, Wade_Farrowby, Pip_Ravensholt, Levi_Brackwater, Maddox_Elderkin, Harlan_Tuttweiler,
         Josie_Marchbank, Cody_Winterhalt, Ruby_Pettibone, Cale_Ashgrove, Lark_Dunstable, Tanner_Oxenbridge,
         Marlo_Vintner, Kane_Blackrun, Earl_Gravenstein, Duke_Harrowmere, Roscoe_Tillbrook, Vern_Haskelroth,
         Judd_Wrenfield, Buck_Oldenkamp, Clem_Barnstable, Dusty_Millbrae, Amos_Tarrington, Wiley_Brockhurst,
         Merle_Stanwick, Ike_Rustmoor, Lonnie_Falkenrath, Hoyt_Bramhall, Ned_Sorrelby))
    // clang-format on

    /// The house driver: the name of an AI car when the roster runs out, and every class's default skin.
    static constexpr Driver HOUSE_DRIVER = Driver::Vostrel_Works;

    // ---- rosters ----
    using Roster = std::span<const Driver>;

    /// Drivers (skins) of each car class; a driver may sit on several.
    static const std::array<Driver, 35> WingedDrivers;
    static const std::array<Driver, 18> NonWingedDrivers;
    static const std::array<Driver, 19> MidgetDrivers;
    static const std::array<Driver, 16> BigBlockModifiedDrivers;

    /// The field of each career series, drawn from that class's roster.
    static const std::array<Driver, 8> MidgetEasyDrivers, MidgetMediumDrivers, MidgetHardDrivers, MidgetInsaneDrivers;
    static const std::array<Driver, 8> NonWingedEasyDrivers, NonWingedMediumDrivers, NonWingedHardDrivers, NonWingedInsaneDrivers;
    static const std::array<Driver, 8> WingedEasyDrivers, WingedMediumDrivers, WingedHardDrivers, WingedInsaneDrivers;
    static const std::array<Driver, 8> BigBlockModifiedEasyDrivers, BigBlockModifiedMediumDrivers, BigBlockModifiedHardDrivers,
        BigBlockModifiedInsaneDrivers;

    /// The career's track order; race k of a series runs on entry k modulo 8.
    static const std::array<Tracks, 8> CareerStage;

    /// The profile of every roster driver, one per `Driver` value in value order: what
    /// the application manager registers unless its scene gives others.
    static const std::vector<VOQDriver>& DriverProfiles();

    // ---- assists ----
    static constexpr float FullAssistSteerRatio = 0.3f;
    static constexpr float NormalAssistSteerRatio = 0.25f;
    static constexpr float LimitedAssistSteerRatio = 0.12f;
    static constexpr float NoAssistSteerRatio = 0.01f;
    static constexpr float FullSteeringLimit = 0.3f;
    static constexpr float OtherSteeringLimit = 0.2f;

    // ---- tyre friction balance, by car class and track ----
    static constexpr float DEFAULT_TIRE_FRICTION_BALANCE_WINGED = 0.467f;
    static constexpr float DEFAULT_TIRE_FRICTION_BALANCE_NON_WINGED = 0.492f;
    static constexpr float DEFAULT_TIRE_FRICTION_BALANCE_MIDGET = 0.481f;
    static constexpr float DEFAULT_TIRE_FRICTION_BALANCE_BB_MODIFIED = 0.467f;
    /// Rows in `CarTypes` order, columns in `Tracks` order.
    static const std::array<std::array<float, 8>, 4> TIRE_FRICTION_BALANCE;

    // ---- ranked races ----
    static constexpr int MP_RANK_POINTS_FOR_FIRST_PLACE = 3;
    static constexpr int MP_RANK_POINTS_FOR_SECOND_PLACE = 2;
    static constexpr int MP_RANK_POINTS_FOR_THIRD_PLACE = 1;
    static constexpr int MP_RANK_POINTS_FOR_LAST_OR_QUIT_PLACE = -1;
    static constexpr int MP_RANK_NO_POINTS = 0;

    /// "1" to "21" for the finishing positions 1 to 21.
    static const std::map<int, std::string> POSITION_INT_TO_STRING;
    /// Rich text (bold, colour) for the loading screen.
    static const std::array<std::string, 12> LoadingTips;

    // ---- texts and scene names ----
    static constexpr std::string_view ELLIPSES_TEXT = "...";
    static constexpr std::string_view EMPTY_TEXT = "-";
    static constexpr std::string_view POSITIVE_SIGN_TEXT = "+";
    static constexpr std::string_view EMPTY_SCENE = "Empty";
    static constexpr std::string_view BOOTSTRAP_SCENE = "Bootstrap";
    static constexpr std::string_view AI_ABBREVIATION = "AI";
    static constexpr std::string_view SUCCESS_KEY = "Success";
    static constexpr std::string_view DEFAULT_DEVICE_NAME = "NoDeviceName";
    static constexpr int MAX_CHARS_IN_DEVICE_NAME = 25;
    static constexpr std::string_view PROJECT_CODE = "QK";
    static constexpr std::string_view APPLICATION_VERSION_PLATFORM_SUFFIX = "Android";
    /// The build's environment name.
    static const std::string ENVIRONMENT;
    /// Joined with ENVIRONMENT as "{0}_{1}" into the version the room service is joined with.
    static constexpr std::string_view PHOTON_VERSION_NUMBER = "3";
    /// The change-list text shown in the application version.
    static constexpr std::string_view PERFORCE_CHANGELIST_FILE_PATH = "VOQ/P4_CL.txt";

    // ---- support mail and logs ----
    static constexpr std::string_view TEMPLATE_SUBJECT = "[RV-QK Logs - v{0}] - '{1}'";
    static constexpr std::string_view TEMPLATE_BODY = "Name:{0}{1}{0}{0}Contact Email:{0}{2}{0}{0}Comment:{0}'{3}'";
    /// Joined to the log service's base address. That address, the web sites, the social
    /// page, the support address, the chat invite and the store page are configuration
    /// (`GameConfiguration`), empty meaning none.
    static constexpr std::string_view WEB_SERVICE_LOG_SUBMISSION_ENDPOINT = "VOPostService.svc/VOPost/requestlogssubmission";

    // ---- laps, cars, online ----
    static constexpr int MIN_LAP_VALUE = 5;
    static constexpr int MAX_LAP_VALUE = 100;
    static constexpr int NUMBER_OF_AI_CARS = 10;
    static constexpr int RESTART_MAX_TIME = 60;
    static constexpr std::uint8_t MULTIPLAYER_DEFAULT_PLAYER_COUNT = 15;
    static constexpr int MIN_PLAYERS_FOR_MP_RANKED_RACE = 4;
    static constexpr std::string_view MP_RANK_LEADERBOARD_NAME_KEY = "MPRankLeaderboard";
    static constexpr int NUMBER_OF_GAMES_TO_SHOW_STATS = 3;
    static constexpr int AFK_TIMER = 300;  ///< s without touch or key before an idle race is left
    /// The name `BBModifiedCar` was saved under by earlier versions.
    static constexpr std::string_view BB_MODIFIED_OLD_ENUM_VALUE = "BigBlockModifiedCar";
    static constexpr bool VERSION_MANAGER_PERFORM_LATEST_APPLICATION_VERSION_CHECK = true;

    // ---- controls ----
    static constexpr float MIN_TILT_ANGLE = 1.f;
    static constexpr float MAX_TILT_ANGLE = 1.8f;
    static constexpr float MIN_DEAD_ZONE_ANGLE = 0.f;
    static constexpr float MAX_DEAD_ZONE_ANGLE = 10.f;
    static constexpr float MAX_CONTROLLER_DEAD_ZONE_ANGLE = 15.f;
    static constexpr float MIN_SENSITIVITY = 0.1f;
    static constexpr float MAX_SENSITIVITY = 2.f;
    static constexpr float MAX_TILT_SENSITIVITY = 3.f;
    static constexpr float MIN_EXTERNAL_CONTROLLER_SENSITIVITY = -1.f;
    static constexpr float MAX_EXTERNAL_CONTROLLER_SENSITIVITY = 1.f;
    static constexpr float ARROW_SENSITIVITY_DECEL_MS_VALUE = 0.15f;
    static constexpr float ARROW_SENSITIVITY_DELTA_MS_VALUE = 400.f;
    static constexpr float DEFAULT_ARROW_SENSITIVITY_MS_VALUE = 750.f;
    static constexpr float STEERING_DELTA_ANGLE_VALUE = 50.f;
    static constexpr float DEFAULT_STEERING_TURN_ANGLE_VALUE = 200.f;
    static constexpr float WheelsRotationMultiplier = 2.f;
    static constexpr float NAVIGATION_SCROLL_SPEED = 0.025f;

    // ---- enumeration sizes ----
    static const int CONTROLMODE_LENGTH;
    static const int AIDIFFICULTY_LENGTH;
    static const int CARTYPES_LENGTH;
    static const int TRACKS_LENGTH;
    static const int DriverLength;

    // ---- audio mixer (dB) and its keys ----
    static constexpr float MIXER_MIN_VALUE = -80.f;
    static constexpr float MIXER_MAX_VALUE = 0.f;
    static constexpr float SFX_MIXER_MAX_VALUE = -0.04f;
    static constexpr float MIXER_FADEOUT_VALUE = -60.f;
    static constexpr std::string_view SFX_PARAMETER_NAME = "SFX";
    static constexpr std::string_view MUSIC_PARAMETER_NAME = "Music";
    static constexpr std::string_view VEHICLE_BUS_PARAMETER_NAME = "VehicleSounds";
    static constexpr std::string_view SFX_VOLUME_KEY = "SFX_VOLUME_KEY";
    static constexpr std::string_view MUSIC_VOLUME_KEY = "MUSIC_VOLUME_KEY";

    // ---- dirt and effects ----
    static constexpr float DIRT_PER_STEP = 0.025f;
    static constexpr int STEPS_TO_DIRTY_OVERALL = 40;
    static constexpr int SCREEN_DIRT_POOL_COUNT = 100;
    static constexpr float DURATION_TO_CLEAN_DIRT = 0.2f;     ///< s
    static constexpr float TIME_TO_DIRT_COMPLETELY = 120.f;   ///< s
    static constexpr float TIME_PER_DIRT_CLEAN_STEP = 0.01f;  ///< s
    static constexpr float MAX_DISTANCE_TO_USE_VFX = 60.f;    ///< m from the camera
    static constexpr float SHADER_OUTLINE_EDITOR = 0.3f;
    static constexpr float SHADER_OUTLINE_MOBILES = 0.1f;
    static constexpr std::string_view SHADER_OUTLINE_PROPERTY = "_Outline";
    static constexpr int LENS_FLARE_IGNORE_LAYER_NUMBER = 10;

    // ---- gauges ----
    static constexpr float MIN_GAS_NEEDLE_ANGLE = 0.f;     ///< degrees
    static constexpr float MAX_GAS_NEEDLE_ANGLE = -140.f;  ///< degrees
    static constexpr float MAX_ENGINE_RPM_TO_ANIMATE_GAS_NEEDLE = 3900.f;

    // ---- screen layout ----
    static constexpr float IPHONE_X_SCALE_FOR_STATIC_UI = 0.825f;
    /// Offsets of a screen rectangle's top-right and bottom-left corners on a notched screen, canvas units.
    static const platform::Vec2 IPHONE_X_OFFSET_MAX;
    static const platform::Vec2 IPHONE_X_OFFSET_MIN;
    static constexpr platform::Color LIST_RESULTS_DEFAULT_TEXT_COLOUR{1.f, 1.f, 1.f, 1.f};
    static constexpr platform::Color LIST_RESULTS_ALTERNATE_TEXT_COLOUR{0.8f, 0.8f, 0.8f, 1.f};
    static constexpr platform::Color LIST_RESULTS_PLAYER_TEXT_COLOUR{1.f, 1.f, 1.f, 1.f};

    // ---- operations ----
    /// One of `LoadingTips`, each equally likely (the running world's random source).
    static const std::string& GetRandomLoadingTip();
    /// On a notched screen moves the rectangle's corners in by the notch offsets.
    static void OffsetRectTransfromIfIphoneX(platform::RectTransform& rect);
    /// On a notched screen sets the object's local scale to (scale, scale, 0).
    static void ScaleTransfromIfIphoneX(platform::SceneObject& object, float scale);

    /// Steering assist ratio of the player's assist preference.
    static float SteerAssistRatio();
    static float SteerAssistRatio(SteeringAssistState assist);
    static float TractionControlRatio();
    static float AeroDrag();
    static float SteerLimitRatio();
    /// Tyre friction balance of the current race's car class on its track (logged).
    static float TireFrictionBalance();
    static float TireFrictionBalance(CarTypes car, Tracks track);

    /// Ranked points for a 1-based finishing position. `driversInRace` is the number of
    /// cars in the standings, none when there is no track scene: then, and for the last
    /// place, a position below third costs a point.
    static int GetMPRankPointsForPosition(int position, std::optional<int> driversInRace);

    /// The class of the first roster (Winged, NonWinged, Midget, BigBlockModified) that lists the driver.
    static CarTypes GetCarTypeForDriver(Driver driver);
    static Roster GetDriversForCarType(CarTypes carType);
    /// A new list of the roster's value names, in roster order.
    static std::vector<std::string> GetDriverNamesForCarType(CarTypes carType);

    /// The first registered profile of the driver, else null (logged).
    static const VOQDriver* GetDriverData(Driver driver);
    /// For a text that is exactly a `Driver` name: that driver's profile; other texts: null, silently.
    static const VOQDriver* GetDriverData(std::string_view driverName);
    /// The profile of the first registered driver with exactly this real name, else null.
    static const VOQDriver* GetDriverDataFromRealName(std::string_view driverRealName);

    /// "DriverData/{class}/{first}_{second}": where the driver's skin for a class is found.
    static std::string GetDriverResourcePath(Driver driver, CarTypes carType);
    /// The driver's skin picture, null when the resource is missing.
    static std::shared_ptr<platform::Texture> GetDriverResource(Driver driver, CarTypes carType);
    /// How pictures are found by resource path; installed by whoever builds the content.
    using TextureFinder = std::function<std::shared_ptr<platform::Texture>(const std::string& resourcePath)>;
    static void SetTextureFinder(TextureFinder finder);
};

template <>
struct VOQ::Util::Helpers::EnumDescriptions<GameConstants::CarTypes> {
    using E = GameConstants::CarTypes;
    static constexpr EnumDescription<E> TABLE[] = {
        {E::WingedCar, "410 Wing"}, {E::NonWingedCar, "Non Wing"}, {E::MidgetCar, "Midgets"}, {E::BBModifiedCar, "Big Block Modified"}};
};

template <>
struct VOQ::Util::Helpers::EnumDescriptions<GameConstants::Tracks> {
    using E = GameConstants::Tracks;
    static constexpr EnumDescription<E> TABLE[] = {
        {E::CushinPushin, "Cushin Pushin"},     {E::VXM, "Vostrel Motorplex"},      {E::ElbowsUp, "Elbows Up"},
        {E::Floodplains, "Floodplains"},        {E::TheClip, "The Clip"},           {E::DownUnderSpeedway, "Down Under Speedway"},
        {E::AtomicSpeedway, "Atomic Speedway"}, {E::SlideJobCity, "Slide Job City"}};
};

template <>
struct VOQ::Util::Helpers::EnumDescriptions<GameConstants::DayNight> {
    using E = GameConstants::DayNight;
    static constexpr EnumDescription<E> TABLE[] = {{E::Day, "Day Time"}, {E::Night, "Night Time"}, {E::SunSet, "Sunset"}};
};

template <>
struct VOQ::Util::Helpers::EnumDescriptions<GameConstants::ControlMode> {
    using E = GameConstants::ControlMode;
    static constexpr EnumDescription<E> TABLE[] = {{E::DirectionalArrows, "Directional Arrows"},
                                                   {E::VirtualWheel, "Virtual Wheel"},
                                                   {E::TiltSteering, "Tilt Steering"},
                                                   {E::ExternalController, "Controller"}};
};

template <>
struct VOQ::Util::Helpers::EnumDescriptions<GameConstants::CareerSeries> {
    using E = GameConstants::CareerSeries;
    static constexpr EnumDescription<E> TABLE[] = {
        {E::MidgetCarEasy, "Midgets Easy"},
        {E::MidgetCarMedium, "Midgets Medium"},
        {E::MidgetCarHard, "Midgets Hard"},
        {E::MidgetCarInsane, "Midgets Insane"},
        {E::NonWingedCarEasy, "Non Wing Easy"},
        {E::NonWingedCarMedium, "Non Wing Medium"},
        {E::NonWingedCarHard, "Non Wing Hard"},
        {E::NonWingedCarInsane, "Non Wing Insane"},
        {E::WingedCarEasy, "410 Wing Easy"},
        {E::WingedCarMedium, "410 Wing Medium"},
        {E::WingedCarHard, "410 Wing Hard"},
        {E::WingedCarInsane, "410 Wing Insane"},
        {E::BBModifiedCarEasy, "Big Block Modified Easy"},
        {E::BBModifiedCarMedium, "Big Block Modified Medium"},
        {E::BBModifiedCarHard, "Big Block Modified Hard"},
        {E::BBModifiedCarInsane, "Big Block Modified Insane"},
    };
};

/*
 * Defines the shared tables and the lookups over them. Overloads without arguments take the
 * current car, track or assist from the managers and pass them to the overload that does the
 * lookup. Rosters link drivers to car classes, while profiles come from the application manager's
 * registered list. Skins need a finder installed through SetTextureFinder first; until then
 * GetDriverResource returns null.
 */
#include "core/GameConstants.h"

#include <stdexcept>

#include <boost/mp11/algorithm.hpp>

#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/VOQDriver.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnvironmentName.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/math/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/RectTransform.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

// Counts the enumerators named in the describe macro, so a value missing there is not counted. The
// count is one past the highest value only while values run from 0 without gaps: Tracks ends at 7
// and gives 8.
template <class E>
constexpr int LengthOf() {
    return static_cast<int>(boost::mp11::mp_size<boost::describe::describe_enumerators<E>>::value);
}

// A function-local static is built on first use, so a finder can be installed even while other
// files' globals are still being initialised.
GameConstants::TextureFinder& Finder() {
    static GameConstants::TextureFinder finder;
    return finder;
}

std::string Highlight(const char* text) {
    return std::string("<b><color=#ffd64f>") + text + "</color></b>";
}

}  // namespace

// This order is not the enum's: entry 1 is ElbowsUp, whose value is 2. Look the track up here
// instead of casting a stage number to Tracks.
const std::array<GameConstants::Tracks, 8> GameConstants::CareerStage{
    Tracks::CushinPushin, Tracks::ElbowsUp,     Tracks::Floodplains,    Tracks::VXM,
    Tracks::TheClip,      Tracks::SlideJobCity, Tracks::AtomicSpeedway, Tracks::DownUnderSpeedway};

// Indexed by the enum values themselves, so renumbering CarTypes or Tracks would silently shift
// the figures. NonWingedCar on TheClip is row 1, column 4: 0.473.
const std::array<std::array<float, 8>, 4> GameConstants::TIRE_FRICTION_BALANCE{{
    {0.492f, 0.482f, 0.501f, 0.488f, 0.485f, 0.490f, 0.470f, 0.466f},  // WingedCar
    {0.475f, 0.465f, 0.480f, 0.475f, 0.473f, 0.480f, 0.487f, 0.474f},  // NonWingedCar
    {0.490f, 0.485f, 0.500f, 0.498f, 0.490f, 0.495f, 0.485f, 0.485f},  // MidgetCar
    {0.480f, 0.475f, 0.480f, 0.478f, 0.475f, 0.481f, 0.475f, 0.475f},  // BBModifiedCar
}};

// Filled by a lambda called on the spot so that the map itself can be const. Positions outside 1
// to 21 have no entry, and a const map has no operator[], so callers need find or at.
const std::map<int, std::string> GameConstants::POSITION_INT_TO_STRING = [] {
    std::map<int, std::string> texts;
    for (int position = 1; position <= 21; ++position) texts.emplace(position, std::to_string(position));
    return texts;
}();

// The header fixes the size at 12. Removing a tip without lowering that number would leave an
// empty string that could still be drawn.
const std::array<std::string, 12> GameConstants::LoadingTips{
    "Only lap times achieved during " + Highlight("Hotlaps") + " or " + Highlight("Multiplayer") + " races are ranked on the Leaderboards!",
    "Try fine-tuning your controls if you are having trouble handling your car.",
    "Follow " + Highlight("Vostrel Racing") + " on our social page for the latest news.",
    "Login to " + Highlight("Facebook") + " to save your game progress.",
    "Race against other drivers from across the globe in " + Highlight("Multiplayer") + ".",
    "You can reset your " + Highlight("Career") + " progress from the settings menu.",
    "Challenge yourself against the best AI opponents out there on " + Highlight("Insane") + " difficulty level.",
    "Having trouble controlling your car? Try different control methods: " + Highlight("Tilt") + ", " + Highlight("Directional Arrows") +
        " or " + Highlight("Virtual Wheel") + ".",
    "You need to be " + Highlight("online") + " to save your best lap times on the " + Highlight("Leaderboard") + ".",
    "You can increase your " + Highlight("Multiplayer Rank") + " by finishing in the " + Highlight("top 3") +
        " of a multiplayer race (minimum 4 Players).",
    "Multiplayer races of " + Highlight("4 or more players") + " automatically become " + Highlight("Ranked races") + ".",
    "In " + Highlight("Ranked Multiplayer") + " races not finishing in the top 3 or quitting the race will incur a " +
        Highlight("penalty") + " to your Ranking Points.",
};

const std::string GameConstants::ENVIRONMENT = EnumHelpers::Name(VOQ::Util::EnvironmentName::Live);

const int GameConstants::CONTROLMODE_LENGTH = LengthOf<ControlMode>();
const int GameConstants::AIDIFFICULTY_LENGTH = LengthOf<AIDifficulty>();
const int GameConstants::CARTYPES_LENGTH = LengthOf<CarTypes>();
const int GameConstants::TRACKS_LENGTH = LengthOf<Tracks>();
const int GameConstants::DriverLength = LengthOf<Driver>();

const platform::Vec2 GameConstants::IPHONE_X_OFFSET_MAX{-35.f, 0.f};
const platform::Vec2 GameConstants::IPHONE_X_OFFSET_MIN{60.f, 10.f};

const std::string& GameConstants::GetRandomLoadingTip() {
    // Used only when no world is running; otherwise the draw advances the world's own random
    // sequence.
    static platform::Random fallback;
    platform::World* world = platform::World::Current();
    platform::Random& random = world ? world->GetRandom() : fallback;
    // The index must stay within 0 to 11; the upper argument, 12, is one past the last tip.
    return LoadingTips[static_cast<std::size_t>(random.Range(0, static_cast<int>(LoadingTips.size())))];
}

void GameConstants::OffsetRectTransfromIfIphoneX(platform::RectTransform& rect) {
    const ApplicationManager* application = ApplicationManager::Instance();
    if (!application || !application->IsIphoneXPlusSeries()) return;
    // The rectangle keeps its anchors; its corners sit at these offsets from them.
    const platform::Vec2 size = IPHONE_X_OFFSET_MAX - IPHONE_X_OFFSET_MIN;
    rect.SetSizeDelta(size);
    // The position is that of the pivot, so it depends on where the pivot lies between the
    // corners. The size is (-95, -10); with a pivot of (0.5, 0.5) the position is (60 - 47.5, 10 -
    // 5) = (12.5, 5).
    rect.SetAnchoredPosition(IPHONE_X_OFFSET_MIN + size * rect.Pivot());
}

void GameConstants::ScaleTransfromIfIphoneX(platform::SceneObject& object, float scale) {
    const ApplicationManager* application = ApplicationManager::Instance();
    // Replaces the local scale instead of multiplying it, so repeated calls do not add up.
    if (application && application->IsIphoneXPlusSeries()) object.GetTransform().SetLocalScale({scale, scale, 0.f});
}

namespace {

// Source of the assist level for all the ratios below. It is read afresh on each call, so a
// changed preference shows at the next query.
GameConstants::SteeringAssistState PreferredAssist() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->SteerAssist() : GameConstants::SteeringAssistState::NormalAssist;
}

}  // namespace

float GameConstants::SteerAssistRatio() {
    return SteerAssistRatio(PreferredAssist());
}

float GameConstants::SteerAssistRatio(SteeringAssistState assist) {
    switch (assist) {
        case SteeringAssistState::FullAssist:
            return FullAssistSteerRatio;
        case SteeringAssistState::NormalAssist:
            return NormalAssistSteerRatio;
        case SteeringAssistState::LimitedAssist:
            return LimitedAssistSteerRatio;
        case SteeringAssistState::NoAssist:
            return NoAssistSteerRatio;
    }
    // Reached only by a number that matches no enumerator, such as one cast from stored data. The
    // fallback here is full assist, 0.3, whereas missing preferences count as normal assist, 0.25.
    platform::Log::Warning(platform::Format("No assist values for {0}. Returning full assist.", EnumHelpers::Name(assist)));
    return FullAssistSteerRatio;
}

// Unlike the steering ratio, this value and the next two separate only full assist from the rest:
// NoAssist gets the same 0.4 as NormalAssist.
float GameConstants::TractionControlRatio() {
    return PreferredAssist() == SteeringAssistState::FullAssist ? 0.5f : 0.4f;
}

float GameConstants::AeroDrag() {
    return PreferredAssist() == SteeringAssistState::FullAssist ? 0.75f : 0.f;
}

float GameConstants::SteerLimitRatio() {
    return PreferredAssist() == SteeringAssistState::FullAssist ? FullSteeringLimit : OtherSteeringLimit;
}

float GameConstants::TireFrictionBalance() {
    const ApplicationManager* application = ApplicationManager::Instance();
    if (!application) {
        VOQDebug::LogError("No application manager: no car class or track to set the tire friction for.");
        return DEFAULT_TIRE_FRICTION_BALANCE_WINGED;
    }
    // Both selections are read inside the try, so an invalid_argument thrown while reading them
    // ends in a log line and the winged default.
    try {
        return TireFrictionBalance(application->CurrentSelectedCar(), application->CurrentSelectedTrack());
    } catch (const std::invalid_argument& error) {
        VOQDebug::LogErrorFormat("Cannot set the tire friction: {0}", error.what());
        return DEFAULT_TIRE_FRICTION_BALANCE_WINGED;
    }
}

float GameConstants::TireFrictionBalance(CarTypes car, Tracks track) {
    static constexpr float CLASS_DEFAULTS[] = {DEFAULT_TIRE_FRICTION_BALANCE_WINGED, DEFAULT_TIRE_FRICTION_BALANCE_NON_WINGED,
                                               DEFAULT_TIRE_FRICTION_BALANCE_MIDGET, DEFAULT_TIRE_FRICTION_BALANCE_BB_MODIFIED};
    const int row = static_cast<int>(car);
    const int column = static_cast<int>(track);
    float value = DEFAULT_TIRE_FRICTION_BALANCE_WINGED;
    // The bounds are tested before indexing because operator[] does not check them. An unknown
    // track falls back to the class default, so MidgetCar with track 9 gives 0.481; an unknown
    // class keeps the winged default, 0.467, whatever the track.
    if (row >= 0 && row < 4) value = (column >= 0 && column < 8) ? TIRE_FRICTION_BALANCE[row][column] : CLASS_DEFAULTS[row];
    VOQDebug::LogFormat("<color=#EE99DD>Setting tire friction. {0} @ {1} ==> {2}</color>", car, track, value);
    return value;
}

int GameConstants::GetMPRankPointsForPosition(int position, std::optional<int> driversInRace) {
    // The top three are settled before the last-place test, so second in a race of two earns 2
    // points and not the penalty.
    switch (position) {
        case 1:
            return MP_RANK_POINTS_FOR_FIRST_PLACE;
        case 2:
            return MP_RANK_POINTS_FOR_SECOND_PLACE;
        case 3:
            return MP_RANK_POINTS_FOR_THIRD_PLACE;
        default:
            break;
    }
    // The empty case is tested first, which keeps the dereference valid. With 8 drivers, positions
    // 4 to 7 give 0 and position 8 gives -1; a position beyond the count also costs a point.
    if (!driversInRace || position >= *driversInRace) return MP_RANK_POINTS_FOR_LAST_OR_QUIT_PLACE;
    return MP_RANK_NO_POINTS;
}

namespace {

bool Lists(GameConstants::Roster roster, GameConstants::Driver driver) {
    for (GameConstants::Driver entry : roster)
        if (entry == driver) return true;
    return false;
}

}  // namespace

GameConstants::CarTypes GameConstants::GetCarTypeForDriver(Driver driver) {
    // The order of these tests decides the class of a driver who sits on several rosters. This is
    // therefore no exact inverse of GetDriversForCarType: a driver taken from the midget roster
    // comes back as WingedCar if the winged roster lists him too.
    if (Lists(WingedDrivers, driver)) return CarTypes::WingedCar;
    if (Lists(NonWingedDrivers, driver)) return CarTypes::NonWingedCar;
    if (Lists(MidgetDrivers, driver)) return CarTypes::MidgetCar;
    if (Lists(BigBlockModifiedDrivers, driver)) return CarTypes::BBModifiedCar;
    VOQDebug::LogWarningFormat("Driver {0} is not listed under Winged/NonWinged, Midgets or BigBlockModified.", driver);
    return CarTypes::WingedCar;
}

// Returns a view of a static array, so nothing is copied and the caller has nothing to free.
GameConstants::Roster GameConstants::GetDriversForCarType(CarTypes carType) {
    switch (carType) {
        case CarTypes::WingedCar:
            return WingedDrivers;
        case CarTypes::NonWingedCar:
            return NonWingedDrivers;
        case CarTypes::MidgetCar:
            return MidgetDrivers;
        case CarTypes::BBModifiedCar:
            return BigBlockModifiedDrivers;
    }
    VOQDebug::LogErrorFormat("No drivers found for {0}. Returning Winged drivers", carType);
    return WingedDrivers;
}

std::vector<std::string> GameConstants::GetDriverNamesForCarType(CarTypes carType) {
    std::vector<std::string> names;
    for (Driver driver : GetDriversForCarType(carType)) names.push_back(EnumHelpers::Name(driver));
    return names;
}

const VOQDriver* GameConstants::GetDriverData(Driver driver) {
    if (const ApplicationManager* application = ApplicationManager::Instance())
        for (const VOQDriver& profile : application->RegisteredDrivers)
            if (profile.DriverRef == driver) return &profile;
    VOQDebug::LogErrorFormat("No registered driver data for {0}", driver);
    return nullptr;
}

const VOQDriver* GameConstants::GetDriverData(std::string_view driverName) {
    Driver driver{};
    // The name is copied because enum_from_string needs a null-terminated text, which a
    // string_view does not promise. An unknown name returns null without a log line; a known name
    // without a profile is logged by the other overload.
    if (driverName.empty() || !boost::describe::enum_from_string(std::string(driverName).c_str(), driver)) return nullptr;
    return GetDriverData(driver);
}

const VOQDriver* GameConstants::GetDriverDataFromRealName(std::string_view driverRealName) {
    const ApplicationManager* application = ApplicationManager::Instance();
    if (!application) return nullptr;
    for (const VOQDriver& profile : application->RegisteredDrivers)
        if (profile.RealName == driverRealName) return GetDriverData(profile.DriverRef);
    return nullptr;
}

std::string GameConstants::GetDriverResourcePath(Driver driver, CarTypes carType) {
    const std::string name = EnumHelpers::Name(driver);
    const std::size_t split = name.find('_');
    const std::string first = name.substr(0, split);
    std::string second;
    if (split != std::string::npos) {
        const std::size_t end = name.find('_', split + 1);
        // Keeps only the text between the first and second underscore: Rusty_Draveck gives
        // "Draveck", and A_B_C would give "B". A name with no underscore leaves this part empty,
        // and the path then ends in an underscore.
        second = name.substr(split + 1, end == std::string::npos ? std::string::npos : end - split - 1);
    }
    return platform::Format("DriverData/{0}/{1}_{2}", EnumHelpers::Name(carType), first, second);
}

std::shared_ptr<platform::Texture> GameConstants::GetDriverResource(Driver driver, CarTypes carType) {
    const TextureFinder& finder = Finder();
    // Calling an empty std::function throws, so the finder is tested first.
    return finder ? finder(GetDriverResourcePath(driver, carType)) : nullptr;
}

void GameConstants::SetTextureFinder(TextureFinder finder) {
    // Replaces any earlier finder; passing an empty one makes GetDriverResource return null again.
    Finder() = std::move(finder);
}

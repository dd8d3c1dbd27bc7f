/*
 * Moves the player between menu, race and popup screens and remembers the path taken in
 * `history_`. Each change runs through `ShowUI` in one order: the history is updated first, then
 * the background and top bar are switched, `HideAllUI` turns the screens off, and `Display` turns
 * the target on. The later steps ask `CurrentUIScreen` and `PreviousUIScreen` about the new state,
 * so the history has to be settled before them. The race exits trim the history before they
 * navigate. The picture getters stand apart from this and only turn enumeration values into sprite
 * library paths.
 */
#include "ui/shell/UIManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/ApplicationManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/ComponentHelpers.h"
#include "core/util/EnumHelpers.h"
#include "online/MultiPlayerLobbyUI.h"
#include "online/MultiPlayerWaitingRoomUI.h"
#include "online/MultiplayerMenuUI.h"
#include "online/PlayerAPI.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/SpriteLibrary.h"
#include "ui/race/CarRenderTexture.h"
#include "ui/race/CarSelectionUI.h"
#include "ui/race/CareerUI.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/RaceOptionsUI.h"
#include "ui/race/RaceSetupUI.h"
#include "ui/race/TrackSelectionUI.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/GenericWarningUI.h"
#include "ui/shell/HomeScreenUI.h"
#include "ui/shell/LeaderboardsUI.h"
#include "ui/shell/LinkErrorUI.h"
#include "ui/shell/LoadingScreenUI.h"
#include "ui/shell/NameEntryUI.h"
#include "ui/shell/StatisticsUI.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/VersionErrorUI.h"
#include "vehicle/CF2VOQManager.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::ComponentHelpers;
using VOQ::Util::Helpers::EnumHelpers;
using VOQ::Util::Helpers::TypeName;
using Screen = UIManager::UIScreen;

namespace {

// A null handle is skipped, so a layout may leave a field empty and navigation still runs through.
// It accepts any type with a `Show(bool)`, which is how the car preview passes through it as well.
// `T` must be a complete type here, hence the include for each screen above.
template <class T>
void ShowScreen(const platform::Handle<T>& screen, bool state) {
    if (T* target = screen.Get()) target->Show(state);
}

// `ShowUI` uses this one answer for both the background canvas and the top bar, so the two appear
// and vanish together. The warning popups count as menu screens and keep both.
bool ShowsMenuBackground(Screen screen) {
    return screen != Screen::None && screen != Screen::InGame && screen != Screen::LoadingScreen && screen != Screen::EndOfGame;
}

}  // namespace

// A screen asked for before the registry's first frame (a race started straight away) stands.
void UIManager::OnFirstFrame() {
    if (history_.empty()) ShowUI(Screen::HomeScreen);
    InitScreenDirtPooler();
}

// A single entry reads as the home screen whatever it holds: with only LoadingScreen recorded, the
// answer is still HomeScreen.
Screen UIManager::CurrentUIScreen() const {
    if (history_.empty()) return Screen::None;
    if (history_.size() == 1) return Screen::HomeScreen;
    const Screen last = history_.back();
    // Only the answer changes; `history_` still ends with InGame. Until the `PlayerAPI` instance
    // exists, `ShowUI(InGame)` is therefore not taken for a repeat of the current screen and shows
    // the race display again.
    if (last == Screen::InGame && !PlayerAPI::Instance()) return Screen::HomeScreen;
    return last;
}

// For HomeScreen, CarSelection, TrackSelection the answer is CarSelection. The two size checks
// must come first, because `size() - 2` is unsigned and would wrap around for fewer than two
// entries. Unlike `CurrentUIScreen`, this reports a stored InGame entry as it is.
Screen UIManager::PreviousUIScreen() const {
    if (history_.empty()) return Screen::None;
    if (history_.size() == 1) return Screen::HomeScreen;
    return history_[history_.size() - 2];
}

// The checks run in sequence and the first failure throws, so one run reports one missing piece.
// It needs the child components to exist already, since empty fields are filled from them.
void UIManager::CheckWiring() {
    ComponentHelpers::CheckChildComponentExists(this, HomeScreenUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, CarSelectionUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, TrackSelectionUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, RaceSetupUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, LoadingScreenUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, InGameScreenUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, RaceOptionsUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, EndOfGameUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, NameEntryUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, VersionErrorUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, LinkErrorUInstance);
    ComponentHelpers::CheckChildComponentExists(this, LeaderboardsUInstance);
    ComponentHelpers::CheckChildComponentExists(this, CareerUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, StatisticsUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, TopBarUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, AppSettingsUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, MultiplayerMenuUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, MultiPlayerLobbyUIInstance);
    ComponentHelpers::CheckChildComponentExists(this, MultiPlayerWaitingRoomUIInstance);
    // The shell has several canvases, so the dirt's cannot be guessed from the children.
    platform::Canvas* dirt = DirtOnScreenCanvas ? DirtOnScreenCanvas->GetComponent<platform::Canvas>() : nullptr;
    // An empty field and an object without a `Canvas` on it end in the same message.
    if (!dirt) throw std::runtime_error(platform::Format("Child component of type '{0}' is missing", TypeName<platform::Canvas>()));
    ComponentHelpers::CheckReferenceSet(this, CarRenderTextureInstance);
    platform::SpriteLibrary& pictures = GetWorld().GetService<platform::SpriteLibrary>();
    // These six paths are the only pictures checked up front. The glow variants, the
    // `BBModifiedCar` class, the control modes and the track icons are not covered here.
    for (const char* path : {"TimeOfDay/Day", "TimeOfDay/Sunset", "TimeOfDay/Night", "CarClasses/MidgetCar", "CarClasses/WingedCar",
                             "CarClasses/NonWingedCar"})
        ComponentHelpers::CheckReferenceSet(this, pictures.Find(path));
}

void UIManager::ShowUI(Screen screen) {
    // Screens call back into the registry from their Show, so everything read here is
    // read before anything is shown.
    if (screen == CurrentUIScreen()) return;
    // Going back shortens the trail: with HomeScreen, CarSelection, TrackSelection recorded,
    // `ShowUI(CarSelection)` removes TrackSelection and leaves HomeScreen, CarSelection. Appending
    // instead would let two screens bounce between each other and grow the history without end.
    if (screen == PreviousUIScreen()) {
        const auto current = std::ranges::find(history_, CurrentUIScreen());
        // The lookup can fail, because `CurrentUIScreen` may answer HomeScreen when no such entry
        // is stored, and erasing `end()` is undefined behaviour.
        if (current != history_.end()) history_.erase(current);
        VOQDebug::LogFormat("Setting UI to first layer to avoid cyclic flow. {0}", CurrentUIScreen());
    } else if (std::ranges::find(history_, screen) == history_.end()) {
        // Reached only for a screen not yet recorded, which keeps the entries unique. The searches
        // by value here and in `ClearNavigationHistoryFromScreen` rely on that.
        history_.push_back(screen);
    }
    const bool background = ShowsMenuBackground(screen);
    if (platform::SceneObject* object = MainBackgroundCanvas.Get()) object->SetActive(background);
    if (TopBarUI* bar = TopBarUIInstance.Get()) {
        const ApplicationManager* application = ApplicationManager::Instance();
        const bool inRace = application && application->IsInRace();
        const bool online = application && application->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer;
        // Outside a race, CarSelection gets Home, Back and Statistics. In an offline race,
        // RaceOptionsScreen gets Home, Resume and Restart; an online race loses Restart too.
        // HomeScreen outside a race keeps only Statistics and is the one screen that refreshes the
        // news.
        bar->Show(background, screen != Screen::HomeScreen, screen != Screen::HomeScreen && !inRace, inRace, inRace && !online,
                  !inRace && CurrentUIScreen() != Screen::StatisticsScreen, screen == Screen::HomeScreen);
    }
    // Hiding comes before `Display`, as it also turns off the target, the car preview and the dirt
    // canvas; the other way round the new screen would vanish at once. The top bar is not among
    // the things hidden, so its state set above survives.
    HideAllUI();
    VOQDebug::LogFormat("Showing UI: {0}", screen);
    Display(screen);
    if (CarRenderTexture* preview = CarRenderTextureInstance.Get()) preview->SetCarRotationForScreen(screen);
}

// Must run after `HideAllUI`, which switches the preview off on each navigation. A screen that
// wants the car has to ask for it again in `Display`.
void UIManager::ShowCarPreview() {
    if (CarRenderTexture* preview = CarRenderTextureInstance.Get()) preview->Show(true);
}

// Expects `HideAllUI` to have run and the history to be updated, so each case only turns on what
// its screen needs.
void UIManager::Display(Screen screen) {
    switch (screen) {
        case Screen::HomeScreen:
            ShowCarPreview();
            ShowScreen(HomeScreenUIInstance, true);
            break;
        case Screen::InGame:
            ShowScreen(InGameScreenUIInstance, true);
            if (platform::SceneObject* dirt = DirtOnScreenCanvas.Get()) dirt->SetActive(true);
            break;
        case Screen::CarSelection:
            ShowCarPreview();
            ShowScreen(CarSelectionUIInstance, true);
            break;
        case Screen::TrackSelection:
            ShowScreen(TrackSelectionUIInstance, true);
            break;
        case Screen::RaceSetup:
            ShowCarPreview();
            ShowScreen(RaceSetupUIInstance, true);
            break;
        case Screen::MultiplayerMenu:
            ShowScreen(MultiplayerMenuUIInstance, true);
            break;
        case Screen::MultiPlayerLobby:
            ShowScreen(MultiPlayerLobbyUIInstance, true);
            break;
        case Screen::MultiPlayerWaitingRoom:
            ShowScreen(MultiPlayerWaitingRoomUIInstance, true);
            break;
        case Screen::CareerScreen:
            ShowScreen(HomeScreenUIInstance, false);
            ShowScreen(CareerUIInstance, true);
            ShowCarPreview();
            break;
        case Screen::LoadingScreen:
            ShowScreen(LoadingScreenUIInstance, true);
            break;
        case Screen::RaceOptionsScreen:
            ShowScreen(RaceOptionsUIInstance, true);
            break;
        case Screen::EndOfGame:
            ShowScreen(EndOfGameUIInstance, true);
            // The preview is on here although the menu background and the top bar are off for this
            // screen.
            ShowCarPreview();
            break;
        case Screen::NameEntry:
            ShowScreen(NameEntryUIInstance, true);
            // The history already ends with NameEntry, so the previous screen is the one it was
            // opened from. After HomeScreen, AppSettingsScreen, NameEntry the settings stay
            // visible along with the name entry; after HomeScreen, NameEntry they stay hidden.
            ShowScreen(AppSettingsUIInstance, PreviousUIScreen() == Screen::AppSettingsScreen);
            break;
        case Screen::VersionError:
            ShowScreen(VersionErrorUIInstance, true);
            break;
        case Screen::LinkError:
            ShowScreen(LinkErrorUInstance, true);
            break;
        case Screen::LeaderboardsScreen:
            ShowScreen(LeaderboardsUInstance, true);
            break;
        case Screen::AppSettingsScreen:
            ShowScreen(AppSettingsUIInstance, true);
            break;
        case Screen::StatisticsScreen:
            ShowCarPreview();
            ShowScreen(StatisticsUIInstance, true);
            break;
        // This and the following warning cases share one popup object and differ only in the
        // method called on it. They are recorded in the history like full screens, so
        // `ShowPreviousScreen` leads from a popup back to the screen it covered.
        case Screen::AFKWarningScreen:
            if (GenericWarningUI* warning = GenericWarningUIInstance.Get()) warning->ShowAFK(true);
            break;
        case Screen::GenericWarning:
            if (GenericWarningUI* warning = GenericWarningUIInstance.Get()) warning->ShowGenericWarning();
            break;
        case Screen::FailedCareerSeriesWarningScreen:
            if (GenericWarningUI* warning = GenericWarningUIInstance.Get()) warning->ShowFailedCareerSeries();
            break;
        case Screen::BannedWarningScreen:
            if (GenericWarningUI* warning = GenericWarningUIInstance.Get()) warning->ShowBannedScreen();
            break;
        case Screen::FailedJoinRoomWarning:
            if (GenericWarningUI* warning = GenericWarningUIInstance.Get()) warning->ShowFailedJoinRoom();
            break;
        case Screen::ResetCareerModeScreen:
            if (GenericWarningUI* warning = GenericWarningUIInstance.Get()) warning->ShowResetCareerModeScreen();
            break;
        case Screen::RestartCareerModeScreen:
            if (GenericWarningUI* warning = GenericWarningUIInstance.Get()) warning->ShowRestartCareerModeScreen();
            break;
        // These values have no screen of their own, so they end in a log entry, as does a value
        // outside the enumeration.
        case Screen::None:
        case Screen::Settings:
        default:
            VOQDebug::LogErrorFormat("No support for screen: {0}", screen);
            break;
    }
}

// Called from `ShowUI` between the history update and `Display`. Any new screen field needs a line
// here as well as a case in `Display`, or it stays visible under the next screen.
void UIManager::HideAllUI() {
    if (GenericWarningUI* warning = GenericWarningUIInstance.Get()) warning->ShowAFK(false);
    ShowScreen(CarRenderTextureInstance, false);
    ShowScreen(RaceSetupUIInstance, false);
    ShowScreen(HomeScreenUIInstance, false);
    ShowScreen(CarSelectionUIInstance, false);
    ShowScreen(TrackSelectionUIInstance, false);
    ShowScreen(LoadingScreenUIInstance, false);
    ShowScreen(InGameScreenUIInstance, false);
    ShowScreen(RaceOptionsUIInstance, false);
    ShowScreen(EndOfGameUIInstance, false);
    ShowScreen(NameEntryUIInstance, false);
    ShowScreen(LeaderboardsUInstance, false);
    ShowScreen(CareerUIInstance, false);
    ShowScreen(AppSettingsUIInstance, false);
    ShowScreen(StatisticsUIInstance, false);
    ShowScreen(MultiplayerMenuUIInstance, false);
    ShowScreen(MultiPlayerLobbyUIInstance, false);
    ShowScreen(MultiPlayerWaitingRoomUIInstance, false);
    if (platform::SceneObject* dirt = DirtOnScreenCanvas.Get()) dirt->SetActive(false);
    ShowScreen(LinkErrorUInstance, false);
    // The current screen is already the target at this point. InGame reads as HomeScreen while
    // there is no `PlayerAPI` instance, so in that case the controls are switched off for the race
    // display too.
    if (CurrentUIScreen() != Screen::InGame)
        if (CF2VOQManager* controls = CF2VOQManager::Instance()) controls->DisableAllControls(true);
}

void UIManager::ClearNavigationHistoryFromScreen(Screen screen) {
    const auto at = std::ranges::find(history_, screen);
    // HomeScreen, RaceSetup, LoadingScreen, InGame cut at RaceSetup leaves just HomeScreen. The
    // test against `begin()` keeps the first entry, so this call never empties the history.
    if (at != history_.end() && at != history_.begin()) history_.erase(at, history_.end());
}

// The race mode is read at the time of the call, so it must still be that of the race being left.
// Without an `ApplicationManager` the target is RaceSetup.
void UIManager::OnExitingRace() {
    const bool online =
        ApplicationManager::Instance() && ApplicationManager::Instance()->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer;
    const Screen target = online ? Screen::MultiplayerMenu : Screen::RaceSetup;
    // Trimming first lets `ShowUI` append the target as the newest entry. With HomeScreen,
    // RaceSetup, TrackSelection, InGame left untouched, RaceSetup would be neither current nor
    // previous, and the history would go on ending with InGame.
    ClearNavigationHistoryFromScreen(target);
    ShowUI(target);
}

void UIManager::OnExitingCareerRace(bool animateCareerResults) {
    ClearNavigationHistoryFromScreen(Screen::CareerScreen);
    // Both copies of the flag are set before `ShowUI`, because that call runs the career screen's
    // `Show` immediately.
    animateCareerResults_ = animateCareerResults;
    if (CareerUI* career = CareerUIInstance.Get()) career->CanAnimateResults = animateCareerResults;
    ShowUI(Screen::CareerScreen);
}

// The picture getters below all end here; `path` is the folder and the picture name joined by a
// slash.
platform::Sprite UIManager::Picture(const std::string& path) const {
    return GetWorld().GetService<platform::SpriteLibrary>().Get(path);
}

// Night with `glow` set gives "TimeOfDay/NightGlow". The switch has no default, so a compiler that
// warns about unhandled enumerators can point out a new one. The fallback for an unknown value is
// the plain day picture even when `glow` is set.
platform::Sprite UIManager::GetPreferredDayTimeSprite(GameConstants::DayNight dayTime, bool glow) const {
    switch (dayTime) {
        case GameConstants::DayNight::SunSet:
            return Picture(glow ? "TimeOfDay/SunsetGlow" : "TimeOfDay/Sunset");
        case GameConstants::DayNight::Night:
            return Picture(glow ? "TimeOfDay/NightGlow" : "TimeOfDay/Night");
        case GameConstants::DayNight::Day:
            return Picture(glow ? "TimeOfDay/DayGlow" : "TimeOfDay/Day");
    }
    VOQDebug::LogWarningFormat("No day time sprite for {0}", dayTime);
    return Picture("TimeOfDay/Day");
}

// The path is built from the enumerator's own name, for example "CarClasses/MidgetCar", so
// renaming an enumerator also means renaming its picture. A new class must be listed here, or it
// gets the winged car and a warning.
platform::Sprite UIManager::GetSpriteForCarType(GameConstants::CarTypes carTypes) const {
    switch (carTypes) {
        case GameConstants::CarTypes::WingedCar:
        case GameConstants::CarTypes::NonWingedCar:
        case GameConstants::CarTypes::MidgetCar:
        case GameConstants::CarTypes::BBModifiedCar:
            return Picture("CarClasses/" + EnumHelpers::Name(carTypes));
    }
    VOQDebug::LogWarningFormat("No car sprite for {0}", carTypes);
    return Picture("CarClasses/WingedCar");
}

// Works as for the car classes: the enumerator's name is the picture's name, and a mode not listed
// falls back to the arrows.
platform::Sprite UIManager::GetSpriteForControlMode(GameConstants::ControlMode mode) const {
    switch (mode) {
        case GameConstants::ControlMode::DirectionalArrows:
        case GameConstants::ControlMode::VirtualWheel:
        case GameConstants::ControlMode::TiltSteering:
        case GameConstants::ControlMode::ExternalController:
            return Picture("ControlModes/" + EnumHelpers::Name(mode));
    }
    VOQDebug::LogWarningFormat("No control mode sprite for {0}", mode);
    return Picture("ControlModes/DirectionalArrows");
}

// `Transparent` leaves the switch to share the final return with values outside the enumeration,
// so an unknown type gets the transparent folder without a warning.
const char* UIManager::TrackIconFolder(TrackIconType iconType) {
    switch (iconType) {
        case TrackIconType::Small:
            return TRACK_SELECTION_ICONS_SMALL;
        case TrackIconType::Big:
            return TRACK_SELECTION_ICONS_BIG;
        case TrackIconType::Transparent:
            break;
    }
    return TRACK_SELECTION_ICONS_TRANSPARENT;
}

// The track is not matched against a list as cars and control modes are, so a new track needs no
// change here, only an icon bearing its enumerator's name in each folder used.
platform::Sprite UIManager::GetSpriteForTrack(GameConstants::Tracks trackName, TrackIconType iconType) const {
    return Picture(std::string(TrackIconFolder(iconType)) + "/" + EnumHelpers::Name(trackName));
}

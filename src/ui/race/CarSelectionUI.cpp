/*
 * Shows the preferred class and its driver, and steps that class's skin through the roster. The
 * preferences are the only state: showing reads them to set the toggles and the text, and the step
 * buttons read them again before writing the new driver. RefreshCarSection is shared by the
 * screen's own refresh and by a class toggle being ticked, so both raise the same event and fill
 * the same text.
 */
#include "ui/race/CarSelectionUI.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/VOQDriver.h"
#include "core/util/EnumHelpers.h"
#include "core/util/ToggleHelpers.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "presentation/CarTag.h"
#include "ui/race/CarSelectionToggleElement.h"

using CarTypes = GameConstants::CarTypes;
using Driver = GameConstants::Driver;

namespace {

// A driver without a registered profile shows its roster value's name.
std::string DisplayName(Driver driver) {
    const VOQDriver* profile = GameConstants::GetDriverData(driver);
    return profile ? profile->RealName : VOQ::Util::Helpers::EnumHelpers::Name(driver);
}

}  // namespace

void CarSelectionUI::Show(bool state) {
    if (state == IsShowing()) return;
    if (state) {
        // Refreshed before the root shows, so that the class toggles' own listeners,
        // enabled with the root, do not hear the refresh.
        RefreshVisuals();
    }
    SetShowing(state);
}

void CarSelectionUI::RefreshVisuals() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    if (!preferences) return;
    const CarTypes car = preferences->GetPreferredCar();
    for (CarSelectionToggleElement* element : {WingedSelectionElement.Get(), NonWingedSelectionElement.Get(),
                                               MidgetToggleSelectionElement.Get(), BBModifiedToggleSelectionElement.Get()}) {
        if (!element) continue;
        // An element without a tag cannot match a class, so its toggle is turned off rather than
        // left as it was.
        const CarTag* tag = element->Tag.Get();
        if (platform::Toggle* toggle = element->CarToggle.Get())
            VOQ::Util::Helpers::ToggleHelpers::SilentValueChange(*toggle, tag && tag->Car == car);
    }
    RefreshCarSection(car);
}

void CarSelectionUI::RefreshCarSection(CarTypes car) {
    // Raised before the checks below, so listeners learn the class even when there are no
    // preferences or no text to fill.
    OnCarTypeSelectionChange.Raise(car);
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    platform::Text* text = DriverSelectedText.Get();
    if (!preferences || !text) return;
    for (const PlayerPreferences::SkinData& skin : preferences->Prefs.Cars.CarTypeSkin) {
        // The first entry for the class wins; when there is none, the text keeps what it showed
        // before.
        if (skin.CarType != car) continue;
        text->SetText(DisplayName(skin.Driver));
        return;
    }
}

void CarSelectionUI::OnEnable() {
    if (platform::Button* next = NextCarSkinButton.Get()) next->onClick.Add(this, &CarSelectionUI::OnNextSkinButtonClick);
    if (platform::Button* previous = PreviousCarSkinButton.Get()) previous->onClick.Add(this, &CarSelectionUI::OnPreviousSkinButtonClick);
}

void CarSelectionUI::OnDisable() {
    if (platform::Button* next = NextCarSkinButton.Get()) next->onClick.Remove(this, &CarSelectionUI::OnNextSkinButtonClick);
    if (platform::Button* previous = PreviousCarSkinButton.Get())
        previous->onClick.Remove(this, &CarSelectionUI::OnPreviousSkinButtonClick);
}

void CarSelectionUI::OnNextSkinButtonClick() {
    StepSkin(1);
}

void CarSelectionUI::OnPreviousSkinButtonClick() {
    StepSkin(-1);
}

void CarSelectionUI::StepSkin(int step) {
    PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    if (!preferences) return;
    const CarTypes car = preferences->GetPreferredCar();
    const Driver current = preferences->Prefs.Cars.GetDriverForCarType(car);
    const GameConstants::Roster roster = GameConstants::GetDriversForCarType(car);
    // An empty roster has nothing to step to, and the modulo below would divide by zero.
    if (roster.empty()) return;
    const auto found = std::find(roster.begin(), roster.end(), current);
    const int count = static_cast<int>(roster.size());
    // A skin outside the roster stands before its first driver when stepping forward and
    // after its last when stepping back.
    const int index = found == roster.end() ? (step > 0 ? -1 : count) : static_cast<int>(found - roster.begin());
    // The second modulo is needed because C++ keeps the sign of a negative remainder. With 5
    // drivers, stepping back from index 0 gives -1 % 5 = -1, then (-1 + 5) % 5 = 4, the last
    // driver; stepping forward from 4 gives 5 % 5 = 0. A skin outside the roster gives -1 + 1 = 0
    // forward and 5 - 1 = 4 back.
    const Driver driver = roster[static_cast<std::size_t>(((index + step) % count + count) % count)];
    // Set here because a step changes only the skin: RefreshCarSection is not called and the class
    // event is not raised.
    if (platform::Text* text = DriverSelectedText.Get()) text->SetText(DisplayName(driver));
    preferences->ChangeSkin(driver);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::click);
}

#pragma once

#include "core/GameConstants.h"
#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "ui/UIScreen.h"

class CarSelectionToggleElement;

namespace platform {
class Text;
}

/// The car class and skin screen: one toggle per class and next and previous buttons
/// through the class's roster of drivers, whose name the screen shows.
///
/// The class is stored for the current race type, the skin per class for all race
/// types; both are written at once and read back on every show and step, so the screen
/// keeps nothing. The menu car preview follows the class through
/// `OnCarTypeSelectionChange` and the skin through the preferences. Main thread only.
class CarSelectionUI : public UIScreen {
public:
    platform::Handle<CarSelectionToggleElement> WingedSelectionElement;
    platform::Handle<CarSelectionToggleElement> NonWingedSelectionElement;
    platform::Handle<CarSelectionToggleElement> MidgetToggleSelectionElement;
    platform::Handle<CarSelectionToggleElement> BBModifiedToggleSelectionElement;
    platform::Handle<platform::Button> NextCarSkinButton;
    platform::Handle<platform::Button> PreviousCarSkinButton;
    platform::Handle<platform::Text> DriverSelectedText;
    /// Raised whenever the screen shows or picks a class.
    platform::Event<GameConstants::CarTypes> OnCarTypeSelectionChange;

    void Show(bool state);
    /// Raises the class event and shows the class's saved skin's driver name.
    void RefreshCarSection(GameConstants::CarTypes car);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshVisuals();
    void OnNextSkinButtonClick();
    void OnPreviousSkinButtonClick();
    /// Steps the current class's skin `step` places through its roster, wrapping.
    void StepSkin(int step);
};

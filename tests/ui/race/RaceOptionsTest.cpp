// The race options screen before a race and as the pause screen.

#include <gtest/gtest.h>

#include <cmath>

#include "SetupScreensFixture.h"
#include "online/PlayerAPI.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/race/RaceOptionsUI.h"
#include "vehicle/InputControlMode.h"

namespace {

using Mode = GameConstants::ControlMode;

// Taps the sliders and toggles of the race options and compares the preferences they write with
// the texts on the screen. The first test calls the static rounding and text rules without a
// screen. The others open the screen for a race type and read the result back through the helpers,
// which look up a mode's toggle, its saved sensitivity and whether a slider can be used. The last
// test puts a player car in the world before opening, which turns the same screen into the pause
// screen.
class RaceOptionsScreen : public SetupScreensFixture {
protected:
    RaceOptionsUI& Options() { return *Ui().RaceOptionsUIInstance; }
    platform::Toggle& ModeToggle(Mode mode) {
        // Entries of the list may be empty, so each is tested before its mode is read.
        for (auto& entry : Options().InputControlModes)
            if (entry && entry->ControlModeInstance == mode) return *entry->InputControlModeToggle;
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded instead, and the first toggle is returned so that the test can run on to its
        // end.
        ADD_FAILURE() << "no toggle for mode " << static_cast<int>(mode);
        return *Options().InputControlModes.front()->InputControlModeToggle;
    }
    static bool Usable(const platform::Slider& slider) {
        // The group sits on the slider's parent, so label and slider are dimmed and locked
        // together. A slider without a group counts as unusable, and so does one that is merely
        // dimmed.
        const platform::CanvasGroup* group = slider.Owner().Parent()->GetComponent<platform::CanvasGroup>();
        return group && group->Interactable() && group->BlocksRaycasts() && group->Alpha() == 1.f;
    }
    // An empty handle counts as not visible, so the checks for a hidden slider also hold when
    // there is none.
    static bool Visible(const platform::Handle<platform::Slider>& slider) { return slider && slider->Owner().ActiveInHierarchy(); }
    const PlayerPreferences::ControlSensitivity& Saved(Mode mode) {
        // The mode's numeric value is the index into the saved sensitivities.
        return Preferences().Prefs.Settings.ControlsSensitivity[static_cast<std::size_t>(mode)];
    }
};

TEST(RaceOptionsRules, LapsSnapToFivesWithinTheRangeAndTheDeadZoneNamesItsUnit) {
    // Halves go to the even multiple of five: 12.5 / 5 = 2.5 becomes 2 and gives 10, while 17.5 /
    // 5 = 3.5 becomes 4 and gives 20. The limits apply too: 102.6 would round to 105 and is held
    // at 100, and 0 is raised to 5.
    const std::pair<float, int> laps[] = {{7.f, 5}, {8.f, 10}, {12.5f, 10}, {17.5f, 20}, {102.6f, 100}, {0.f, 5}, {100.f, 100}};
    for (const auto& [value, snapped] : laps) EXPECT_EQ(RaceOptionsUI::SnapLaps(value), snapped) << value;
    EXPECT_EQ(RaceOptionsUI::DeadZoneText(1.f), "Dead Zone: <color=#e9a70c>1 degree</color>");
    EXPECT_EQ(RaceOptionsUI::DeadZoneText(0.f), "Dead Zone: <color=#e9a70c>0 degrees</color>");
    // The unit follows the value before rounding: 1.4 is printed as 1 but keeps the plural.
    EXPECT_EQ(RaceOptionsUI::DeadZoneText(1.4f), "Dead Zone: <color=#e9a70c>1 degrees</color>");
}

TEST_F(RaceOptionsScreen, FreshPreferencesShowTheDefaultsAndShowingSchedulesASave) {
    Open(RaceType::SinglePlayer, Screen::RaceOptionsScreen);
    ASSERT_TRUE(Options().IsShowing());
    EXPECT_EQ(Options().ArrowSensitivitySliderText->GetText(), "Sensitivity: <color=#e9a70c>1.0</color>");
    EXPECT_EQ(Options().DeadZoneSensitivitySliderText->GetText(), "Dead Zone: <color=#e9a70c>5 degrees</color>");
    EXPECT_EQ(Options().ExternalControllerSensitivityValueText->GetText(), "Sensitivity: <color=#e9a70c>-0.5</color>");
    EXPECT_EQ(Options().NumberOfLapsText->GetText(), "Laps: <color=#e9a70c>5</color>");
    EXPECT_EQ(Options().AIQuantitySliderText->GetText(), "Opponents: <color=#e9a70c>5</color>");
    EXPECT_EQ(Options().AIDifficultySliderText->GetText(), "AI level: <color=#e9a70c>Easy</color>");
    EXPECT_TRUE(ModeToggle(Mode::DirectionalArrows).IsOn());
    EXPECT_TRUE(Options().NormalAssistToggle->IsOn());
    EXPECT_EQ(Options().NormalAssistToggleText->GetColor(), Options().SelectedAssistToggleTextColor);
    // Arrows are the default mode, so their slider is free while the tilt's is locked.
    EXPECT_TRUE(Usable(*Options().ArrowSensitivitySlider));
    EXPECT_FALSE(Usable(*Options().TiltSensitivitySlider));
    EXPECT_TRUE(Preferences().SavePending()) << "every showing ends with the assist refresh, which saves";
}

TEST_F(RaceOptionsScreen, TapsOnTheSlidersStoreAtOnceWithinTheirRanges) {
    Open(RaceType::SinglePlayer, Screen::RaceOptionsScreen);
    platform::SceneObject& quantity = Options().AIQuantitySlider->Owner();
    // The pair is a position within the slider, as fractions of its size: 1 is the right end and 0
    // the left, here ten cars and one.
    Tap(quantity, {1.f, 0.5f});
    EXPECT_EQ(Preferences().GetAIQuantity(), 10);
    Tap(quantity, {0.f, 0.5f});
    EXPECT_EQ(Preferences().GetAIQuantity(), 1) << "a field has one to ten AI cars";
    EXPECT_EQ(Options().AIQuantitySliderText->GetText(), "Opponents: <color=#e9a70c>1</color>");

    Tap(Options().AIDifficultySlider->Owner(), {1.f, 0.5f});
    EXPECT_EQ(Preferences().GetAIDifficulty(), GameConstants::AIDifficulty::Insane);

    // A tap at about 17 laps lands on the nearest five.
    Tap(Options().LapsSlider->Owner(), {(17.f - 5.f) / 95.f, 0.5f});
    EXPECT_EQ(Preferences().GetNumberOfLaps(), 15);
    // The slider itself moves to the snapped value, so knob, text and preference agree.
    EXPECT_FLOAT_EQ(Options().LapsSlider->Value(), 15.f);
    EXPECT_EQ(Options().NumberOfLapsText->GetText(), "Laps: <color=#e9a70c>15</color>");
    // Laps are kept for each race type and the getter answers for the current one, so the mode is
    // switched to look at another type's number.
    Preferences().SetRaceMode(RaceType::HotLaps);
    EXPECT_EQ(Preferences().GetNumberOfLaps(), 5) << "only the single race's laps changed";

    Preferences().SetRaceMode(RaceType::SinglePlayer);
    Tap(Options().ArrowSensitivitySlider->Owner(), {1.f, 0.5f});
    EXPECT_FLOAT_EQ(Saved(Mode::DirectionalArrows).Sensitivity, GameConstants::MAX_SENSITIVITY);
    // A tap at the right end would store 0.1. The value stays at 0.05, the default 5 degrees,
    // because the slider is locked.
    Tap(Options().DeadZoneSensitivitySlider->Owner(), {1.f, 0.5f});
    EXPECT_FLOAT_EQ(Saved(Mode::TiltSteering).TiltDeadZonePercentage, 0.05f) << "the tilt's sliders are off in arrows mode";
}

TEST_F(RaceOptionsScreen, AControlModeTileSavesTheModeAndFreesOnlyItsOwnSliders) {
    Open(RaceType::HotLaps, Screen::RaceOptionsScreen);
    Tap(ModeToggle(Mode::TiltSteering).Owner());
    EXPECT_EQ(Preferences().Prefs.Settings.PreferedControlMode, Mode::TiltSteering);
    EXPECT_FALSE(ModeToggle(Mode::DirectionalArrows).IsOn());
    EXPECT_TRUE(Usable(*Options().TiltSensitivitySlider));
    EXPECT_TRUE(Usable(*Options().DeadZoneSensitivitySlider));
    EXPECT_FALSE(Usable(*Options().ArrowSensitivitySlider));
    EXPECT_FALSE(Usable(*Options().SteeringSensitivitySlider));

    // The same tap that did nothing in arrows mode now counts: the right end is 10 degrees, stored
    // as 10 / 100 = 0.1.
    Tap(Options().DeadZoneSensitivitySlider->Owner(), {1.f, 0.5f});
    EXPECT_FLOAT_EQ(Saved(Mode::TiltSteering).TiltDeadZonePercentage, 0.1f) << "10 degrees stored as a fraction";

    Tap(ModeToggle(Mode::ExternalController).Owner());
    for (const platform::Slider* slider : {Options().TiltSensitivitySlider.Get(), Options().DeadZoneSensitivitySlider.Get(),
                                           Options().ArrowSensitivitySlider.Get(), Options().SteeringSensitivitySlider.Get()})
        EXPECT_FALSE(Usable(*slider)) << "no touch slider applies to a controller that is not there";
}

TEST_F(RaceOptionsScreen, HotLapsDimsTheFieldAndOnlineHidesIt) {
    Open(RaceType::HotLaps, Screen::RaceOptionsScreen);
    // In hot laps the group stays on the screen, dimmed, with its texts readable. Only the slider
    // inside it is hidden.
    EXPECT_FLOAT_EQ(Options().AIQuantityGroup->Alpha(), RaceOptionsUI::DIMMED_ALPHA);
    EXPECT_FLOAT_EQ(Options().AIDifficultyGroup->Alpha(), RaceOptionsUI::DIMMED_ALPHA);
    EXPECT_FALSE(Visible(Options().AIQuantitySlider));
    EXPECT_TRUE(Visible(Options().LapsSlider));
    EXPECT_EQ(Options().AIQuantitySliderText->GetText(), "Opponents: <color=#e9a70c>0</color>");
    EXPECT_EQ(Options().AIDifficultySliderText->GetText(), "AI level: <color=#e9a70c>Easy</color>");

    Ui().ShowUI(Screen::HomeScreen);
    Open(RaceType::MultiPlayer, Screen::RaceOptionsScreen);
    // Online the whole group goes, texts included, so the check is on the group's own object and
    // not on its alpha.
    EXPECT_FALSE(Options().AIQuantityGroup->Owner().ActiveInHierarchy());
    EXPECT_FALSE(Options().AIDifficultyGroup->Owner().ActiveInHierarchy());
    // Ten is the online race's own number of laps, where the single race starts with five.
    EXPECT_EQ(Options().NumberOfLapsText->GetText(), "Laps: <color=#e9a70c>10</color>");
}

TEST_F(RaceOptionsScreen, AsThePauseScreenItHidesTheRaceSlidersAndAppliesTheAssistAtOnce) {
    World().CreateObject("PlayerCar").AddComponent<PlayerAPI>();
    Frame();
    // Without a registered player the screen would open in its form before a race, and the checks
    // below would test the wrong one.
    ASSERT_NE(PlayerAPI::Instance(), nullptr);
    Open(RaceType::SinglePlayer, Screen::RaceOptionsScreen);
    EXPECT_FALSE(Visible(Options().LapsSlider));
    EXPECT_FALSE(Visible(Options().AIQuantitySlider));
    EXPECT_FALSE(Visible(Options().AIDifficultySlider));
    EXPECT_TRUE(Options().NumberOfLapsText->Owner().ActiveInHierarchy()) << "the lines still tell the race's settings";

    Tap(Options().NoAssistToggle->Owner());
    EXPECT_EQ(Preferences().SteerAssist(), GameConstants::SteeringAssistState::NoAssist);
    EXPECT_EQ(Options().NoAssistToggleText->GetColor(), Options().SelectedAssistToggleTextColor);
    // The old choice must lose the colour as well, or two assists would look selected at once.
    EXPECT_NE(Options().NormalAssistToggleText->GetColor(), Options().SelectedAssistToggleTextColor);
}

}  // namespace

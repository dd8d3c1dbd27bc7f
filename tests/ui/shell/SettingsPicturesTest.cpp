// The settings screen, its two panels and the driver name popup drawn offscreen at a
// phone, a wide phone and a tablet size: nothing clipped, off screen, too small to read
// or to tap. With VOSTREL_SCREEN_PICTURES set the pictures are saved there.

#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "core/PlayerPreferencesManager.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/NameEntryUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;

class SettingsPictures : public ShellFixture, public ::testing::WithParamInterface<platform::IVec2> {
protected:
    SettingsPictures() : ShellFixture(GetParam()) {}
    UIManager& Ui() { return *UIManager::Instance(); }
    static bool Green(std::array<int, 3> rgb) { return rgb[0] > 130 && rgb[1] > 200 && rgb[2] < 80; }
    platform::Vec2 CentreOf(platform::SceneObject& object) { return platform::RectOf(object)->Rect().Center(); }
};

TEST_P(SettingsPictures, TheScreenItsPanelsAndTheNamePopupReadWell) {
    REQUIRE_GL();
    Boot();
    // The longest name the popup lets through, in wide letters.
    PlayerPreferencesManager::Instance()->SetPlayerName("WWWWWWWWWWWWWWWWWWWWWWWW");
    PlayerPreferencesManager::Instance()->SetSFXVolume(0.f);
    Ui().ShowUI(Screen::HomeScreen);
    Ui().ShowUI(Screen::AppSettingsScreen);
    Frames(3);
    AppSettingsUI& settings = *Ui().AppSettingsUIInstance;
    const auto shot = Render();
    ASSERT_FALSE(shot.empty());
    Save(shot, "settings");
    ExpectReadable(RootOf(settings));

    Tap(settings.OtherOptionsButton->Owner());
    Frame();
    const auto options = Render();
    Save(options, "settings-other-options");
    ExpectReadable(*settings.OtherOptionsPanel);
    const platform::CanvasRect dirt = platform::RectOf(settings.DirtToggle->Owner())->Rect();
    // The switch's green track, left of its knob.
    EXPECT_TRUE(Green(At(options, {dirt.max.x - 90.f, dirt.Center().y}))) << "a switch that is on shows green";

    Tap(settings.CreditsButton->Owner());
    Frame();
    Save(Render(), "settings-credits");
    ExpectReadable(*settings.CreditsPanel);
    Tap(settings.CreditsCloseButton->Owner());
    Tap(settings.OtherOptionsCloseButton->Owner());

    Ui().ShowUI(Screen::NameEntry);
    NameEntryUI& popup = *Ui().NameEntryUIInstance;
    popup.DriverNameInputField->SetText("WWWW");  // the feedback strip shows
    Frames(3);
    Save(Render(), "name-entry");
    ExpectReadable(RootOf(popup));
    EXPECT_TRUE(popup.PlayerNameFeedbackPanel->ActiveInHierarchy());
    popup.PlayerNameFeedbackText->SetText(std::string(NameEntryUI::NOT_AVAILABLE_TEXT));
    ExpectReadable(RootOf(popup));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingsPictures,
                         ::testing::Values(platform::IVec2{1280, 720}, platform::IVec2{2436, 1125}, platform::IVec2{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace

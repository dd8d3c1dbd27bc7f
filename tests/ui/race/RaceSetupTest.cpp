// The race setup screen: the summary of the current race type, and where its buttons lead.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SetupScreensFixture.h"
#include "core/ApplicationManager.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "race/KALDLevelLoadVariables.h"
#include "ui/race/RaceSetupUI.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/touch/TouchRigLayouts.h"

namespace {

class RaceSetupScreen : public SetupScreensFixture {
protected:
    RaceSetupUI& Summary() { return *Ui().RaceSetupUIInstance; }
    std::string TextOf(const platform::Handle<platform::Text>& text) { return text ? text->GetText() : "<none>"; }
    // Asks for the state in the hierarchy, so a row under a hidden parent counts as hidden, as
    // does an empty handle.
    bool Shown(const platform::Handle<platform::SceneObject>& row) { return row && row->ActiveInHierarchy(); }
    /// Every text drawn on the screen, captions included.
    static std::vector<std::string> VisibleTexts(const platform::SceneObject& object) {
        // Collects depth first and drops the branch of an inactive object, so captions that no
        // member of the screen points to are found as well.
        std::vector<std::string> texts;
        if (!object.ActiveSelf()) return texts;
        if (const platform::Text* text = object.GetComponent<platform::Text>()) texts.push_back(text->GetText());
        for (const platform::SceneObject* child : object.Children())
            if (child)
                for (std::string& text : VisibleTexts(*child)) texts.push_back(std::move(text));
        return texts;
    }
};

TEST_F(RaceSetupScreen, FreshPreferencesShowEachRaceTypesOwnSummary) {
    struct Case {
        RaceType race;
        bool aiRows;
    };
    for (const Case& c : {Case{RaceType::HotLaps, false}, Case{RaceType::SinglePlayer, true}}) {
        SCOPED_TRACE(static_cast<int>(c.race));
        Open(c.race, Screen::RaceSetup);
        ASSERT_TRUE(Summary().IsShowing());
        // These are the values of untouched preferences, the same for both race types; only the
        // opponents' rows differ.
        EXPECT_EQ(TextOf(Summary().CurrentLapCountText), "5");
        EXPECT_EQ(TextOf(Summary().PreferredTrackNameText), "Cushin Pushin");
        EXPECT_EQ(TextOf(Summary().PreferredRaceTimeText), "Day Time");
        EXPECT_EQ(TextOf(Summary().PreferredInputModeText), "Directional Arrows");
        EXPECT_EQ(TextOf(Summary().PreferredInputModeSensitivityText), "1.0");
        const platform::Sprite* icon = World().GetService<platform::SpriteLibrary>().Find("TrackSelectionIconsBig/CushinPushin");
        ASSERT_NE(icon, nullptr) << "every track has its big icon";
        // Textures are compared by pointer: the screen must use the very icon the library hands
        // out for that name.
        EXPECT_EQ(Summary().PreferredTrackImage->GetSprite().texture, icon->texture);
        EXPECT_NE(Summary().PreferredRaceTimeImage->GetSprite().texture, nullptr);
        EXPECT_EQ(Shown(Summary().AIQuantityGo), c.aiRows);
        EXPECT_EQ(Shown(Summary().AIDifficultyGo), c.aiRows);
        // The count below compares whole strings, so a longer caption that merely contains the
        // word "Race" does not match.
        const std::vector<std::string> texts = VisibleTexts(Summary().Owner());
        for (const char* onlineCaption : {"Race", "Private"})
            EXPECT_EQ(std::count(texts.begin(), texts.end(), onlineCaption), 0) << "an offline race shows no online row";
        if (c.aiRows) {
            EXPECT_EQ(TextOf(Summary().AIQuantityText), "5");
            EXPECT_EQ(TextOf(Summary().AIDifficultyText), "Easy");
        }
        EXPECT_TRUE(Summary().StartRaceButton->Interactable());
        // Going home first makes the next Open show the summary anew for the other race type.
        Ui().ShowUI(Screen::HomeScreen);
    }

    // A single race's own laps, track and level leave the hot laps summary as it was.
    Preferences().SetRaceMode(RaceType::SinglePlayer);
    Preferences().SetNumberOfLaps(35);
    Preferences().SetLastPlayedTrack(GameConstants::Tracks::DownUnderSpeedway);
    Preferences().SetAIDifficulty(GameConstants::AIDifficulty::Insane);
    Open(RaceType::SinglePlayer, Screen::RaceSetup);
    EXPECT_EQ(TextOf(Summary().CurrentLapCountText), "35");
    EXPECT_EQ(TextOf(Summary().PreferredTrackNameText), "Down Under Speedway");
    EXPECT_EQ(TextOf(Summary().AIDifficultyText), "Insane");
    Ui().ShowUI(Screen::HomeScreen);
    Open(RaceType::HotLaps, Screen::RaceSetup);
    EXPECT_EQ(TextOf(Summary().CurrentLapCountText), "5");
    EXPECT_EQ(TextOf(Summary().PreferredTrackNameText), "Cushin Pushin");
}

TEST_F(RaceSetupScreen, AConnectedControllerShowsInPlaceOfTheSavedModeUntilItGoes) {
    // The touch rigs and the device manager are built by hand here. The manager must exist first,
    // since the rigs are built for it.
    platform::SceneObject& rigs = World().CreateObject("Rigs");
    rigs.AddComponent<platform::Canvas>();
    CF2VOQManager& devices = World().CreateObject("Devices").AddComponent<CF2VOQManager>();
    TouchRigLayouts::BuildForDevices(rigs, devices);
    Frame();
    Preferences().SetPreferredInputMode(GameConstants::ControlMode::TiltSteering);
    // 2.5 differs from the arrows' 1.0 and the controller's -0.5, so the text shown tells which
    // mode's sensitivity is in use.
    Preferences().SetTiltSensitivity(2.5f);
    Open(RaceType::SinglePlayer, Screen::RaceSetup);
    EXPECT_EQ(TextOf(Summary().PreferredInputModeText), "Tilt Steering");
    EXPECT_EQ(TextOf(Summary().PreferredInputModeSensitivityText), "2.5");

    input.InjectControllerConnected(7, "Pad", true);
    // The injected event is taken in during a frame, so nothing is checked before one has run.
    Frame();
    ASSERT_TRUE(devices.IsControllerConnected());
    EXPECT_EQ(TextOf(Summary().PreferredInputModeText), "Controller") << "refreshed at once, while the screen shows";
    EXPECT_EQ(TextOf(Summary().PreferredInputModeSensitivityText), "-0.5") << "the controller's own sensitivity";

    // The id must be the one that connected, 7, for the same controller to go.
    input.InjectControllerConnected(7, "Pad", false);
    Frame();
    EXPECT_EQ(TextOf(Summary().PreferredInputModeText), "Tilt Steering");
    // The controller replaces the mode in the display only; the saved mode has to survive both the
    // connecting and the leaving.
    EXPECT_EQ(Preferences().Prefs.Settings.PreferedControlMode, GameConstants::ControlMode::TiltSteering) << "nothing is stored";
}

TEST_F(RaceSetupScreen, ItsButtonsOpenTheCarTrackAndOptionsScreensAndStartTheRace) {
    Open(RaceType::SinglePlayer, Screen::RaceSetup);
    // The plain pointers are taken once and reused, which holds because the race setup screen is
    // hidden and shown again rather than rebuilt.
    const struct {
        platform::Button* button;
        Screen opens;
    } links[] = {{Summary().CarSelectionButton.Get(), Screen::CarSelection},
                 {Summary().TrackSelectionButton.Get(), Screen::TrackSelection},
                 {Summary().RaceSettingsSelectionButton.Get(), Screen::RaceOptionsScreen}};
    for (const auto& link : links) {
        ASSERT_NE(link.button, nullptr);
        Tap(link.button->Owner());
        EXPECT_EQ(Ui().CurrentUIScreen(), link.opens);
        EXPECT_FALSE(Summary().IsShowing());
        Ui().ShowPreviousScreen();
        Frame();
        // An assertion that stops the test, because the next button can only be tapped with the
        // race setup in front.
        ASSERT_EQ(Ui().CurrentUIScreen(), Screen::RaceSetup);
        EXPECT_TRUE(Summary().IsShowing());
    }

    // Three differs from the default of five, so finding it in the loader shows that the
    // preference was read when the race was started.
    Preferences().Prefs.Tracks.AIQuantity = 3;
    Tap(Summary().StartRaceButton->Owner());
    ApplicationManager& application = *ApplicationManager::Instance();
    EXPECT_TRUE(application.IsInRace());
    EXPECT_EQ(application.KALDLoader->numberOfAiCars, 3) << "the race is set up from the same preferences";
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::LoadingScreen);
}

TEST_F(RaceSetupScreen, OnlineTheStartStaysOffWithoutARealtimeConnection) {
    Open(RaceType::MultiPlayer, Screen::RaceSetup);
    // The online type has its own default of ten laps, against five offline.
    EXPECT_EQ(TextOf(Summary().CurrentLapCountText), "10");
    EXPECT_FALSE(Shown(Summary().AIQuantityGo));
    EXPECT_FALSE(Summary().StartRaceButton->Interactable());
    // Tapped all the same: besides looking disabled, the button must not start a race.
    Tap(Summary().StartRaceButton->Owner());
    EXPECT_FALSE(ApplicationManager::Instance()->IsInRace());
}

}  // namespace

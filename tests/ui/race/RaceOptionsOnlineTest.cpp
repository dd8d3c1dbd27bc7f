// The race options' online section: the race name, the private switch and its password.

#include <gtest/gtest.h>

#include "SetupScreensFixture.h"
#include "online/PlayerAPI.h"
#include "platform/input/Input.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "ui/race/RaceOptionsUI.h"
#include "ui/race/RaceSetupUI.h"
#include "ui/shell/TopBarUI.h"

namespace {

// Plays the online section of the race options through taps and typed keys, then checks both the
// widgets and the saved preferences. The tests go through OpenOnline, which fixes the player name
// so that the default race name is known. Leaving for the race setup and coming back is how they
// test what a new showing keeps, and the setup's own summary shows whether a name reached the rest
// of the menus. The last test adds a player car, after which the same section can only be read.
class RaceOptionsOnline : public SetupScreensFixture {
protected:
    RaceOptionsUI& Options() { return *Ui().RaceOptionsUIInstance; }
    TopBarUI& Bar() { return *Ui().TopBarUIInstance; }
    std::string DefaultName() { return Preferences().Prefs.Settings.PlayerName + "'s Race"; }

    // The name is set before the screen opens, because the field must already read "Rider7's Race"
    // when the tests first look at it.
    void OpenOnline() {
        Preferences().Prefs.Settings.PlayerName = "Rider7";
        Open(RaceType::MultiPlayer, Screen::RaceOptionsScreen);
    }
    /// Taps the field, replaces its text by typing and, unless told not to, ends the edit with Return.
    void Type(platform::InputField& field, const std::string& text, bool finish = true) {
        // Injected text names no field, so the tap has to put the focus on this one first.
        Tap(field.Owner());
        // Emptying the field makes the typed text replace the old one instead of joining it. It is
        // also what erases a name when the text to type is empty.
        field.SetText("");
        input.InjectText(text);
        Frame();
        // Leaving here keeps the edit open, so a test can tap a popup button with the typing
        // unfinished.
        if (!finish) return;
        // Press and release get a frame each, so that a later call's Return counts as a new press.
        input.InjectKey(platform::Key::Return, true);
        Frame();
        input.InjectKey(platform::Key::Return, false);
        Frame();
    }
    // The set leaves out 9: "0718" passes, "0791" fails, and an empty password fails on its
    // length.
    static bool IsFourDigitsUpToEight(const std::string& password) {
        return password.size() == 4 && password.find_first_not_of("012345678") == std::string::npos;
    }
    // Asks the whole hierarchy, so a widget also counts as hidden when only its parent is switched
    // off.
    bool Shown(const platform::Component& component) { return component.Owner().ActiveInHierarchy(); }
};

TEST_F(RaceOptionsOnline, OnlyAnOnlineRaceHasTheSection) {
    Open(RaceType::SinglePlayer, Screen::RaceOptionsScreen);
    EXPECT_FALSE(Options().MPRaceNameGo->ActiveInHierarchy());
    EXPECT_FALSE(Options().PrivateRaceGo->ActiveInHierarchy());
    // The options are left first, so that opening them again is a new showing under the other race
    // type.
    Ui().ShowUI(Screen::RaceSetup);
    OpenOnline();
    EXPECT_TRUE(Options().MPRaceNameGo->ActiveInHierarchy());
    EXPECT_TRUE(Options().PrivateRaceGo->ActiveInHierarchy());
    EXPECT_FALSE(Options().PasswordSectionGo->ActiveInHierarchy()) << "a race starts public";
    EXPECT_EQ(Options().RaceNameLabelText->GetText(), "Race Name:");
    EXPECT_EQ(Options().PrivateRaceLabelText->GetText(), "Private Race:");
}

TEST_F(RaceOptionsOnline, ATypedRaceNameIsSavedAndAnErasedOneFallsBackToTheDefault) {
    OpenOnline();
    platform::InputField& field = *Options().RaceNameField;
    EXPECT_EQ(field.GetText(), "Rider7's Race");
    Type(field, "Friday Night");
    EXPECT_EQ(Preferences().Prefs.Settings.PreferredMPRaceName, "Friday Night");
    EXPECT_EQ(field.GetText(), "Friday Night");
    Type(field, "");
    // The default is only displayed. The preference stays empty while the field reads "Rider7's
    // Race".
    EXPECT_EQ(Preferences().Prefs.Settings.PreferredMPRaceName, "") << "the saved name is emptied";
    EXPECT_EQ(field.GetText(), "Rider7's Race");

    // The race setup's summary, whose name the room is created with, falls back with it.
    Ui().ShowUI(Screen::RaceSetup);
    Frame();
    EXPECT_EQ(Ui().RaceSetupUIInstance->PrivateRaceNameText->GetText(), "Rider7's Race");
    Ui().ShowUI(Screen::RaceOptionsScreen);
    Frame();
    // The name is typed a second time to show that the summary also leaves the default again.
    Type(field, "Friday Night");
    Ui().ShowUI(Screen::RaceSetup);
    Frame();
    EXPECT_EQ(Ui().RaceSetupUIInstance->PrivateRaceNameText->GetText(), "Friday Night");
}

TEST_F(RaceOptionsOnline, TheSwitchDrawsAPasswordOnAndClearsItOff) {
    OpenOnline();
    platform::Image& knob = *Options().PrivateToggleSelection;
    EXPECT_FALSE(Options().IsPrivateToggleTicked());
    Tap(Options().PrivateToggleButton->Owner());
    ASSERT_TRUE(Options().IsPrivateToggleTicked());
    // A copy, so that it can still be compared after the screen has been hidden and shown.
    const std::string first = Options().GeneratedPassword();
    EXPECT_TRUE(IsFourDigitsUpToEight(first)) << first;
    EXPECT_EQ(Options().PasswordText->GetText(), first);
    EXPECT_EQ(Options().PasswordField->GetText(), first);
    EXPECT_TRUE(Options().PasswordSectionGo->ActiveInHierarchy());
    EXPECT_EQ(knob.GetColor(), Options().PrivateToggleOnColour);
    EXPECT_EQ(platform::RectOf(knob.Owner())->AnchoredPosition(), RaceOptionsUI::PRIVATE_TOGGLE_ON_ANCHORED_POSITION);

    // Hiding and showing the screen keeps it.
    Ui().ShowUI(Screen::RaceSetup);
    Ui().ShowUI(Screen::RaceOptionsScreen);
    EXPECT_EQ(Options().GeneratedPassword(), first);
    EXPECT_TRUE(Options().PasswordSectionGo->ActiveInHierarchy());

    Tap(Options().PrivateToggleButton->Owner());
    EXPECT_FALSE(Options().IsPrivateToggleTicked());
    EXPECT_EQ(Options().GeneratedPassword(), "");
    EXPECT_FALSE(Options().PasswordSectionGo->ActiveInHierarchy());
    EXPECT_EQ(knob.GetColor(), Options().PrivateToggleOffColour);
    EXPECT_EQ(platform::RectOf(knob.Owner())->AnchoredPosition(), RaceOptionsUI::PRIVATE_TOGGLE_OFF_ANCHORED_POSITION);
    // Only the form is checked here. Comparing with the first password would be wrong, since a new
    // draw may give the same four digits.
    Tap(Options().PrivateToggleButton->Owner());
    EXPECT_TRUE(IsFourDigitsUpToEight(Options().GeneratedPassword())) << "turned on again, a password is drawn again";
}

TEST_F(RaceOptionsOnline, ThePopupTakesATypedPasswordOnlyOnConfirm) {
    OpenOnline();
    Tap(Options().PrivateToggleButton->Owner());
    const std::string drawn = Options().GeneratedPassword();

    // Closing or cancelling keeps the password and frees the top bar again.
    for (platform::Button* leave : {Options().CancelButton.Get(), Options().ClosePasswordPopupButton.Get()}) {
        // The popup is opened anew in each round, because the button tried in the round before has
        // closed it.
        Tap(Options().SetPasswordButton->Owner());
        ASSERT_TRUE(Options().PasswordPopupBg->ActiveSelf());
        EXPECT_FALSE(Bar().HomeButton->Interactable());
        EXPECT_FALSE(Bar().BackButton->Interactable());
        // No Return is sent: the button is tapped while the edit is still open, and even then "zz"
        // must not become the password.
        Type(*Options().PasswordField, "zz", false);
        Tap(leave->Owner());
        EXPECT_FALSE(Options().PasswordPopupBg->ActiveSelf());
        EXPECT_TRUE(Bar().HomeButton->Interactable());
        EXPECT_EQ(Options().GeneratedPassword(), drawn);
        EXPECT_EQ(Options().PasswordField->GetText(), "zz") << "the field keeps what was typed";
    }

    Tap(Options().SetPasswordButton->Owner());
    // Three characters keep the confirm button locked, and the fourth one below frees it.
    Type(*Options().PasswordField, "<b>", false);
    EXPECT_FALSE(Options().ConfirmPasswordButton->Interactable()) << "shorter than the field's limit";
    // Typing starts from an emptied field, so the result is the four characters "<b>x" and not
    // seven.
    Type(*Options().PasswordField, "<b>x", false);
    ASSERT_TRUE(Options().ConfirmPasswordButton->Interactable());
    Tap(Options().ConfirmPasswordButton->Owner());
    EXPECT_EQ(Options().GeneratedPassword(), "<b>x");
    EXPECT_EQ(Options().PasswordText->GetText(), "<b>x");
    EXPECT_TRUE(Options().PasswordText->Literal()) << "a typed password is drawn as typed";
    EXPECT_FALSE(Options().PasswordPopupBg->ActiveSelf());
}

TEST_F(RaceOptionsOnline, InARaceTheSectionIsReadOnlyAndTheNameIsDrawnLiterally) {
    OpenOnline();
    // The name and the switch are set before the car exists, since neither can be changed once the
    // race has begun. The tags in the name would colour the text if it were not drawn literally.
    Type(*Options().RaceNameField, "<color=red>Mine</color>");
    Tap(Options().PrivateToggleButton->Owner());
    Ui().ShowUI(Screen::RaceSetup);
    // The player component stands for a running race. It is added while another screen is showing,
    // so that the options find it at their next showing.
    World().CreateObject("PlayerCar").AddComponent<PlayerAPI>();
    Frame();
    Ui().ShowUI(Screen::RaceOptionsScreen);
    Frame();

    // During a race this label carries the name itself, where it read "Race Name:" before.
    platform::Text& name = *Options().RaceNameLabelText;
    EXPECT_EQ(name.GetText(), "<color=red>Mine</color>");
    EXPECT_TRUE(name.Literal());
    EXPECT_EQ(name.GetColor(), RaceOptionsUI::VALUE_TEXT_COLOR);
    // The race is still private, but only that fact is told: the password section stays hidden
    // below.
    EXPECT_EQ(Options().PrivateRaceLabelText->GetText(), "Private Race: <color=#e9a70c>Yes</color>");
    EXPECT_FALSE(Shown(*Options().RaceNameField));
    EXPECT_FALSE(Shown(*Options().PrivateToggleButton));
    EXPECT_FALSE(Options().PasswordSectionGo->ActiveInHierarchy());
}

}  // namespace

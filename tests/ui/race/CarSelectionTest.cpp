// The car screen: the class per race type and the skin per class, stepped through the roster.

#include <gtest/gtest.h>

#include <vector>

#include "SetupScreensFixture.h"
#include "core/VOQDriver.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "presentation/CarTag.h"
#include "ui/race/CarSelectionToggleElement.h"
#include "ui/race/CarSelectionUI.h"

namespace {

using CarTypes = GameConstants::CarTypes;
using Driver = GameConstants::Driver;

// Records every class the screen announces, from construction on, so that tests can check both the
// classes and how often they were raised. Tests that care only about later events clear the list
// first.
class CarSelectionScreen : public SetupScreensFixture {
protected:
    CarSelectionScreen() {
        Ui().CarSelectionUIInstance->OnCarTypeSelectionChange.Add([this](CarTypes car) { raised.push_back(car); });
    }
    CarSelectionUI& Cars() { return *Ui().CarSelectionUIInstance; }
    // A reference has to be returned even when no element matches, so a miss records a failure and
    // hands back some other toggle.
    platform::Toggle& ClassToggle(CarTypes car) {
        for (CarSelectionToggleElement* element : World().FindAll<CarSelectionToggleElement>(true))
            if (element->Tag->Car == car) return *element->CarToggle;
        ADD_FAILURE() << "no toggle for class " << static_cast<int>(car);
        return *World().FindFirst<platform::Toggle>(true);
    }
    std::string Shown() { return Cars().DriverSelectedText->GetText(); }
    static std::string NameOf(Driver driver) { return GameConstants::GetDriverData(driver)->RealName; }
    // Reads the stored skin and not the screen, so comparing it with Shown() checks that the two
    // agree.
    Driver Skin(CarTypes car) { return Preferences().Prefs.Cars.GetDriverForCarType(car); }

    std::vector<CarTypes> raised;
};

TEST_F(CarSelectionScreen, ShowingTicksTheRaceTypesClassStoresNothingAndTellsThePreviewOnce) {
    Preferences().SetRaceMode(RaceType::SinglePlayer);
    Preferences().SetPreferredCar(CarTypes::MidgetCar);
    Frames(150);  // the save settles
    // The two setters above can leave a save waiting. It must be gone before the screen opens, or
    // the last check could not tell whether opening stored something.
    ASSERT_FALSE(Preferences().SavePending());
    Open(RaceType::SinglePlayer, Screen::CarSelection);
    EXPECT_TRUE(ClassToggle(CarTypes::MidgetCar).IsOn());
    EXPECT_FALSE(ClassToggle(CarTypes::WingedCar).IsOn());
    // Comparing the whole list checks the class and also that it was raised exactly once.
    EXPECT_EQ(raised, std::vector<CarTypes>{CarTypes::MidgetCar});
    EXPECT_EQ(Shown(), NameOf(Skin(CarTypes::MidgetCar)));
    EXPECT_FALSE(Preferences().SavePending());
}

TEST_F(CarSelectionScreen, AClassTapChangesOnlyTheRaceTypesClassWhileSkinsAreShared) {
    Open(RaceType::HotLaps, Screen::CarSelection);
    // Opening the screen raises an event of its own, which would otherwise stand in front of the
    // one from the tap.
    raised.clear();
    Tap(ClassToggle(CarTypes::BBModifiedCar).Owner());
    EXPECT_EQ(Preferences().GetPreferredCar(), CarTypes::BBModifiedCar);
    EXPECT_EQ(raised, std::vector<CarTypes>{CarTypes::BBModifiedCar});
    EXPECT_EQ(Shown(), NameOf(Skin(CarTypes::BBModifiedCar)));
    Tap(Cars().NextCarSkinButton->Owner());
    const Driver chosen = Skin(CarTypes::BBModifiedCar);
    EXPECT_EQ(Shown(), NameOf(chosen));

    // The preferred car is answered for the current race type, so switching the type is enough to
    // read the other choice.
    Preferences().SetRaceMode(RaceType::SinglePlayer);
    EXPECT_EQ(Preferences().GetPreferredCar(), CarTypes::WingedCar) << "single races keep their own class";
    EXPECT_EQ(Skin(CarTypes::BBModifiedCar), chosen) << "the skin of a class is one for every race type";
}

TEST_F(CarSelectionScreen, SkinStepsWrapAroundTheRosterAndAStrangerStepsToTheFirst) {
    Open(RaceType::SinglePlayer, Screen::CarSelection);
    const GameConstants::Roster roster = GameConstants::GetDriversForCarType(CarTypes::WingedCar);
    // With more than two drivers the first, the last and the one before the last are all
    // different. With only two, stepping back from the last would give the first, and the wrap
    // could not be told from a plain step.
    ASSERT_GT(roster.size(), 2u);
    platform::SceneObject& next = Cars().NextCarSkinButton->Owner();
    platform::SceneObject& previous = Cars().PreviousCarSkinButton->Owner();

    // The skin is written straight into the preferences while the screen is open, so the tap has
    // to start from the stored value. In a roster of five the steps go from index 4 to 0, back to
    // 4, then to 3.
    Preferences().Prefs.Cars.SetSkin(CarTypes::WingedCar, roster.back());
    Tap(next);
    EXPECT_EQ(Skin(CarTypes::WingedCar), roster.front());
    EXPECT_EQ(Shown(), NameOf(roster.front()));
    Tap(previous);
    EXPECT_EQ(Skin(CarTypes::WingedCar), roster.back());
    Tap(previous);
    EXPECT_EQ(Skin(CarTypes::WingedCar), roster[roster.size() - 2]);

    // A driver of another roster is no winged car's skin.
    Driver stranger = roster.front();
    for (CarTypes other : {CarTypes::NonWingedCar, CarTypes::MidgetCar, CarTypes::BBModifiedCar})
        for (Driver driver : GameConstants::GetDriversForCarType(other))
            if (std::find(roster.begin(), roster.end(), driver) == roster.end()) stranger = driver;
    // The search starts from a driver of this roster, so if the other rosters add nobody new, the
    // test stops here.
    ASSERT_EQ(std::find(roster.begin(), roster.end(), stranger), roster.end());
    Preferences().Prefs.Cars.SetSkin(CarTypes::WingedCar, stranger);
    // A stranger has no place in the roster to step from, so the step lands on the first driver.
    Tap(next);
    EXPECT_EQ(Skin(CarTypes::WingedCar), roster.front());
}

}  // namespace

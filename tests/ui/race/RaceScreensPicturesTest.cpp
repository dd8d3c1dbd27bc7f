// Pictures of the race setup, options, track and car screens at three screen shapes, with
// the longest names, checked for text that spills, tiny text, small touch targets and
// anything off screen. VOSTREL_SCREEN_PICTURES names a folder to keep the pictures in.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../platform/render/RenderTestSupport.h"
#include "SetupScreensFixture.h"
#include "core/VOQDriver.h"
#include "online/PlayerAPI.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/race/CarSelectionUI.h"
#include "ui/race/RaceOptionsUI.h"
#include "ui/race/RaceSetupUI.h"
#include "ui/race/TrackSelectionUI.h"
#include "ui/race/TrackToggleElement.h"
#include "ui/theme/Theme.h"

namespace {

using CarTypes = GameConstants::CarTypes;
using platform::SceneObject;
using platform::Vec2;

// Works on one size at a time: Resize stores it in drawable, and Render, Keep and At all read it
// from there. A picture therefore has to be saved and sampled before the next Resize, or its bytes
// would be read with the wrong width.
class RaceScreensPictures : public SetupScreensFixture {
protected:
    void Resize(platform::IVec2 size) {
        drawable = size;
        World().GetService<platform::CanvasInput>().SetDrawableSize(size);
        // A frame has to pass before rectangles are read, so that the canvases take up the new
        // size.
        Frame();
    }
    // The first canvas in sorted order stands for the whole interface, so at least one canvas must
    // exist.
    Vec2 CanvasSize() { return World().GetService<platform::CanvasInput>().SortedCanvases().front()->Size(); }

    // The longest driver name of any roster, and the class whose roster has it.
    static std::pair<GameConstants::Driver, CarTypes> LongestDriver() {
        // The fallback if no roster yields a profile with a name.
        std::pair<GameConstants::Driver, CarTypes> longest{GameConstants::HOUSE_DRIVER, CarTypes::WingedCar};
        std::size_t length = 0;
        for (CarTypes car : {CarTypes::WingedCar, CarTypes::NonWingedCar, CarTypes::MidgetCar, CarTypes::BBModifiedCar})
            for (GameConstants::Driver driver : GameConstants::GetDriversForCarType(car))
                if (const VOQDriver* profile = GameConstants::GetDriverData(driver); profile && profile->RealName.size() > length) {
                    // Drivers without a profile are passed over, and the strict comparison keeps
                    // the first of equally long names. Repeated calls thus agree, which the car
                    // selection check relies on when it asks for the longest driver again.
                    length = profile->RealName.size();
                    longest = {driver, car};
                }
        return longest;
    }

    void LongestEverything() {
        const auto [driver, car] = LongestDriver();
        // The race type is set first because car, track, time of day and laps are stored for the
        // current type. The loop ends on the single race, which stays current for the setters
        // after it; the online type is not visited.
        for (RaceType race : {RaceType::HotLaps, RaceType::SinglePlayer}) {
            Preferences().SetRaceMode(race);
            Preferences().SetPreferredCar(car);
            Preferences().SetLastPlayedTrack(GameConstants::Tracks::DownUnderSpeedway);
            Preferences().SetTimeOfDay(GameConstants::DayNight::SunSet);
            Preferences().SetNumberOfLaps(100);
        }
        Preferences().ChangeSkin(driver);
        Preferences().SetAIQuantity(10);
        Preferences().SetAIDifficulty(GameConstants::AIDifficulty::Medium);
        Preferences().SetExternalControllerSensitivity(-0.5f);
        Preferences().SetTiltSensitivity(2.5f);
    }

    // Draws the canvases into an off-screen target and hands back four bytes per pixel. An empty
    // result means the target could not be bound; At indexes the bytes without looking at their
    // length, so check for that first.
    std::vector<unsigned char> Render() {
        platform::RenderTexture target(drawable);
        std::vector<unsigned char> rgba;
        if (!target.Bind()) return rgba;
        glViewport(0, 0, drawable.x, drawable.y);
        // As plain bytes this is about 184, 99, 59, which none of the colour checks accepts: the
        // green button needs green above 200, the yellow frame red above 200, and the white knob a
        // sum above 650 where this gives 342. A spot the interface leaves unpainted therefore
        // fails.
        glClearColor(0.72f, 0.39f, 0.23f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        World().GetService<platform::CanvasRenderer>().Draw(World(), drawable);
        target.ReadPixels(rgba);
        return rgba;
    }
    // Does nothing unless the environment variable is set, so ordinary runs write no files. Once
    // it is set, a failed write fails the test with the writer's message.
    void Keep(const std::vector<unsigned char>& rgba, const std::string& name) {
        const char* folder = std::getenv("VOSTREL_SCREEN_PICTURES");
        if (!folder) return;
        std::string error;
        // The size is part of the name, as in race_setup_1280x720.png, so the three shapes do not
        // overwrite each other.
        const std::string file = name + "_" + std::to_string(drawable.x) + "x" + std::to_string(drawable.y) + ".png";
        EXPECT_TRUE(platform::WritePng((std::filesystem::path(folder) / file).string(), rgba, drawable, error)) << error;
    }
    // Red, green and blue at a canvas point (rows of the picture top first).
    std::array<int, 3> At(const std::vector<unsigned char>& rgba, Vec2 canvasPoint) {
        // One factor serves both axes, and y is flipped because canvas points count up from the
        // bottom. On a canvas 2560 wide drawn at 1280x720 the factor is 0.5: point (400, 200)
        // becomes pixel (200, 100), which lies in row 720 - 1 - 100 = 619 and starts at byte (619
        // * 1280 + 200) * 4 = 3170080. The point must lie inside the canvas.
        const Vec2 pixel = canvasPoint * (static_cast<float>(drawable.x) / CanvasSize().x);
        const std::size_t x = static_cast<std::size_t>(pixel.x), y = static_cast<std::size_t>(drawable.y - 1 - static_cast<int>(pixel.y));
        const std::size_t i = (y * static_cast<std::size_t>(drawable.x) + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    // Everything shown below the screen's root stays on screen; texts stay inside their
    // rectangles and their parents and are big enough to read; controls are big enough to hit.
    void CheckLayout(SceneObject& root, const std::string& screen) {
        const Vec2 canvas = CanvasSize();
        Walk(root, [&](SceneObject& object) {
            const platform::RectTransform* rect = platform::RectOf(object);
            // Returning here skips the checks for this object alone; Walk still goes on to its
            // children.
            if (!rect || &object == &root) return;
            const platform::CanvasRect r = rect->Rect();
            const std::string where = screen + ": " + object.Name();
            // The half unit of slack, used in the checks below as well, keeps rounding in the
            // layout from counting as a fault.
            EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= canvas.x + 0.5f && r.max.y <= canvas.y + 0.5f)
                << where << " leaves the screen";
            if (const platform::Text* text = object.GetComponent<platform::Text>(); text && !text->GetText().empty()) {
                EXPECT_GE(text->FontSize(), Theme::SMALL_SIZE) << where;
                // A text under a mask is cut at its edge on purpose.
                const bool masked = object.Parent() && object.Parent()->GetComponent<platform::Mask>();
                // A wrapping text breaks into lines when it is too wide, so its preferred width
                // says nothing about spilling.
                if (!text->Wrap() && !masked) {
                    EXPECT_LE(text->PreferredWidth(), r.Size().x + 0.5f) << where << " spills: " << text->GetText();
                }
                // The text's rectangle is held against its direct parent, so a caption that is
                // still on screen but hangs out of its own panel is caught too.
                const platform::CanvasRect parent = rect->ParentRect();
                EXPECT_TRUE(r.min.x >= parent.min.x - 0.5f && r.max.x <= parent.max.x + 0.5f && r.min.y >= parent.min.y - 0.5f &&
                            r.max.y <= parent.max.y + 0.5f)
                    << where << " leaves its panel";
            }
            // Asked of every shown object with a rectangle, whether or not it also carries a text.
            if (object.GetComponent<platform::Selectable>()) {
                EXPECT_GE(r.Size().x, Theme::TOUCH_TARGET - 0.5f) << where << " is too narrow to hit";
                EXPECT_GE(r.Size().y, Theme::TOUCH_TARGET - 0.5f) << where << " is too low to hit";
            }
        });
    }
    template <class F>
    static void Walk(SceneObject& object, const F& visit) {
        // An inactive object hides its whole branch, so nothing below it is visited. Parents come
        // before their children. The state of anything above the starting object is not looked at.
        if (!object.ActiveSelf()) return;
        visit(object);
        for (SceneObject* child : object.Children())
            if (child) Walk(*child, visit);
    }
};

TEST_F(RaceScreensPictures, EveryScreenAtThreeShapesWithTheLongestNames) {
    REQUIRE_GL();
    // Once is enough for all three sizes, since the preferences outlast the screens.
    LongestEverything();
    for (const platform::IVec2 size : {platform::IVec2{1280, 720}, platform::IVec2{2436, 1125}, platform::IVec2{1024, 768}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Resize(size);

        Open(RaceType::SinglePlayer, Screen::RaceSetup);
        RaceSetupUI& setup = *Ui().RaceSetupUIInstance;
        std::vector<unsigned char> shot = Render();
        ASSERT_FALSE(shot.empty());
        Keep(shot, "race_setup");
        CheckLayout(setup.MainBackgroundButton->Owner(), "race setup");
        // The sample is taken 60 units right of the centre because it must land on the button's
        // face; a letter of the caption there would spoil the reading.
        const auto go = At(shot, platform::RectOf(setup.StartRaceButton->Owner())->Rect().Center() + Vec2(60.f, 0.f));
        EXPECT_GT(go[1], 200) << "the start button is green";
        EXPECT_LT(go[2], 80);

        // The longest race name the options allow, in wide letters.
        Preferences().Prefs.Settings.PreferredMPRaceName = std::string(32, 'W');
        // The same screen object serves both race types, so the online row has to appear and the
        // opponents' row has to go in place.
        Open(RaceType::MultiPlayer, Screen::RaceSetup);
        EXPECT_TRUE(setup.PrivateRaceNameGo->ActiveInHierarchy());
        EXPECT_FALSE(setup.AIQuantityGo->ActiveInHierarchy());
        shot = Render();
        Keep(shot, "race_setup_online");
        CheckLayout(setup.MainBackgroundButton->Owner(), "online race setup");
        // Back to the single race, because the options, track and car screens that follow work on
        // the current race type.
        Open(RaceType::SinglePlayer, Screen::RaceSetup);

        Ui().ShowUI(Screen::RaceOptionsScreen);
        // ShowUI only switches screens; a frame must pass before the new one is drawn and
        // measured.
        Frame();
        RaceOptionsUI& options = *Ui().RaceOptionsUIInstance;
        shot = Render();
        Keep(shot, "race_options");
        CheckLayout(options.MainBackgroundButton->Owner(), "race options");
        // Pure white sums to 765, so a limit of 650 asks for about 217 per channel and leaves some
        // room for shading.
        const auto knob = At(shot, platform::RectOf(options.ArrowSensitivitySlider->HandleRect()->Owner())->Rect().Center());
        EXPECT_GT(knob[0] + knob[1] + knob[2], 650) << "the usable slider's knob is white";

        // Steps back to the race setup, so each screen is entered from there as a player would do.
        Ui().ShowPreviousScreen();
        Ui().ShowUI(Screen::TrackSelection);
        Frame();
        TrackSelectionUI& tracks = *Ui().TrackSelectionUIInstance;
        // The time of day panel belongs to the picked track, so the track is tapped before the
        // panel is asserted and measured.
        for (TrackToggleElement* element : World().FindAll<TrackToggleElement>(true))
            if (element->Track == GameConstants::Tracks::DownUnderSpeedway) Tap(element->Owner());
        ASSERT_TRUE(tracks.TimeOfDayTogglesBg->ActiveInHierarchy());
        shot = Render();
        Keep(shot, "track_selection");
        CheckLayout(tracks.MainBackgroundButton->Owner(), "track selection");
        // The panel's parent is the picked track's tile. Its frame runs along the edge, so the
        // sample lies 2 units inside the left side at half height.
        const platform::CanvasRect picked = platform::RectOf(*tracks.TimeOfDayTogglesBg->Parent())->Rect();
        const auto frame = At(shot, {picked.min.x + 2.f, (picked.min.y + picked.max.y) * 0.5f});
        EXPECT_GT(frame[0], 200) << "the picked track wears the yellow frame";
        EXPECT_GT(frame[1], 170);

        Ui().ShowPreviousScreen();
        Ui().ShowUI(Screen::CarSelection);
        Frame();
        CarSelectionUI& cars = *Ui().CarSelectionUIInstance;
        shot = Render();
        Keep(shot, "car_selection");
        CheckLayout(cars.MainBackgroundButton->Owner(), "car selection");
        EXPECT_EQ(cars.DriverSelectedText->GetText(), GameConstants::GetDriverData(LongestDriver().first)->RealName);
        // Ends each round on the home screen, so the next size starts from the same place.
        Ui().ShowUI(Screen::HomeScreen);
        Frame();
    }

    // The same screen as the pause screen of a race: the race's sliders give way to lines.
    Resize({1280, 720});
    // The presence of a PlayerAPI is what turns the options into the pause screen. The object
    // stays in the world, so this part has to come after the loop.
    World().CreateObject("PlayerCar").AddComponent<PlayerAPI>();
    Open(RaceType::SinglePlayer, Screen::RaceOptionsScreen);
    const std::vector<unsigned char> shot = Render();
    Keep(shot, "pause");
    CheckLayout(Ui().RaceOptionsUIInstance->MainBackgroundButton->Owner(), "pause");
    // The lap count cannot be changed in mid race, so its slider must be hidden.
    EXPECT_FALSE(Ui().RaceOptionsUIInstance->LapsSlider->Owner().ActiveInHierarchy());
}

}  // namespace

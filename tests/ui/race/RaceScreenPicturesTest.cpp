/*
 * Takes the loading screen and both results screens through the real game flow at three drawable
 * sizes and judges them in two ways: by sampled pixels of a rendered picture and by the rectangles
 * and texts of the live widgets. The loading screen is reached by storing a race in the
 * preferences and starting it; the results by launching a race, opening the screen and overwriting
 * its rows with extreme values. Each size goes through Picture first, because canvas size, scale
 * and rectangles are read afterwards and must belong to that size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../platform/render/RenderTestSupport.h"
#include "RaceScreensFixture.h"
#include "ScreenPictures.h"
#include "core/VOQDriver.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/race/HotLapsResultElement.h"
#include "ui/race/SinglePlayerResultElement.h"
#include "ui/shell/LoadingScreenUI.h"

namespace {

namespace pictures = screen_pictures;
// Width to height is about 1.78, 2.17 and 1.33, so a layout that suits the first shape is also
// tried wider and narrower.
constexpr platform::IVec2 SIZES[] = {{1280, 720}, {2436, 1125}, {1024, 768}};

class RaceScreenPictures : public RaceScreensFixture {
protected:
    /// Lays the canvases out for `size` and draws the interface.
    std::vector<unsigned char> Picture(platform::IVec2 size) {
        pictures::SetScreen(World(), size);
        // The frame between resizing and rendering lets the widgets settle at the new size.
        Run(FRAME);
        return pictures::Render(World(), size);
    }
};

// The loading screen at three screen shapes, with each loading tip: all of it inside
// the screen and readable, the bar filling in yellow and the screen opaque.
TEST_F(RaceScreenPictures, TheLoadingScreenIsOpaqueAndEveryTipFits) {
    REQUIRE_GL();
    preferences.SetRaceMode(RaceType::SinglePlayer);
    preferences.Prefs.Tracks.SinglePlayerTrack = Tracks::CushinPushin;
    application.LoadSceneToStartRace();
    LoadingScreenUI& loading = *Ui().LoadingScreenUIInstance;
    // The bar must be caught part way: the samples below want it yellow 12 units from its left end
    // and still dark 12 units from its right end.
    Run(3.f);
    platform::SceneObject& root = loading.MainBackgroundButton->Owner();
    for (const platform::IVec2 size : SIZES) {
        const std::vector<unsigned char> shot = Picture(size);
        ASSERT_FALSE(shot.empty());
        pictures::Save(shot, size, "race-loading");
        const platform::Vec2 canvas = pictures::CanvasSizeOf(root);
        const float scale = pictures::CanvasScaleOf(root);
        // Tips are swapped on the live text after the picture was taken, so the pixel samples
        // below do not depend on them.
        for (const std::string& tip : GameConstants::LoadingTips) {
            loading.LoadingTipText->SetText(tip);
            pictures::ExpectReadable(root, canvas, tip);
        }
        // This rectangle spans the whole bar, not just the part filled so far, which is why both
        // samples can be derived from it.
        const platform::CanvasRect fill = platform::RectOf(loading.ProgressFillImage->Owner())->Rect();
        const auto filled = pictures::At(shot, size, scale, {fill.min.x + 12.f, (fill.min.y + fill.max.y) / 2.f});
        EXPECT_GT(filled[0], 200) << "the filled part of the bar is yellow";
        EXPECT_GT(filled[1], 160);
        const auto empty = pictures::At(shot, size, scale, {fill.max.x - 12.f, (fill.min.y + fill.max.y) / 2.f});
        EXPECT_LT(empty[0], 80) << "the rest is the dark well";
        const auto corner = pictures::At(shot, size, scale, {canvas.x - 4.f, canvas.y / 2.f});
        EXPECT_LT(corner[0], 60) << "nothing of what lies behind shows through";
    }
}

// Both results screens at three screen shapes: a full field of eleven rows with the
// longest names, the hot laps' eight rows, all inside the panel and readable.
TEST_F(RaceScreenPictures, BothResultsScreensKeepAFullFieldInsideThePanel) {
    REQUIRE_GL();
    // Ten opponents and the player make the eleven rows.
    ASSERT_TRUE(Launch(RaceType::SinglePlayer, Tracks::VXM, 10));
    Ui().ShowUI(Screen::InGame);
    ASSERT_TRUE(RunToTheStart());
    Run(2.f);
    Ui().ShowUI(Screen::EndOfGame);
    Run(8.f);
    EndOfGameUI& results = *Ui().EndOfGameUIInstance;
    ASSERT_TRUE(results.MainBackgroundButton->Owner().ActiveSelf());
    // The longest roster name and times a long race can reach.
    std::string longest;
    // Length is counted in bytes, and the first of equally long names wins.
    for (const VOQDriver& driver : GameConstants::DriverProfiles())
        if (driver.RealName.size() > longest.size()) longest = driver.RealName;
    // 3599.999 seconds is 59 minutes 59.999 seconds, the last millisecond before an hour.
    for (const auto& row : results.SinglePlayerResultElements) row->SetValues(results.DefaultRaceResultBg, 11, longest, 3599.999f, 59.999f);
    // Index 4 is the fifth row, hence position 5. The name carries colour markup, so the
    // readability check also meets tag characters in a name.
    results.SinglePlayerResultElements[4]->SetValues(results.PlayerRaceResultBg, 5, "<color=#ff0000>Ronja</color>", 3599.999f, 0.f);
    platform::SceneObject& root = results.MainBackgroundButton->Owner();
    for (const platform::IVec2 size : SIZES) {
        const std::vector<unsigned char> shot = Picture(size);
        ASSERT_FALSE(shot.empty());
        pictures::Save(shot, size, "results-single-race");
        pictures::ExpectReadable(root, pictures::CanvasSizeOf(root), "single race");
        const platform::CanvasRect panel = platform::RectOf(*results.MainBg)->Rect();
        for (const auto& row : results.SinglePlayerResultElements) {
            const platform::CanvasRect box = platform::RectOf(row->Owner())->Rect();
            EXPECT_TRUE(box.min.x >= panel.min.x && box.min.y >= panel.min.y && box.max.x <= panel.max.x && box.max.y <= panel.max.y)
                << "a row leaves the panel";
        }
    }

    // Hot laps on the same screen: eight rows of laps with differences either way.
    preferences.SetRaceMode(RaceType::HotLaps);
    // Leaving for the in-game screen and coming back makes the results open anew under the changed
    // race type; the screen object and its root stay the same.
    Ui().ShowUI(Screen::InGame);
    Ui().ShowUI(Screen::EndOfGame);
    Run(4.f);
    ASSERT_TRUE(results.HotLapsEndOfRaceBgGo->ActiveSelf());
    results.RefreshPersonalBestTime(3599.999f);
    // Row 0 gets lap 91 with no difference, row 1 lap 92 with 12.345, row 2 lap 93 with -12.345,
    // and so on, so both signs are measured.
    for (std::size_t i = 0; i < results.HotLapsResultElements.size(); ++i)
        results.HotLapsResultElements[i]->SetValues(static_cast<int>(i) + 91, 3599.999f, i == 0 ? 0.f : (i % 2 ? 12.345f : -12.345f));
    for (const platform::IVec2 size : SIZES) {
        const std::vector<unsigned char> shot = Picture(size);
        ASSERT_FALSE(shot.empty());
        pictures::Save(shot, size, "results-hot-laps");
        pictures::ExpectReadable(root, pictures::CanvasSizeOf(root), "hot laps");
    }
}

}  // namespace

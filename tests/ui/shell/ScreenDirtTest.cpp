// The splats on the player's visor: the pool that fills after start-up, laying splats, the
// wipe from the right edge to the left, and how the overlay looks over a race.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "ShellFixture.h"
#include "platform/render/Texture.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/Image.h"
#include "presentation/SetRandomTexture.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;

// Boot does not wait for the pool, which fills as game time passes. Tests that lay more than a
// splat or two, or count the pool, call FillPool first.
class ScreenDirt : public ShellFixture {
protected:
    ScreenDirt() { Boot(); }
    UIManager& Ui() { return *UIManager::Instance(); }
    platform::SceneObject& Canvas() { return *Ui().DirtOnScreenCanvas; }
    // Counts pooled and shown splats together, so it also works after some have been laid. A
    // hundred splats at one every tenth of a second take about 10 seconds, and the limit of 13
    // leaves a margin.
    void FillPool() {
        ASSERT_TRUE(
            RunUntil([&] { return Ui().ScreenDirtPooled() + Ui().ScreenDirtShown().size() == UIManager::SCREEN_DIRT_POOL_SIZE; }, 13.f));
    }
    // Compares the object itself, not its position, so a splat can be followed from being laid to
    // being wiped.
    bool Shown(const platform::RectTransform* splat) {
        for (const auto& shown : Ui().ScreenDirtShown())
            if (shown.Get() == splat) return true;
        return false;
    }
};

TEST_F(ScreenDirt, ThePoolFillsSlowlyWithTurnedSplatsOfTheSetsPictures) {
    ASSERT_FALSE(Ui().ScreenDirtSprites.empty());
    // One second should make about ten splats; the bounds of 5 and 20 allow for how the first
    // frames fall.
    Run(1.f, FRAME);
    EXPECT_GT(Ui().ScreenDirtPooled(), 5u);
    EXPECT_LT(Ui().ScreenDirtPooled(), 20u) << "a splat every tenth of a second, not all at once";
    FillPool();
    std::set<int> angles;
    std::set<const platform::Texture*> pictures;
    int splats = 0;
    for (platform::SceneObject* child : Canvas().Children()) {
        const auto* splat = child->GetComponent<SetRandomTexture>();
        // Children of the canvas without the random picture component are not splats and are not
        // counted, so the numbers in the names still run from 0 without gaps.
        if (!splat) continue;
        EXPECT_EQ(child->Name(), std::to_string(splats) + ".ScreenDirt");
        EXPECT_FALSE(child->ActiveSelf());
        // Folds the angle into -180 to 180: a turn of 350 degrees becomes -10 and 271 becomes -89.
        // The bounds then admit whole degrees from -90 to 89, with half a degree to spare.
        const float angle = std::remainder(child->GetTransform().LocalEulerAngles().z, 360.f);
        EXPECT_GE(angle, -90.5f);
        EXPECT_LE(angle, 89.5f);
        EXPECT_NEAR(angle, std::round(angle), 1e-3f) << "whole degrees";
        angles.insert(static_cast<int>(std::lround(angle)));
        pictures.insert(splat->ImageRef->GetSprite().texture.get());
        ++splats;
    }
    EXPECT_EQ(splats, UIManager::SCREEN_DIRT_POOL_SIZE);
    EXPECT_GT(angles.size(), 20u);
    EXPECT_EQ(pictures.size(), Ui().ScreenDirtSprites.size()) << "every picture of the set turns up";
    // Two more seconds would add about twenty splats if the filling did not stop.
    Run(2.f, FRAME);
    EXPECT_EQ(Ui().ScreenDirtPooled(), static_cast<std::size_t>(UIManager::SCREEN_DIRT_POOL_SIZE)) << "the pool stops at a hundred";
}

TEST_F(ScreenDirt, SplatsLandWhereAskedAndAHundredIsTheMost) {
    // Laid before the pool is full. FillPool then stops at 99 pooled and this one shown.
    Ui().AddScreenDirt({0.3f, 0.7f, 0.f});
    EXPECT_EQ(Ui().ScreenDirtShown().size(), 1u) << "the splats pooled so far serve";
    FillPool();
    // Asks for 100 more splats with 99 left in the pool. The last request finds it empty and is
    // dropped: the first splat laid is still at the front afterwards and is not taken over for the
    // new place.
    for (int i = 1; i < UIManager::SCREEN_DIRT_POOL_SIZE + 1; ++i) Ui().AddScreenDirt({0.01f * static_cast<float>(i % 100), 0.5f, 9.f});
    EXPECT_EQ(Ui().ScreenDirtShown().size(), static_cast<std::size_t>(UIManager::SCREEN_DIRT_POOL_SIZE));
    EXPECT_EQ(Ui().ScreenDirtPooled(), 0u);
    const platform::RectTransform& first = *Ui().ScreenDirtShown().front();
    // Both anchors on one point with no offset pin the splat to a fraction of the canvas, so it
    // keeps its place at any screen size.
    EXPECT_EQ(first.AnchorMin(), platform::Vec2(0.3f, 0.7f));
    EXPECT_EQ(first.AnchorMax(), platform::Vec2(0.3f, 0.7f));
    EXPECT_EQ(first.AnchoredPosition(), platform::Vec2(0.f));
    EXPECT_TRUE(first.Owner().ActiveSelf());
    EXPECT_EQ(Canvas().GetComponent<platform::Canvas>()->SortOrder(), UIManager::SCREEN_DIRT_SORT_ORDER);
}

TEST_F(ScreenDirt, TheWipeSweepsFromTheRightEdgeToTheLeftInTwentyFrames) {
    FillPool();
    struct Case {
        float x;
        int clearedAtStep;  ///< the wipe's first step is the request itself
    };
    // Splats laid during the wipe (after its fifth step) go when the sweep passes them.
    std::vector<Case> cases = {{1.f, 1}, {0.96f, 1}, {0.94f, 2}, {0.5f, 10}, {0.51f, 10}, {0.49f, 11}, {0.f, 20}};
    // The sweep reaches 0.2 at step 16. It passed 0.9 at step 2, so a splat laid there after step
    // 5 goes at the next step, the sixth.
    const std::vector<Case> late = {{0.2f, 16}, {0.9f, 6}};
    std::vector<platform::RectTransform*> splats;
    // The newest splat is at the back of the shown list. This holds only while the pool has splats
    // left; with an empty pool the back would be an older one.
    const auto lay = [&](const Case& c) {
        Ui().AddScreenDirt({c.x, 0.5f, 0.f});
        splats.push_back(Ui().ScreenDirtShown().back().Get());
    };
    for (const Case& c : cases) lay(c);
    Ui().CleanScreenDirt();
    for (int step = 1; step <= UIManager::SCREEN_DIRT_WIPE_STEPS; ++step) {
        if (step > 1) Frame();
        // Splats and cases are matched by index, so the late ones must be added to both lists in
        // the same order.
        for (std::size_t i = 0; i < splats.size(); ++i)
            EXPECT_EQ(Shown(splats[i]), step < cases[i].clearedAtStep) << "x " << cases[i].x << " at step " << step;
        if (step != 5) continue;
        Ui().CleanScreenDirt();  // ignored: the running wipe goes on from where it is
        for (const Case& c : late) {
            lay(c);
            cases.push_back(c);
        }
    }
    EXPECT_TRUE(Ui().ScreenDirtShown().empty());
    EXPECT_TRUE(Ui().IsCleaningScreenDirt()) << "the wipe ends on the frame after it reaches the left edge";
    Frame();
    EXPECT_FALSE(Ui().IsCleaningScreenDirt());
    EXPECT_EQ(Ui().ScreenDirtPooled(), static_cast<std::size_t>(UIManager::SCREEN_DIRT_POOL_SIZE));
    // The pointers are still good here because wiped splats are switched off and returned to the
    // pool, not destroyed.
    for (const platform::RectTransform* splat : splats) EXPECT_FALSE(splat->Owner().ActiveSelf());
}

TEST_F(ScreenDirt, AWipeOfACleanVisorStillRunsItsTwentySteps) {
    Ui().CleanScreenDirt();
    // The request is step 1, so 19 frames bring the wipe to step 20, and one more ends it.
    Frames(UIManager::SCREEN_DIRT_WIPE_STEPS - 1);
    EXPECT_TRUE(Ui().IsCleaningScreenDirt());
    Frame();
    EXPECT_FALSE(Ui().IsCleaningScreenDirt());
}

TEST_F(ScreenDirt, PausingHidesTheSplatsWithTheirCanvasAndResumingShowsTheSameOnes) {
    FillPool();
    Ui().ShowUI(Screen::InGame);
    EXPECT_TRUE(Canvas().ActiveSelf());
    Ui().AddScreenDirt({0.25f, 0.75f, 0.f});
    Ui().AddScreenDirt({0.6f, 0.4f, 0.f});
    // A copy of the list, so the comparison after resuming is against what was shown before the
    // pause.
    const auto laid = Ui().ScreenDirtShown();
    Ui().ShowUI(Screen::RaceOptionsScreen);
    EXPECT_FALSE(Canvas().ActiveInHierarchy());
    Ui().ShowUI(Screen::InGame);
    EXPECT_TRUE(Canvas().ActiveSelf());
    ASSERT_EQ(Ui().ScreenDirtShown(), laid);
    EXPECT_EQ(laid[0]->AnchorMin(), platform::Vec2(0.25f, 0.75f));
    EXPECT_TRUE(laid[1]->Owner().ActiveInHierarchy());
}

TEST_F(ScreenDirt, ClayOnTheVisorOverARace) {
    REQUIRE_GL();
    FillPool();
    Ui().ShowUI(Screen::InGame);
    // A stand-in for the race behind the visor: sky over a clay track.
    platform::SceneObject& race = World().CreateObject("Race", Canvas());
    // Siblings on a canvas are drawn in order, so the first one lies behind the splats.
    race.SetAsFirstSibling();
    race.AddComponent<platform::RectTransform>();
    auto& view = race.AddComponent<platform::Image>();
    view.SetSprite(platform::Sprite{platform::Texture::Deferred({1, 64}, [] {
        std::vector<unsigned char> rgba;
        for (int row = 0; row < 64; ++row) {
            const bool sky = row >= 28;  // rows from the bottom up
            for (const int value : sky ? std::array<int, 4>{150, 185, 220, 255} : std::array<int, 4>{168, 104, 62, 255})
                rgba.push_back(static_cast<unsigned char>(value));
        }
        return rgba;
    })});
    view.SetRaycastTarget(false);
    platform::RectOf(race)->Stretch();
    // Where clods from the car ahead land: low and across the middle, a few higher up.
    const platform::Vec2 hits[] = {{0.18f, 0.22f}, {0.31f, 0.35f}, {0.44f, 0.18f}, {0.52f, 0.41f}, {0.63f, 0.27f}, {0.77f, 0.33f},
                                   {0.86f, 0.15f}, {0.39f, 0.58f}, {0.58f, 0.66f}, {0.12f, 0.52f}, {0.71f, 0.55f}, {0.92f, 0.47f}};
    for (const platform::Vec2& hit : hits) Ui().AddScreenDirt({hit.x, hit.y, 0.f});
    Frame();
    const auto shot = Render();
    ASSERT_FALSE(shot.empty());
    Save(shot, "screen-dirt");
    // The drawable's pixels divided by the scale give the canvas size, which turns the hits'
    // fractions into canvas positions for reading the picture.
    const platform::Vec2 size = platform::Vec2(drawable) / Scale();
    int clay = 0;
    for (const platform::Vec2& hit : hits) {
        const auto rgb = At(shot, hit * size);
        if (rgb[0] > rgb[1] && rgb[1] > rgb[2] && rgb[0] < 170 && rgb[0] > 50) ++clay;
    }
    EXPECT_GE(clay, static_cast<int>(std::size(hits)) - 2) << "brown clay at the splats' centres";
    Ui().CleanScreenDirt();
    // The first step is made by the request, so these frames carry the wipe over the whole width
    // and past its end.
    Frames(UIManager::SCREEN_DIRT_WIPE_STEPS);
    const auto wiped = Render();
    for (const platform::Vec2& hit : hits) {
        const auto before = At(shot, hit * size), after = At(wiped, hit * size);
        EXPECT_NE(before, after) << "the wipe takes the clay off";
    }
}

}  // namespace

// The start-up screen on a stepped clock: the mark, the timed bar, and the fade that lets
// the held load activate, early or late.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "content/screens/SplashLayout.h"
#include "core/SceneConstants.h"
#include "core/WaitThenLoad.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/shell/InitLoadingUI.h"

namespace {

class StartUpScreen : public ShellFixture {
protected:
    /// A splash scene whose loader starts its held load of "Empty" after `loadAfter` s.
    void Start(float loadAfter) {
        World().RegisterScene("StartUpTest", 90, [loadAfter](platform::World& world, platform::Scene& scene) {
            platform::SceneObject& splash = world.CreateObject("SplashScreen", &scene);
            WaitThenLoad& loader = splash.AddComponent<WaitThenLoad>();
            loader.TimeToWait = loadAfter;
            loader.SceneToLoad = SceneConstants::BuildSceneName::Empty;
            BuildSplashLayout(world, splash, loader);
        });
        World().LoadScene("StartUpTest");
        Frame();
        screen = World().FindFirst<InitLoadingUI>();
        loader = World().FindFirst<WaitThenLoad>();
        ASSERT_TRUE(screen && loader);
    }

    /// Steps until the load may activate (the screen goes with its scene at the end of that
    /// frame); the times, in s since the start, at which the bar
    /// was first full, the load first reached 0.9 and activation was allowed.
    struct Timeline {
        float barFull = -1.f, loadReady = -1.f, activation = -1.f;
        std::vector<float> alphas;  ///< every distinct alpha of the fade
        std::string percentage;     ///< the last one shown
    };
    Timeline RunToActivation(float limit) {
        Timeline line;
        const platform::Handle<InitLoadingUI> shown(screen);
        const platform::Handle<WaitThenLoad> loading(loader);
        std::shared_ptr<platform::SceneLoad> load;  // outlives the loader, whose scene it replaces
        for (float time = FRAME; time < limit; time += FRAME) {
            Frame();
            if (!load && loading) load = loading->LoadBootStrapOperation;
            if (load && load->AllowActivation()) {
                line.activation = time;
                break;
            }
            if (!shown) break;
            if (line.barFull < 0.f && shown->LoadingBarFillImage->FillAmount() >= 1.f) line.barFull = time;
            if (line.loadReady < 0.f && load && load->Progress() >= InitLoadingUI::ACTIVATION_PROGRESS) line.loadReady = time;
            const float alpha = shown->InitLoadingGroup->Alpha();
            if (line.alphas.empty() ? alpha != 1.f : alpha != line.alphas.back()) line.alphas.push_back(alpha);
            line.percentage = shown->LoadingPercentageText->GetText();
        }
        return line;
    }

    InitLoadingUI* screen = nullptr;
    WaitThenLoad* loader = nullptr;
};

TEST_F(StartUpScreen, TheMarkThenTheTimedBarThenAFadeOfASecondBeforeAnEarlyLoadActivates) {
    Start(3.f);
    EXPECT_FALSE(screen->LoadingTipsText->GetText().empty());
    EXPECT_FLOAT_EQ(screen->LoadingBarFillImage->FillAmount(), 0.f);
    Run(4.9f, FRAME);
    EXPECT_TRUE(screen->VOQLogoImage->Owner().ActiveSelf()) << "the mark shows for five seconds";
    EXPECT_TRUE(screen->IsAnimatingLogo());
    Run(0.2f, FRAME);
    EXPECT_FALSE(screen->VOQLogoImage->Owner().ActiveSelf());
    Run(2.5f, FRAME);
    EXPECT_NEAR(screen->LoadingBarFillImage->FillAmount(), 0.5f, 0.02f);
    EXPECT_TRUE(loader->LoadBootStrapOperation) << "the load has run in the background for a while";

    const Timeline line = RunToActivation(10.f);
    ASSERT_GT(line.activation, 0.f);
    EXPECT_EQ(line.percentage, "100 %");
    // Each of the fade's twenty steps waits whole frames, so the second grows by a frame or so a step.
    EXPECT_GE(line.activation - line.barFull, 0.99f) << "a load ready early shortens nothing";
    EXPECT_LE(line.activation - line.barFull, 1.25f);
    ASSERT_EQ(line.alphas.size(), 20u) << "the fade starts once, in twenty steps";
    EXPECT_NEAR(line.alphas.front(), 1.5f, 1e-4f);
    EXPECT_NEAR(line.alphas.back(), 0.55f, 1e-4f);
}

TEST_F(StartUpScreen, ALoadThatComesLateStartsTheFadeWhenItIsReady) {
    Start(12.f);
    const Timeline line = RunToActivation(20.f);
    ASSERT_GT(line.activation, 0.f);
    ASSERT_GT(line.loadReady, line.barFull + 1.5f) << "the bar waits full for the load";
    EXPECT_GE(line.activation - line.loadReady, 0.99f);
    EXPECT_LE(line.activation - line.loadReady, 1.25f);
    EXPECT_EQ(line.alphas.size(), 20u);
}

}  // namespace

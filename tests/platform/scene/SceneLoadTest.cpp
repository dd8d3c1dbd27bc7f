/*
 * Follows scene loads frame by frame, from the request to the moment the active scene changes. The
 * fixture registers two scenes, each of which builds one root object named after it, and turns the
 * world's two scene events into text so that their order can be compared. A request alone leaves
 * the active scene in place; the change comes when a stepped frame ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using testing::ErrorCapture;
using testing::Recorder;
using testing::SteppedWorld;

class SceneLoading : public ::testing::Test {
protected:
    SteppedWorld stepped;
    World& world = stepped.world;
    std::vector<std::string> events;

    void SetUp() override {
        for (const char* name : {"Menu", "Track"})
            world.RegisterScene(name, name[0] == 'M' ? 0 : 1, [](World& w, Scene& scene) { w.CreateObject(scene.Name() + "Root"); });
        world.sceneLoaded.Add([this](Scene& scene) { events.push_back("loaded " + scene.Name()); });
        // The previous scene may be null and is then written as a dash.
        world.activeSceneChanged.Add([this](Scene* previous, Scene& next) {
            events.push_back("active " + (previous ? previous->Name() : std::string("-")) + ">" + next.Name());
        });
    }
};

TEST_F(SceneLoading, AHeldLoadStopsAtExactlyNineTenthsUntilAllowed) {
    auto load = world.LoadSceneAsync("Track");
    ASSERT_TRUE(load);
    load->SetAllowActivation(false);
    std::vector<float> progress;
    // Eight frames are more than the load needs, so the last values show it waiting at its limit.
    for (int frame = 0; frame < 8; ++frame) {
        stepped.Frames(1);
        progress.push_back(load->Progress());
    }
    EXPECT_LT(progress.front(), 0.9f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Compared exactly, so a value that only comes close to 0.9f fails.
    EXPECT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(world.ActiveScene()->Name(), "Untitled");

    load->SetAllowActivation(true);
    load->SetAllowActivation(true);
    stepped.Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(load->Progress(), 1.f);
    EXPECT_EQ(world.ActiveScene()->Name(), "Track");
    EXPECT_EQ(world.ActiveScene()->BuildIndex(), 1);
    // The active scene changes before the loaded event is raised, so a handler of that event
    // already sees the new scene as active.
    EXPECT_THAT(events, ElementsAre("active Untitled>Track", "loaded Track"));
    stepped.Frames(3);
    EXPECT_EQ(events.size(), 2u) << "allowing twice activates once";
}

TEST_F(SceneLoading, ASynchronousLoadTakesEffectAtTheFrameEndAndCancelsAHeldOne) {
    auto held = world.LoadSceneAsync("Track");
    held->SetAllowActivation(false);
    stepped.Frames(5);
    world.LoadScene("Menu");
    // The cancellation is immediate, while the scene itself changes only with the next frame.
    EXPECT_TRUE(held->Cancelled());
    EXPECT_EQ(world.ActiveScene()->Name(), "Untitled");
    stepped.Frames(1);
    EXPECT_EQ(world.ActiveScene()->Name(), "Menu");
    // Permission given after the cancellation revives nothing. The load never reports done, so
    // code that waits for it must look at Cancelled as well.
    held->SetAllowActivation(true);
    stepped.Frames(5);
    EXPECT_EQ(world.ActiveScene()->Name(), "Menu");
    EXPECT_FALSE(held->IsDone());
    EXPECT_NE(world.FindObject("MenuRoot"), nullptr);
}

TEST_F(SceneLoading, LoadingReplacesScenesButKeepsObjectsKeptAcrossLoadsWithTheirChildren) {
    auto& journal = stepped.journal;
    auto& doomed = world.CreateObject("Doomed");
    doomed.AddComponent<Recorder>(journal, "doomed");
    auto& keeper = world.CreateObject("Keeper");
    auto& child = world.CreateObject("Child", keeper);
    child.AddComponent<Recorder>(journal, "child");
    child.KeepAcrossLoads();  // asked of a child: the whole tree stays
    journal.clear();

    world.LoadScene("Track");
    stepped.Frames(1);
    // The old scene still gets its whole frame; only then is the component disabled and after that
    // destroyed.
    EXPECT_THAT(testing::Only(journal, "doomed:"),
                ElementsAre("doomed:first", "doomed:physics", "doomed:frame", "doomed:late", "doomed:disable", "doomed:destroy"));
    // No second create or enable appears either: the move to the persistent scene is silent for
    // the component.
    EXPECT_THAT(testing::Only(journal, "child:"), ElementsAre("child:first", "child:physics", "child:frame", "child:late"));
    EXPECT_EQ(keeper.GetScene(), &world.PersistentScene());
    EXPECT_EQ(child.GetScene(), &world.PersistentScene());
    EXPECT_EQ(world.FindObject("Child"), &child);
    EXPECT_EQ(world.FindObject("Doomed"), nullptr);
    // The persistent scene is not listed among the loaded ones, although it holds objects.
    ASSERT_EQ(world.LoadedScenes().size(), 1u);
    EXPECT_EQ(world.LoadedScenes()[0]->Name(), "Track");

    // The keeper survives a second load without being asked again.
    world.LoadScene("Menu");
    stepped.Frames(1);
    EXPECT_EQ(world.FindObject("TrackRoot"), nullptr);
    EXPECT_EQ(keeper.FindChild("Child"), &child);
}

TEST_F(SceneLoading, UnknownScenesAreReportedAndChangeNothing) {
    ErrorCapture capture;
    // An unknown name gives a null handle, which callers have to test before use. The synchronous
    // form returns nothing and only logs.
    EXPECT_EQ(world.LoadSceneAsync("Nowhere"), nullptr);
    world.LoadScene("Nowhere");
    stepped.Frames(1);
    EXPECT_EQ(capture.errors.size(), 2u);
    EXPECT_EQ(world.ActiveScene()->Name(), "Untitled");
}

}  // namespace
}  // namespace platform

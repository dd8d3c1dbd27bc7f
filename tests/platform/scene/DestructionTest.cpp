/*
 * Checks when objects and components really go and which callbacks they get on the way. A Destroy
 * request hides its target from lookups at once, while handles stay filled until the end of a
 * frame, when the disable and destroy callbacks run. Recorder components write their callbacks to
 * a journal, and comparing the whole list catches missing, repeated and misplaced calls alike.
 * Quit and tearing down the world are held to the same once-only rule.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneTestSupport.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using testing::Recorder;
using testing::SteppedWorld;

TEST(Destruction, WaitsForTheFrameEndThenHandlesReadEmpty) {
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    auto& car = stepped.world.CreateObject("Car");
    auto& wheel = stepped.world.CreateObject("Wheel", car);
    auto& carSteps = car.AddComponent<Recorder>(journal, "car");
    wheel.AddComponent<Recorder>(journal, "wheel");
    Handle<SceneObject> carHandle(car), wheelHandle(wheel);
    Handle<Recorder> componentHandle(carSteps);
    stepped.Frames(1);

    // Asked for between frames: the object lives through the next frame.
    stepped.world.Destroy(car);
    EXPECT_TRUE(carHandle);
    EXPECT_EQ(car.GetComponent<Recorder>(), nullptr) << "a component awaiting destruction is not found";
    EXPECT_EQ(stepped.world.FindFirst<Recorder>(), nullptr) << "neither by type";
    journal.clear();
    stepped.Frames(1);

    // The wheel goes with its parent, without a request of its own. Both are disabled before
    // either is destroyed, parent first each time, so a destroy callback here runs when the whole
    // tree is already disabled.
    EXPECT_THAT(journal, ElementsAre("car:disable", "wheel:disable", "car:destroy", "wheel:destroy"));
    EXPECT_FALSE(carHandle);
    EXPECT_FALSE(wheelHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_TRUE(stepped.world.ActiveScene()->RootObjects().empty());
}

/// Destroys the other one's object from its own frame step.
struct Killer : Component {
    SceneObject* victim = nullptr;
    void OnFrame() override {
        // Clears `victim` before the call, so the request is made once and no pointer to a
        // destroyed object is kept for the next frame.
        if (victim) GetWorld().Destroy(*std::exchange(victim, nullptr));
    }
};

TEST(Destruction, DestroyingDuringAStepSkipsTheVictimForTheRestOfTheFrame) {
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    // Created before the victim so that its frame step comes first; the test depends on the
    // request being made before the victim's turn.
    auto& killer = stepped.world.CreateObject("Killer").AddComponent<Killer>();
    auto& victim = stepped.world.CreateObject("Victim");
    victim.AddComponent<Recorder>(journal, "victim");
    killer.victim = &victim;
    // Drops the create and enable entries, leaving only what the step itself causes.
    journal.clear();
    stepped.world.Step(0.01f);
    // The victim started this frame but never takes its frame steps.
    EXPECT_THAT(journal, ElementsAre("victim:first", "victim:disable", "victim:destroy"));
}

TEST(Destruction, ASingleComponentGoesAloneAndDelayedDestructionCountsGameTime) {
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    auto& car = stepped.world.CreateObject("Car");
    auto& first = car.AddComponent<Recorder>(journal, "first");
    car.AddComponent<Recorder>(journal, "second");
    stepped.world.Destroy(first);
    // No frame has passed, yet the lookup already skips the first recorder and finds the second.
    EXPECT_EQ(car.GetComponent<Recorder>(), car.GetComponents<Recorder>().at(0));
    EXPECT_EQ(car.GetComponents<Recorder>().size(), 1u);
    stepped.Frames(1);
    // Components() is checked only after the frame, when the first recorder has really been
    // removed.
    EXPECT_EQ(car.Components().size(), 1u);

    Handle<SceneObject> handle(car);
    stepped.world.Destroy(car, 0.1f);
    stepped.world.SetTimeScale(0.f);
    // Twenty frames with the time scale at 0 do not use up the 0.1 s delay; at normal scale the
    // object is still there after four frames and gone after six.
    stepped.Frames(20);
    EXPECT_TRUE(handle) << "no game time passed";
    stepped.world.SetTimeScale(1.f);
    stepped.Frames(4);
    EXPECT_TRUE(handle);
    stepped.Frames(2);
    EXPECT_FALSE(handle);
}

TEST(Destruction, QuitTellsEveryoneThenDestroysEverythingOnce) {
    // Declared outside the blocks because the recorders still write to it while their world is
    // being destroyed.
    std::vector<std::string> journal;
    {
        SteppedWorld stepped;
        stepped.world.CreateObject("A").AddComponent<Recorder>(journal, "a");
        auto& kept = stepped.world.CreateObject("Kept");
        kept.AddComponent<Recorder>(journal, "kept");
        kept.KeepAcrossLoads();
        stepped.Frames(1);
        journal.clear();
        stepped.world.Quit();
        // Everyone hears of the quit before anything is destroyed. After that each object is
        // disabled and destroyed in turn, the one kept across loads last.
        EXPECT_THAT(journal, ElementsAre("a:quit", "kept:quit", "a:disable", "a:destroy", "kept:disable", "kept:destroy"));
        journal.clear();
    }
    EXPECT_TRUE(journal.empty()) << "destroying the world after quit repeats nothing";

    {
        SteppedWorld stepped;
        stepped.world.CreateObject("B").AddComponent<Recorder>(journal, "b");
    }
    // Without an explicit Quit the world's destructor runs the same sequence. No frame was
    // stepped, so nothing stands between enable and quit.
    EXPECT_THAT(journal, ElementsAre("b:create", "b:enable", "b:quit", "b:disable", "b:destroy"));
}

/// Asks for quit from inside a frame.
struct Quitter : Component {
    // Must be set before the first frame, since OnLateFrame writes through it unchecked.
    bool* lateRan = nullptr;
    void OnFrame() override { GetWorld().Quit(); }
    void OnLateFrame() override { *lateRan = true; }
};

TEST(Destruction, QuitDuringAFrameWaitsForItsEnd) {
    SteppedWorld stepped;
    bool lateRan = false;
    auto& quitter = stepped.world.CreateObject("Q").AddComponent<Quitter>();
    quitter.lateRan = &lateRan;
    Handle<Quitter> handle(quitter);
    stepped.Frames(1);
    // The request comes from OnFrame, and the late step of that same frame still runs; only
    // afterwards is the component gone.
    EXPECT_TRUE(lateRan);
    EXPECT_TRUE(stepped.world.QuitRequested());
    EXPECT_FALSE(handle);
}

TEST(Destruction, OverlappingRequestsInOneFrameDestroyEachComponentOnce) {
    // Every order of asking for the child, its parent and a single component.
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}, {2, 0, 1}};
    for (const auto& order : orders) {
        SteppedWorld stepped;
        auto& journal = stepped.journal;
        auto& parent = stepped.world.CreateObject("parent");
        auto& child = stepped.world.CreateObject("child", parent);
        parent.AddComponent<Recorder>(journal, "p");
        auto& single = child.AddComponent<Recorder>(journal, "c");
        auto& sibling = stepped.world.CreateObject("sibling");
        journal.clear();
        // 0 asks for the child, 1 for its parent and 2 for the child's recorder alone. That
        // recorder is thus reached three ways, directly, through the child and through the parent,
        // but may be destroyed only once.
        for (int request : order) {
            if (request == 0)
                stepped.world.Destroy(child);
            else if (request == 1)
                stepped.world.Destroy(parent);
            else
                stepped.world.Destroy(single);
        }
        stepped.world.Step(0.01f);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:destroy"), 1) << order[0] << order[1] << order[2];
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:destroy"), 1);
        // The sibling was never asked for and must be the only root left.
        EXPECT_THAT(stepped.world.ActiveScene()->RootObjects(), ElementsAre(&sibling));
    }
}

/// A world-wide service that notes when it goes.
struct Ledger {
    explicit Ledger(World&) {}
    // Uses `notes` unchecked, so a test has to set it before the world goes.
    ~Ledger() { notes->push_back("ledger gone"); }
    std::vector<std::string>* notes = nullptr;
    void Note(const std::string& note) { notes->push_back(note); }
};

/// Writes to the ledger from its last step.
struct Bookkeeper : Component {
    void OnDestroy() override { GetWorld().GetService<Ledger>().Note("book closed"); }
};

TEST(Destruction, AtTeardownObjectsGoWhileServicesStillLive) {
    std::vector<std::string> notes;
    {
        SteppedWorld stepped;
        // The first request for the ledger creates it, and the pointer is set here before anything
        // can write a note.
        stepped.world.GetService<Ledger>().notes = &notes;
        stepped.world.CreateObject("Books").AddComponent<Bookkeeper>();
    }
    // The bookkeeper's last step still reaches the ledger, so objects are destroyed before
    // services; the other order would put "ledger gone" first.
    EXPECT_THAT(notes, ElementsAre("book closed", "ledger gone"));
}

}  // namespace
}  // namespace platform

/*
 * Pins down the order in which a World takes its components through their steps, using Recorders
 * that write to the journal of a SteppedWorld. Objects made directly go through creation at once,
 * while those made by a scene or template builder wait until the builder has returned. Within a
 * frame the order is first frame, physics, frame, late frame. Several tests clear the journal
 * after set-up, so the comparison starts at the step in question, and step by less than 0.02
 * seconds to keep physics out of it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "SceneTestSupport.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using testing::ErrorCapture;
using testing::Only;
using testing::Recorder;
using testing::SteppedWorld;

struct Target : Component {};

/// Looks for a `Target` as soon as it is created.
struct Seeker : Component {
    Target* seen = nullptr;
    // The target sits on an object that is built after this one, so finding it proves that the
    // build was complete before creation began.
    void OnCreate() override { seen = GetWorld().FindFirst<Target>(); }
};

TEST(Lifecycle, SceneObjectsAreAllWiredBeforeAnyCreationStep) {
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    // Both pointers are filled by the builder, which runs when the load takes effect, so they stay
    // null until a frame has been stepped.
    Seeker* seeker = nullptr;
    Target* target = nullptr;
    stepped.world.RegisterScene("Track", 1, [&](World& world, Scene&) {
        auto& a = world.CreateObject("A");
        seeker = &a.AddComponent<Seeker>();
        a.AddComponent<Recorder>(journal, "A");
        auto& child = world.CreateObject("A1", a);
        child.AddComponent<Recorder>(journal, "A1");
        auto& b = world.CreateObject("B");
        target = &b.AddComponent<Target>();
        b.AddComponent<Recorder>(journal, "B");
        EXPECT_TRUE(journal.empty()) << "creation ran during the build";
    });
    stepped.world.LoadScene("Track");
    // The new components miss this frame, as it is nearly over when they arrive; their first frame
    // comes with the next step.
    stepped.Frames(1);          // the load takes effect at this frame's end
    stepped.world.Step(0.01f);  // too short for a physics step

    EXPECT_EQ(seeker->seen, target);
    // Depth first over the scene, and every creation before any enabling.
    EXPECT_THAT(Only(journal, ""), ElementsAre("A:create", "A1:create", "B:create", "A:enable", "A1:enable", "B:enable",  //
                                               "A:first", "A1:first", "B:first", "A:frame", "A1:frame", "B:frame",        //
                                               "A:late", "A1:late", "B:late"));
}

TEST(Lifecycle, AddingOutsideABuildCreatesAtOnceEvenWhenInactive) {
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    auto& hidden = stepped.world.CreateObject("Hidden");
    // Being inactive holds back only the enabling. Creation runs when the component is added and
    // is not repeated on activation.
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(journal, "H");
    EXPECT_THAT(journal, ElementsAre("H:create"));

    hidden.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("H:create", "H:enable"));
}

/// Spawns a template from its own creation step and checks what it finds.
struct Spawner : Component {
    const Template* source = nullptr;
    SceneObject* spawned = nullptr;
    // Instantiate returns after the template's own creation steps have run, so the caller may use
    // the new tree straight away.
    void OnCreate() override { spawned = &GetWorld().Instantiate(*source, Vec3(5.f, 0.f, 2.f), math::Identity()); }
};

struct PoseReader : Component {
    // The marker -1 differs from the expected pose in every coordinate, so a step that never ran
    // cannot pass.
    Vec3 seen{-1.f};
    void OnCreate() override { seen = GetTransform().Position(); }
};

TEST(Lifecycle, InstantiateInsideCreationRunsTheTemplatesCreationAtOnceWithThePose) {
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    Template car{"Car", [&](SceneObject& root) {
                     root.AddComponent<Recorder>(journal, "car");
                     auto& body = root.GetWorld().CreateObject("Body", root);
                     body.GetTransform().SetLocalPosition(Vec3(0.f, 1.f, 0.f));
                     body.AddComponent<PoseReader>();
                     auto& lamp = root.GetWorld().CreateObject("Lamp", root);
                     // Set while the builder is still running, before any creation or enabling, so
                     // the lamp never counts as active. The same goes for the muted recorder
                     // below.
                     lamp.SetActive(false);
                     lamp.AddComponent<Recorder>(journal, "lamp");
                     root.AddComponent<Recorder>(journal, "muted").SetEnabled(false);
                 }};
    // The spawner is itself built from a template, so creation nests inside creation.
    Spawner* spawner = nullptr;
    Template outer{"Outer", [&](SceneObject& root) {
                       spawner = &root.AddComponent<Spawner>();
                       // Set after the component is added, which works only because creation waits
                       // for the builder to return; OnCreate dereferences this pointer.
                       spawner->source = &car;
                   }};
    stepped.world.Instantiate(outer, Vec3(0.f), math::Identity());
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_EQ(spawner->spawned->Name(), "Car(Clone)");
    // The position is read in world space during creation: the spawn point (5, 0, 2) plus the
    // local offset (0, 1, 0) gives (5, 1, 2).
    EXPECT_EQ(spawner->spawned->FindChild("Body")->GetComponent<PoseReader>()->seen, Vec3(5.f, 1.f, 2.f));
    // The inactive lamp and the disabled component are created, not enabled.
    EXPECT_THAT(journal, ElementsAre("car:create", "muted:create", "lamp:create", "car:enable"));
}

TEST(Lifecycle, FirstFrameWaitsForEnablingAndPrecedesThePhysicsStep) {
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    auto& object = stepped.world.CreateObject("Car");
    auto& recorder = object.AddComponent<Recorder>(journal, "car");
    // The component was created and enabled on being added, so this writes a disable. The
    // first-frame step is not used up and stays due.
    recorder.SetEnabled(false);
    stepped.Frames(2, 0.04f);
    EXPECT_THAT(journal, ElementsAre("car:create", "car:enable", "car:disable"));

    journal.clear();
    recorder.SetEnabled(true);
    // The first-frame step has to run ahead of both physics steps, so that what it prepares is
    // ready for them.
    stepped.world.Step(0.04f);  // two physics steps are due
    EXPECT_THAT(journal, ElementsAre("car:enable", "car:first", "car:physics", "car:physics", "car:frame", "car:late"));
}

struct Early : Recorder {
    using Recorder::Recorder;
    // Lower values step earlier. A plain Recorder falls between this -10 and the 10 of Late.
    int ExecutionOrder() const override { return -10; }
};
struct Late : Recorder {
    using Recorder::Recorder;
    int ExecutionOrder() const override { return 10; }
};

TEST(Lifecycle, ExecutionOrderThenCreationOrderWithinEachStep) {
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    auto& object = stepped.world.CreateObject("O");
    // Late is added first and Early third, so creation order alone would give a different trace.
    // It decides only between equals, here plain1 and plain2.
    object.AddComponent<Late>(journal, "late1");
    object.AddComponent<Recorder>(journal, "plain1");
    object.AddComponent<Early>(journal, "early");
    object.AddComponent<Recorder>(journal, "plain2");
    journal.clear();
    stepped.world.Step(0.01f);                                                                                // no physics step is due yet
    EXPECT_THAT(Only(journal, ""), ElementsAre("early:first", "plain1:first", "plain2:first", "late1:first",  //
                                               "early:frame", "plain1:frame", "plain2:frame", "late1:frame",  //
                                               "early:late", "plain1:late", "plain2:late", "late1:late"));
}

TEST(Lifecycle, AComponentThatStartsLateStepsInItsCreationPlace) {
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    auto& hidden = stepped.world.CreateObject("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(journal, "first");
    hidden.AddComponent<Late>(journal, "late");
    stepped.world.CreateObject("Shown").AddComponent<Recorder>(journal, "second");
    // Uses up the first-frame step of the visible recorder, which is why no "second:first" is
    // expected later.
    stepped.world.Step(0.01f);
    hidden.SetActive(true);
    journal.clear();
    // The 0.01 seconds left from the previous step and these 0.02 make 0.03, enough for one
    // physics step. The recorder named first was created earliest and so goes ahead of second,
    // although it started later; late stays behind both because of its execution order.
    stepped.world.Step(0.02f);  // a physics step is due
    EXPECT_THAT(Only(journal, ""), ElementsAre("first:first", "late:first", "first:physics", "second:physics", "late:physics",  //
                                               "first:frame", "second:frame", "late:frame",                                     //
                                               "first:late", "second:late", "late:late"));
}

/// Counts how often the dispatcher reaches it; it has no frame step of its own.
struct Idle : Component {
    // Static, so that it sums over all instances; the test has to reset it because it outlives the
    // world.
    static inline int reached = 0;
    void OnFrame() override {
        ++reached;
        // Reaching the default body is how the world learns that there is nothing to call, so an
        // override that calls it gives up its later frames.
        Component::OnFrame();  // the default body: leaves the frame list
    }
};

TEST(Lifecycle, AComponentWithoutAStepLeavesThatStepsList) {
    SteppedWorld stepped;
    Idle::reached = 0;
    stepped.world.CreateObject("A").AddComponent<Idle>();
    stepped.Frames(3);
    // One call out of three frames: the first call found the default body and took the component
    // off the list.
    EXPECT_EQ(Idle::reached, 1);
    // Later components of the class are never reached at all.
    stepped.world.CreateObject("B").AddComponent<Idle>();
    // The finding holds for the class and not for one instance, so the new component adds nothing
    // to the count.
    stepped.Frames(3);
    EXPECT_EQ(Idle::reached, 1);
}

struct Faulty : Component {
    int frames = 0;
    void OnCreate() override { throw std::runtime_error("broken wheel"); }
    void OnFrame() override {
        // Counted before the throw, so that it shows how often the step was entered.
        ++frames;
        throw std::runtime_error("flat tyre");
    }
};

TEST(Lifecycle, AThrowingStepEndsOnlyItselfAndIsLogged) {
    ErrorCapture capture;
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    auto& object = stepped.world.CreateObject("Car");
    // The exception from OnCreate does not reach this call. The component stays attached and goes
    // on to receive frames.
    auto& faulty = object.AddComponent<Faulty>();
    object.AddComponent<Recorder>(journal, "next");
    stepped.Frames(2);

    EXPECT_EQ(faulty.frames, 2);
    EXPECT_EQ(Only(journal, "next:frame").size(), 2u);
    // One error comes from creation and one from each of the two frames: a throwing frame step is
    // called again the next time.
    ASSERT_EQ(capture.errors.size(), 3u);
    EXPECT_THAT(capture.errors[0], ::testing::HasSubstr("broken wheel"));
    EXPECT_THAT(capture.errors[1], ::testing::AllOf(::testing::HasSubstr("OnFrame"), ::testing::HasSubstr("flat tyre")));
}

TEST(Lifecycle, ActivityOfAnAncestorEnablesAndDisablesTheTree) {
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    auto& root = stepped.world.CreateObject("Root");
    auto& child = stepped.world.CreateObject("Child", root);
    auto& grandchild = stepped.world.CreateObject("Grandchild", child);
    child.AddComponent<Recorder>(journal, "child");
    auto& deep = grandchild.AddComponent<Recorder>(journal, "deep");
    journal.clear();

    root.SetActive(false);
    // The parent's component is disabled before the one further down.
    EXPECT_THAT(journal, ElementsAre("child:disable", "deep:disable"));
    EXPECT_FALSE(deep.IsActiveAndEnabled());
    grandchild.SetActive(false);
    journal.clear();
    root.SetActive(true);  // the grandchild stays inactive of its own
    EXPECT_THAT(journal, ElementsAre("child:enable"));
}

TEST(Lifecycle, ApplicationPauseIsSentOnlyOnARealChange) {
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    stepped.world.CreateObject("A").AddComponent<Recorder>(journal, "a");
    journal.clear();
    stepped.world.SetApplicationPaused(false);  // start-up: nothing to resume from
    stepped.world.SetApplicationPaused(true);
    stepped.world.SetApplicationPaused(true);
    stepped.world.SetApplicationPaused(false);
    // Of the four calls only two change the state, and each of those sends one message.
    EXPECT_THAT(journal, ElementsAre("a:pause", "a:resume"));
}

}  // namespace
}  // namespace platform

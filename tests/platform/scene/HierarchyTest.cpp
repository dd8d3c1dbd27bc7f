/*
 * Builds a small tree of scene objects and checks lookups by type, name and tag, reparenting,
 * subtree counts and sibling order. The body is switched off in SetUp, which makes the mirror
 * below it inactive too and separates answers about active objects from those that include
 * inactive ones. Destruction shows in two phases: Destroy takes effect on lookups at once, while
 * the subtree counts change only after a frame has been stepped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using testing::SteppedWorld;

struct Fitting : Component {};
struct Wheel : Fitting {};
struct Engine : Component {};

// An interface on a second base, so that its part lies away from the Component part.
struct Gauge {
    virtual ~Gauge() = default;
    float reading = 0.f;
};
// Dial and Needle list their bases in opposite orders, so a cast has to cope with the Gauge part
// behind the component part and in front of it.
struct Dial : Engine, Gauge {};
struct Needle : Gauge, Fitting {};
// Counted through a base that is not a component, as the canvas layout's clients are.
struct Marked {
    // Lamp receives this constant by inheritance alone; Fitting has no such mark and is not
    // counted.
    static constexpr bool COUNTED_IN_SUBTREE = true;
};
struct Lamp : Component, Marked {};

// A component reports the name of its object, so results can be compared as object names in the
// order found.
std::vector<std::string> Names(const std::vector<Fitting*>& fittings) {
    std::vector<std::string> names;
    for (const Fitting* fitting : fittings) names.push_back(fitting->Name());
    return names;
}

class Hierarchy : public ::testing::Test {
protected:
    // car
    //   body (inactive)
    //     mirror
    //   wheel
    SteppedWorld stepped;
    // Members are initialised in the order declared: the world has to exist before the objects,
    // and each parent before its children.
    World& world = stepped.world;
    SceneObject& car = world.CreateObject("car");
    SceneObject& body = world.CreateObject("body", car);
    SceneObject& mirror = world.CreateObject("mirror", body);
    SceneObject& wheel = world.CreateObject("wheel", car);

    void SetUp() override {
        for (SceneObject* object : {&car, &body, &mirror}) object->AddComponent<Fitting>();
        // Wheel derives from Fitting, so a query for Fitting finds this object as well, four in
        // all.
        wheel.AddComponent<Wheel>();
        body.SetActive(false);
    }
};

TEST_F(Hierarchy, DepthFirstSelfFirstInInsertionOrderInactiveOnRequest) {
    EXPECT_THAT(Names(car.GetComponentsInChildren<Fitting>()), ElementsAre("car", "wheel"));
    EXPECT_THAT(Names(car.GetComponentsInChildren<Fitting>(true)), ElementsAre("car", "body", "mirror", "wheel"));
    // The search goes from the mirror through the body to the car; the wheel is a sibling branch
    // and is not visited.
    EXPECT_EQ(mirror.GetComponentInParent<Wheel>(), nullptr);
    // The search starts at the object itself, so the answer is the wheel's own component and not
    // the car's.
    EXPECT_EQ(wheel.GetComponentInParent<Fitting>()->Name(), "wheel");
    // FindChild follows a path from parent to child, while FindDescendant finds a bare name two
    // levels down. Both reach inactive objects.
    EXPECT_EQ(car.FindChild("body/mirror"), &mirror);
    EXPECT_EQ(car.FindChild("body/nothing"), nullptr);
    EXPECT_EQ(car.FindDescendant("mirror"), &mirror);
}

TEST_F(Hierarchy, FindByTypeFollowsNewTypesAndDestruction) {
    EXPECT_EQ(world.FindFirst<Engine>(), nullptr);  // asked before any exists: the answer must not stick
    EXPECT_THAT(Names(world.FindAll<Fitting>()), ElementsAre("car", "wheel"));
    EXPECT_EQ(world.FindAll<Fitting>(true).size(), 4u);

    auto& engine = car.AddComponent<Engine>();
    EXPECT_EQ(world.FindFirst<Engine>(), &engine);
    auto& late = world.CreateObject("spare").AddComponent<Wheel>();
    EXPECT_THAT(Names(world.FindAll<Fitting>()), ElementsAre("car", "wheel", "spare"));
    EXPECT_EQ(world.FindFirst<Wheel>(), wheel.GetComponent<Wheel>());

    // The object still awaits the end of the frame, but FindFirst has to pass over it already and
    // give the next Wheel.
    world.Destroy(wheel);
    EXPECT_EQ(world.FindFirst<Wheel>(), &late);
    stepped.Frames(1);
    EXPECT_THAT(Names(world.FindAll<Fitting>()), ElementsAre("car", "spare"));
}

TEST_F(Hierarchy, LookupsByTypeGiveWhatADynamicCastGives) {
    SceneObject& dash = world.CreateObject("dash");
    // The order matters below: index 3 is the Dial. The null entry checks that casting null gives
    // null.
    std::vector<Component*> components = {&dash.AddComponent<Fitting>(), &dash.AddComponent<Wheel>(),  &dash.AddComponent<Engine>(),
                                          &dash.AddComponent<Dial>(),    &dash.AddComponent<Needle>(), nullptr};
    // Twice over: the first lookups of each class cast, the rest read the table.
    for (int pass = 0; pass < 2; ++pass)
        for (Component* component : components) {
            SCOPED_TRACE(component ? typeid(*component).name() : "null");
            EXPECT_EQ(ComponentCast<Fitting>(component), dynamic_cast<Fitting*>(component));
            EXPECT_EQ(ComponentCast<Wheel>(component), dynamic_cast<Wheel*>(component));
            EXPECT_EQ(ComponentCast<Engine>(component), dynamic_cast<Engine*>(component));
            EXPECT_EQ(ComponentCast<Gauge>(component), dynamic_cast<Gauge*>(component));
            EXPECT_EQ(ComponentCast<Component>(component), component);
        }
    // If both addresses were equal, a cast that forgot to adjust the pointer would go unnoticed.
    EXPECT_NE(static_cast<void*>(ComponentCast<Gauge>(components[3])), static_cast<void*>(components[3])) << "the fixture must shift";
    EXPECT_EQ(dash.GetComponent<Gauge>(), dynamic_cast<Gauge*>(components[3]));
    // Dial and Needle have a Gauge part; Fitting, Wheel and Needle are the three fittings.
    EXPECT_EQ(dash.GetComponents<Gauge>().size(), 2u);
    EXPECT_EQ(dash.GetComponents<Fitting>().size(), 3u);
}

TEST_F(Hierarchy, ALookUpFollowsComponentsJoiningAndLeaving) {
    SceneObject& dash = world.CreateObject("dash");
    dash.AddComponent<Engine>();
    // Asked for before there is one, then again once one has joined.
    EXPECT_EQ(dash.GetComponent<Gauge>(), nullptr);
    EXPECT_EQ(dash.GetComponent<Wheel>(), nullptr);
    Dial& first = dash.AddComponent<Dial>();
    EXPECT_EQ(dash.GetComponent<Gauge>(), static_cast<Gauge*>(&first)) << "the part of the class asked for";
    Needle& second = dash.AddComponent<Needle>();
    EXPECT_EQ(dash.GetComponent<Gauge>(), static_cast<Gauge*>(&first)) << "the first one still";

    // Marked for destruction, the first gives way to the second at once, and after it
    // has gone, so does the second to one that may take its memory.
    world.Destroy(first);
    EXPECT_EQ(dash.GetComponent<Gauge>(), static_cast<Gauge*>(&second));
    stepped.Frames(1);
    EXPECT_EQ(dash.GetComponent<Gauge>(), static_cast<Gauge*>(&second));
    world.Destroy(second);
    stepped.Frames(1);
    EXPECT_EQ(dash.GetComponent<Gauge>(), nullptr);
    EXPECT_EQ(dash.GetComponent<Fitting>(), nullptr);
    Wheel& wheel = dash.AddComponent<Wheel>();
    // Fitting and Wheel were both last answered with null, so this fails if an empty answer
    // outlives a new component. Gauge must stay null, since a Wheel has no such part.
    EXPECT_EQ(dash.GetComponent<Fitting>(), &wheel);
    EXPECT_EQ(dash.GetComponent<Wheel>(), &wheel);
    EXPECT_EQ(dash.GetComponent<Gauge>(), nullptr);
}

TEST_F(Hierarchy, ReparentingKeepsTheWorldPoseOnlyWhenAsked) {
    car.GetTransform().SetPosition(Vec3(10.f, 0.f, 0.f));
    car.GetTransform().SetRotation(math::Euler(0.f, 90.f, 0.f));
    auto& loose = world.CreateObject("loose");
    loose.GetTransform().SetPosition(Vec3(10.f, 0.f, 5.f));

    // By default the world pose is kept and the local one recomputed: the offset from the car is
    // (0, 0, 5), and undoing the car's 90 degree turn gives (-5, 0, 0).
    loose.SetParent(&car);
    EXPECT_NEAR(math::Distance(loose.GetTransform().Position(), Vec3(10.f, 0.f, 5.f)), 0.f, 1e-5f);
    EXPECT_NEAR(math::Distance(loose.GetTransform().LocalPosition(), Vec3(-5.f, 0.f, 0.f)), 0.f, 1e-5f);
    // The body and the wheel hold places 0 and 1, so a new child is appended at 2.
    EXPECT_EQ(loose.SiblingIndex(), 2);

    // With false the local position is left alone, so (-5, 0, 0) is now read as a world position.
    loose.SetParent(nullptr, false);
    EXPECT_NEAR(math::Distance(loose.GetTransform().Position(), Vec3(-5.f, 0.f, 0.f)), 0.f, 1e-5f);

    // A parent cannot go below its own descendant.
    testing::ErrorCapture capture;
    // The mirror is below the car, so this would close a loop. It is refused with one error and
    // the tree stays as it was.
    car.SetParent(&mirror);
    EXPECT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(car.Parent(), nullptr);
    EXPECT_EQ(mirror.Root(), &car);
}

TEST_F(Hierarchy, ReparentingBelowAnInactiveObjectDisables) {
    auto& journal = stepped.journal;
    wheel.AddComponent<testing::Recorder>(journal, "wheel");
    // Drops the entries for creation and enabling, so that only the effect of the move remains.
    journal.clear();
    wheel.SetParent(&body);
    EXPECT_THAT(journal, ElementsAre("wheel:disable"));
}

TEST_F(Hierarchy, SubtreeCountsFollowAddsMovesAndDestruction) {
    // The counts are listed as car, body, mirror, wheel, and each includes the object's own
    // components.
    const auto counts = [&] {
        return std::vector<int>{car.CountedInSubtree(), body.CountedInSubtree(), mirror.CountedInSubtree(), wheel.CountedInSubtree()};
    };
    EXPECT_THAT(counts(), ElementsAre(0, 0, 0, 0));
    Lamp& lamp = mirror.AddComponent<Lamp>();  // below an inactive object too
    wheel.AddComponent<Lamp>();
    EXPECT_TRUE(lamp.CountedInSubtree());
    EXPECT_FALSE(car.GetComponent<Fitting>()->CountedInSubtree());
    // The car sees both lamps, the body only the one in the mirror.
    EXPECT_THAT(counts(), ElementsAre(2, 1, 1, 1));

    SceneObject& trailer = world.CreateObject("trailer");
    // The lamp leaves the body for the wheel, but the car stays at 2 because both places are below
    // it.
    mirror.SetParent(&wheel);
    EXPECT_THAT(counts(), ElementsAre(2, 0, 1, 2));
    // A move takes the whole subtree's count along: the car loses 2 and the trailer gains 2.
    wheel.SetParent(&trailer);
    EXPECT_THAT(counts(), ElementsAre(0, 0, 1, 2));
    EXPECT_EQ(trailer.CountedInSubtree(), 2);

    // Counted until freed at the end of the frame.
    world.Destroy(lamp);
    EXPECT_EQ(trailer.CountedInSubtree(), 2);
    stepped.Frames(1);
    EXPECT_EQ(trailer.CountedInSubtree(), 1);
    // The wheel brings its own remaining lamp back to the car, so destroying it must lower the
    // car's count and leave the trailer at 0.
    wheel.SetParent(&car);
    world.Destroy(wheel);
    stepped.Frames(1);
    EXPECT_EQ(car.CountedInSubtree(), 0);
    EXPECT_EQ(trailer.CountedInSubtree(), 0);
}

TEST_F(Hierarchy, TagsLayersAndSiblingOrder) {
    mirror.SetTag("Glass");
    wheel.SetTag("Glass");
    EXPECT_EQ(world.FindWithTag("Glass"), &wheel) << "the mirror is below an inactive object";
    body.SetActive(true);
    EXPECT_EQ(world.FindAllWithTag("Glass").size(), 2u);

    car.SetLayerRecursively(8);
    EXPECT_EQ(mirror.Layer(), 8);
    {
        testing::ErrorCapture capture;
        // A layer of 40 is refused with an error and the earlier value 8 stays.
        car.SetLayer(40);
        EXPECT_EQ(capture.errors.size(), 1u);
    }
    EXPECT_EQ(car.Layer(), 8);

    wheel.SetAsFirstSibling();
    EXPECT_THAT(car.Children(), ElementsAre(&wheel, &body));
    // An index past the end is brought down to the last place, here 1 of two children.
    wheel.SetSiblingIndex(7);
    EXPECT_THAT(car.Children(), ElementsAre(&body, &wheel));
}

}  // namespace
}  // namespace platform

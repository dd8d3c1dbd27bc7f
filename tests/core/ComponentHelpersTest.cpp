/*
 * Checks the lookups that fetch a component from an object or its children and throw
 * std::runtime_error when it is missing. The fixture builds one object that carries a Mechanic but
 * no Wrench, so a check for a Wrench fails until a test adds one. The failing cases run from a
 * table and compare the thrown text; the other tests add Wrenches and compare addresses, to show
 * which instance was found or kept.
 */
#include "core/util/ComponentHelpers.h"

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/scene/World.h"

namespace garage {
// Sits in a named namespace because the expected messages spell out the qualified name,
// 'garage::Wrench'.
class Wrench : public platform::Component {};
}  // namespace garage

using garage::Wrench;
using VOQ::Util::Helpers::ComponentHelpers;

namespace {

class Mechanic : public platform::Component {};

class ComponentHelpersTest : public ::testing::Test {
protected:
    // The order of these three members matters: they are initialised from top to bottom, and each
    // needs the one before it.
    platform::World world;
    platform::SceneObject& object = world.CreateObject("mechanic");
    Mechanic& mechanic = object.AddComponent<Mechanic>();
};

// Turns a thrown std::runtime_error into its text. An exception of another type is not caught here
// and escapes to the calling test.
std::string MessageOf(const std::function<void()>& check) {
    try {
        check();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    // Matches no expected message, so a check that wrongly passes shows up as a mismatch.
    return "(no error)";
}

}  // namespace

TEST_F(ComponentHelpersTest, EachCheckFailsWithItsMessageNamingTheFullType) {
    // Shared by several cases through reference captures. A failing check must leave it null: if
    // an earlier one filled it, the "reference" case would no longer throw.
    Wrench* unset = nullptr;
    platform::Handle<Wrench> unsetHandle;
    const std::vector<Wrench*> empty;
    const std::vector<platform::Handle<Wrench>> emptyHandles;
    struct Case {
        const char* what;
        std::function<void()> check;
        std::string message;
    } cases[] = {
        {"own component", [&] { ComponentHelpers::CheckComponentExists<Wrench>(&mechanic); },
         "Component of type 'garage::Wrench' is missing"},
        {"own component into a pointer", [&] { ComponentHelpers::CheckComponentExists(&mechanic, unset); },
         "Component of type 'garage::Wrench' is missing"},
        {"own component into a handle", [&] { ComponentHelpers::CheckComponentExists(&mechanic, unsetHandle); },
         "Component of type 'garage::Wrench' is missing"},
        {"child component", [&] { ComponentHelpers::CheckChildComponentExists<Wrench>(&mechanic); },
         "Child component of type 'garage::Wrench' is missing"},
        {"child component into a pointer", [&] { ComponentHelpers::CheckChildComponentExists(&mechanic, unset); },
         "Child component of type 'garage::Wrench' is missing"},
        {"child components", [&] { ComponentHelpers::CheckChildComponentsExist<Wrench>(&mechanic); },
         "Child components of type 'garage::Wrench' are missing"},
        {"reference", [&] { ComponentHelpers::CheckReferenceSet(&mechanic, unset); }, "Reference of type 'garage::Wrench' is missing"},
        {"handle reference", [&] { ComponentHelpers::CheckReferenceSet(&mechanic, unsetHandle); },
         "Reference of type 'garage::Wrench' is missing"},
        {"missing array", [&] { ComponentHelpers::CheckArrayReferenceSet<Wrench*>(&mechanic, nullptr); },
         "Array reference of type 'garage::Wrench' is missing or requires at least one reference"},
        {"empty array fails like a missing one", [&] { ComponentHelpers::CheckArrayReferenceSet(&mechanic, empty); },
         "Array reference of type 'garage::Wrench' is missing or requires at least one reference"},
        {"empty array of handles", [&] { ComponentHelpers::CheckArrayReferenceSet(&mechanic, emptyHandles); },
         "Array reference of type 'garage::Wrench' is missing or requires at least one reference"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageOf(c.check), c.message) << c.what;
}

TEST_F(ComponentHelpersTest, ChecksFindWhatIsThere) {
    platform::SceneObject& child = world.CreateObject("toolbox", object);
    Wrench& inChild = child.AddComponent<Wrench>();
    // Two levels below the mechanic, under the toolbox. The search has to go deeper than direct
    // children, and the list is expected parent first: inChild, then second.
    Wrench& second = world.CreateObject("drawer", child).AddComponent<Wrench>();
    EXPECT_EQ(ComponentHelpers::CheckChildComponentExists<Wrench>(&mechanic), &inChild);
    EXPECT_EQ(ComponentHelpers::CheckChildComponentsExist<Wrench>(&mechanic), (std::vector<Wrench*>{&inChild, &second}));
    Wrench& own = object.AddComponent<Wrench>();
    EXPECT_EQ(ComponentHelpers::CheckComponentExists<Wrench>(&mechanic), &own);

    Wrench* filled = nullptr;
    ComponentHelpers::CheckComponentExists(&mechanic, filled);
    EXPECT_EQ(filled, &own);
    const std::vector<Wrench*> one{&own};
    EXPECT_NO_THROW(ComponentHelpers::CheckArrayReferenceSet(&mechanic, one));
    EXPECT_NO_THROW(ComponentHelpers::CheckReferenceSet(&mechanic, &own));
}

TEST_F(ComponentHelpersTest, AReferenceAlreadySetIsKept) {
    // Gives the check a Wrench it could find, so an overwritten pointer would be seen: wired would
    // then hold this one instead of the one on the bench.
    object.AddComponent<Wrench>();
    Wrench& elsewhere = world.CreateObject("bench").AddComponent<Wrench>();
    Wrench* wired = &elsewhere;
    ComponentHelpers::CheckComponentExists(&mechanic, wired);
    EXPECT_EQ(wired, &elsewhere);
    platform::Handle<Wrench> wiredHandle(&elsewhere);
    // The mechanic's object has no child here, so the handle can pass only because it is already
    // set.
    ComponentHelpers::CheckChildComponentExists(&mechanic, wiredHandle);
    EXPECT_EQ(wiredHandle.Get(), &elsewhere);

    Wrench* alsoSet = &elsewhere;
    EXPECT_NO_THROW(ComponentHelpers::CheckChildComponentExists(&world.CreateObject("empty").AddComponent<Mechanic>(), alsoSet))
        << "a set reference passes without looking at the object";
}

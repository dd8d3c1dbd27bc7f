/*
 * Checks how a manager type finds its single registered instance, and how objects are kept in the
 * persistent scene. An instance registers in its creation step or, failing that, when a lookup
 * finds it in the world; the first one stays registered until it is destroyed. Each test places
 * components in its own world and steps it where a result depends on a frame having passed.
 */
#include "core/VOQSingleton.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/scene/World.h"

namespace {

// Registers itself in its creation step, as most managers do.
class Garage : public VOQSingleton<Garage> {};

// Overrides the creation step without calling the base: only a lookup registers it.
class Paddock : public VOQSingleton<Paddock> {
protected:
    void OnCreate() override {}
};

// Never added to an object, so its lookup has nothing to find.
class Lonely : public VOQSingleton<Lonely> {};

class Keeper : public platform::Component {};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Log::SetEcho(false); }
    void TearDown() override { platform::Log::SetEcho(true); }

    platform::World world;
};

}  // namespace

TEST_F(SingletonTest, FirstCreatedIsRegisteredAndASecondCopyKeepsRunning) {
    Garage& first = world.CreateObject("first").AddComponent<Garage>();
    Garage& second = world.CreateObject("second").AddComponent<Garage>();
    world.Step(0.02f);
    EXPECT_EQ(Garage::Instance(), &first);
    // An explicit registration does not displace a living instance, and the copy that lost is not
    // destroyed either.
    Garage::SetInstance(&second);
    EXPECT_EQ(Garage::Instance(), &first) << "the first registration wins";
    EXPECT_TRUE(second.IsAlive());
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplacedByTheNextLookup) {
    platform::SceneObject& firstObject = world.CreateObject("first");
    firstObject.AddComponent<Garage>();
    Garage& second = world.CreateObject("second").AddComponent<Garage>();
    world.Destroy(firstObject);
    // The step lets the destruction finish, so the lookup has to search the world and finds the
    // second copy, which was passed over when it was created.
    world.Step(0.02f);
    EXPECT_EQ(Garage::Instance(), &second);

    world.Destroy(second.Owner());
    world.Step(0.02f);
    EXPECT_EQ(Garage::Instance(), nullptr);
}

TEST_F(SingletonTest, LookupBeforeAnyExistsGivesNullAndRegistersNothing) {
    EXPECT_EQ(Lonely::Instance(), nullptr);
    platform::SceneObject& object = world.CreateObject("later");
    // Switched off before the component is added, so the first lookup never sees it active. That
    // failed lookup is not remembered, and the next one succeeds.
    object.SetActive(false);
    Paddock& paddock = object.AddComponent<Paddock>();
    EXPECT_EQ(Paddock::Instance(), nullptr) << "inactive objects are not found";
    object.SetActive(true);
    EXPECT_EQ(Paddock::Instance(), &paddock) << "a manager that skips the base is found by the lookup";
}

TEST_F(SingletonTest, KeepAliveComponentsAndActivity) {
    platform::SceneObject& early = world.CreateObject("early");
    // This component moves its object at once; DontDestroy below waits for the first step.
    early.AddComponent<DontDestroyObject>();
    EXPECT_EQ(early.GetScene(), &world.PersistentScene()) << "kept from creation";

    platform::SceneObject& late = world.CreateObject("late");
    late.AddComponent<DontDestroy>();
    EXPECT_NE(late.GetScene(), &world.PersistentScene()) << "not before its first frame";
    world.Step(0.02f);
    EXPECT_EQ(late.GetScene(), &world.PersistentScene());

    platform::SceneObject& child = world.CreateObject("child", late);
    EXPECT_TRUE(SceneObjectExtensions::GetActive(child));
    late.SetActive(false);
    // The child's own switch is still on, but an inactive parent makes it inactive in effect, and
    // GetActive reports the effect.
    EXPECT_FALSE(SceneObjectExtensions::GetActive(child));
    EXPECT_TRUE(child.ActiveSelf());
}

/*
 * Builds small track scenes and checks what a KALDWPManager publishes through its static members
 * and what it logs while starting. The fixture owns the world and the log capture, and its helpers
 * lay out waypoints and add a manager that needs neither processing nor pits; a test then changes
 * the fields it is about. Scene builders run inside Load before the manager starts, so its lists
 * can be filled after it is added. The assertions compare static handles with the addresses of the
 * manager's own lists, or compare waypoint names where a list was rebuilt by lookup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/World.h"
#include "platform/storage/LogCapture.h"
#include "race/KALDWPManager.h"

namespace {

using platform::SceneObject;
using Waypoints = KALDWPManager::Waypoints;

// Members are destroyed in reverse order, the log before the world. The destructor body quits the
// world first, while the capture and the clock still exist and the echo is still off.
class KALDWPManagerTest : public ::testing::Test {
protected:
    KALDWPManagerTest() { platform::Log::SetEcho(false); }
    ~KALDWPManagerTest() override {
        world.Quit();
        platform::Log::SetEcho(true);
    }

    /// Loads a scene made by `build`; its creation steps have run on return.
    void Load(std::function<void(platform::World&, platform::Scene&)> build) {
        // The counter rises before it is used: the first Load registers Scene1 under number 1, a
        // second Load in the same test Scene2 under number 2, so neither name nor number repeats
        // within a world.
        const std::string name = "Scene" + std::to_string(++scenes);
        world.RegisterScene(name, scenes, std::move(build));
        world.LoadScene(name);
        // The step lets the new components start, so callers can read the published statics
        // straight away. The builder has run by then too, which is why tests may let it capture
        // their locals by reference.
        world.Step(0.02f);
    }

    /// `count` waypoints below `parent`, 2.5 m apart along z.
    static std::vector<SceneObject*> Line(platform::World& world, SceneObject& parent, int count, float x = 0.f) {
        std::vector<SceneObject*> made;
        for (int i = 0; i < count; ++i) {
            // A name is the parent's name plus the index: three points below "Line" are Line0,
            // Line1 and Line2 at z 0, 2.5 and 5. Two calls on one parent repeat names, so lines
            // that are compared by name need a parent of their own.
            SceneObject& waypoint = world.CreateObject(parent.Name() + std::to_string(i), parent);
            waypoint.GetTransform().SetPosition({x, 0.f, 2.5f * static_cast<float>(i)});
            made.push_back(&waypoint);
        }
        return made;
    }

    /// A processed manager below a race root, with every line stored.
    static KALDWPManager& Manager(platform::World& world, SceneObject& root) {
        SceneObject& object = world.CreateObject("WaypointManager", root);
        auto& manager = object.AddComponent<KALDWPManager>();
        // Both flags are written after the component is added but before it starts, which relies
        // on being called from a scene builder. Cleared, they keep the unprocessed-data error out
        // of the log and the pit line lookup from running; tests of those paths set them again.
        manager.dataNotProcessed = false;
        manager.pitsActive = false;
        return manager;
    }

    // A null list and an empty one both give an empty result, so a test that must tell them apart
    // checks the handle itself. A lost waypoint reads as "(gone)" instead of being skipped, which
    // keeps the others at their places.
    static std::vector<std::string> Names(const Waypoints* list) {
        std::vector<std::string> names;
        if (list) {
            for (const auto& waypoint : *list) names.push_back(waypoint ? waypoint->Name() : "(gone)");
        }
        return names;
    }

    int scenes = 0;
    // Read by the world's clock lambda, so it has to be declared, and thus initialised, ahead of
    // the world.
    double now = 0.0;
    platform::World world{[this] { return now; }};
    platform::testing::LogCapture log;
};

// The lists and arrays are published by address, not copied, and the handles empty themselves once
// the manager's scene is replaced.
TEST_F(KALDWPManagerTest, PublishesItsOwnArraysAndListsUntilItsSceneGoes) {
    KALDWPManager* manager = nullptr;
    Load([&](platform::World& w, platform::Scene& scene) {
        SceneObject& root = w.CreateObject("Track", &scene);
        manager = &Manager(w, root);
        SceneObject& line = w.CreateObject("Line", root);
        SceneObject& right = w.CreateObject("Right", root);
        SceneObject& left = w.CreateObject("Left", root);
        // Four points in each of the three lists are enough to keep the manager from looking lines
        // up by name, so the lists compared below are the ones filled here and no error is logged.
        for (auto* waypoint : Line(w, line, 4)) manager->waypointsSerialized.emplace_back(waypoint);
        for (auto* waypoint : Line(w, right, 4, 8.f)) manager->waypointsRightSerialized.emplace_back(waypoint);
        for (auto* waypoint : Line(w, left, 4, -8.f)) manager->waypointsLeftSerialized.emplace_back(waypoint);
        manager->SegmentDistanceFromStart1 = {0.f, 2.5f, 5.f, 7.5f};
        manager->radius1 = {100.f, 90.f, 80.f, 70.f};
        manager->bankedAngle1 = {1.f, 2.f, 3.f, 4.f};
        manager->currentWaypointLeft1 = {0, 1, 2, 3};
        manager->pitMaxSpeed1 = 12.5f;
        manager->pitExit1 = 7;
    });

    ASSERT_EQ(KALDWPManager::waypoints.Get(), &manager->waypointsSerialized);
    EXPECT_EQ(KALDWPManager::waypointsRight.Get(), &manager->waypointsRightSerialized);
    EXPECT_EQ(KALDWPManager::waypointsLeft.Get(), &manager->waypointsLeftSerialized);
    EXPECT_EQ(KALDWPManager::GetWaypointsList(), &manager->waypointsSerialized);
    EXPECT_EQ(KALDWPManager::currentWaypointLeft.Get(), &manager->currentWaypointLeft1);
    EXPECT_FLOAT_EQ(KALDWPManager::GetPitMaxSpeed(), 12.5f);
    EXPECT_EQ(KALDWPManager::pitExit, 7);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);

    // The same arrays, seen from both sides.
    (*KALDWPManager::radius)[2] = 42.f;
    // A write through the static must show in the member, and the next pair checks the other
    // direction. A copy taken while publishing would fail here.
    EXPECT_FLOAT_EQ(manager->radius1[2], 42.f);
    manager->bankedAngle1[0] = -5.f;
    EXPECT_FLOAT_EQ((*KALDWPManager::bankedAngle)[0], -5.f);

    // This scene has no manager, so nothing overwrites the handles; they must turn false because
    // their owner is gone. The local manager pointer is no longer valid after this load and is not
    // used again.
    Load([](platform::World& w, platform::Scene& scene) { w.CreateObject("Menu", &scene); });
    EXPECT_FALSE(KALDWPManager::waypoints);
    EXPECT_FALSE(KALDWPManager::radius);
    EXPECT_EQ(KALDWPManager::GetWaypointsList(), nullptr);
}

// The error is a report, not a stop: the lists are still published. Two points are enough for each
// limit, so no lookup by name adds a second error and the count stays at exactly one.
TEST_F(KALDWPManagerTest, UnprocessedDataIsReportedAndStillPublished) {
    KALDWPManager* manager = nullptr;
    Load([&](platform::World& w, platform::Scene& scene) {
        SceneObject& root = w.CreateObject("Track", &scene);
        manager = &Manager(w, root);
        manager->dataNotProcessed = true;
        SceneObject& line = w.CreateObject("Line", root);
        for (auto* waypoint : Line(w, line, 3)) manager->waypointsSerialized.emplace_back(waypoint);
        for (auto* waypoint : Line(w, line, 2)) manager->waypointsRightSerialized.emplace_back(waypoint);
        for (auto* waypoint : Line(w, line, 2)) manager->waypointsLeftSerialized.emplace_back(waypoint);
    });
    EXPECT_TRUE(log.Mentions("Track Waypoints Data has not been pre-processed!"));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
    EXPECT_EQ(KALDWPManager::waypoints.Get(), &manager->waypointsSerialized);
}

// Which stored lists are short, and what the lookup by name then rebuilds.
struct FallbackCase {
    // Streamed into the assertions, so a failure names its case.
    const char* label;
    int storedLine;
    int storedRight;
    int storedLeft;
    bool lineRebuilt;
    // One flag for both limits, because a short list on either side makes the manager rebuild the
    // pair.
    bool limitsRebuilt;
};

class KALDWPManagerFallbackTest : public KALDWPManagerTest, public ::testing::WithParamInterface<FallbackCase> {};

// A list counts as short below two points. The scene holds both the stored points and the named
// lines, so the names and sizes of the published lists tell which source was used.
TEST_P(KALDWPManagerFallbackTest, ShortStoredLinesAreRebuiltFromTheNamedObjects) {
    const FallbackCase& c = GetParam();
    KALDWPManager* manager = nullptr;
    Load([&](platform::World& w, platform::Scene& scene) {
        SceneObject& root = w.CreateObject("Track", &scene);
        manager = &Manager(w, root);
        SceneObject& stored = w.CreateObject("Stored", root);
        for (auto* waypoint : Line(w, stored, c.storedLine)) manager->waypointsSerialized.emplace_back(waypoint);
        for (auto* waypoint : Line(w, stored, c.storedRight)) manager->waypointsRightSerialized.emplace_back(waypoint);
        for (auto* waypoint : Line(w, stored, c.storedLeft)) manager->waypointsLeftSerialized.emplace_back(waypoint);
        // The named lines: nested points count, inactive ones (and what is below them) do not.
        SceneObject& racingLine = w.CreateObject("RacingLine", root);
        auto points = Line(w, racingLine, 3);
        // Placed below the second point, this one must come out between RacingLine1 and
        // RacingLine2, which fixes the order of the lookup as depth first: a point, then what is
        // below it, then its next sibling.
        w.CreateObject("Nested", *points[1]);
        SceneObject& hidden = w.CreateObject("Hidden", racingLine);
        w.CreateObject("BelowHidden", hidden);
        // BelowHidden is not switched off itself; it has to be left out because its parent is
        // inactive.
        hidden.SetActive(false);
        Line(w, w.CreateObject("trackLimitRight", root), 2);
        Line(w, w.CreateObject("trackLimitLeft", root), 2);
    });

    const std::vector<std::string> rebuiltLine{"RacingLine0", "RacingLine1", "Nested", "RacingLine2"};
    if (c.lineRebuilt) {
        EXPECT_EQ(Names(KALDWPManager::waypoints.Get()), rebuiltLine) << c.label;
    } else {
        EXPECT_EQ(manager->waypointsSerialized.size(), static_cast<std::size_t>(c.storedLine)) << c.label;
    }
    // Holds in both branches: a rebuild fills the manager's own list, so the published address
    // does not change.
    EXPECT_EQ(KALDWPManager::waypoints.Get(), &manager->waypointsSerialized) << c.label;
    const auto expectedRight =
        c.limitsRebuilt ? std::vector<std::string>{"trackLimitRight0", "trackLimitRight1"} : std::vector<std::string>{};
    if (c.limitsRebuilt) {
        // With one stored point on the right and four on the left, both lists still end up with
        // the two named points of their side.
        EXPECT_EQ(Names(KALDWPManager::waypointsRight.Get()), expectedRight) << c.label;
        EXPECT_EQ(Names(KALDWPManager::waypointsLeft.Get()), (std::vector<std::string>{"trackLimitLeft0", "trackLimitLeft1"})) << c.label;
        EXPECT_TRUE(manager->trackLimitRight && manager->trackLimitLeft) << c.label;
    } else {
        EXPECT_EQ(manager->waypointsRightSerialized.size(), static_cast<std::size_t>(c.storedRight)) << c.label;
        // Without a short limit list the named limit objects are not looked up at all, so the
        // field stays empty although the scene contains them.
        EXPECT_FALSE(manager->trackLimitRight) << c.label;
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Cases, KALDWPManagerFallbackTest,
                         ::testing::Values(FallbackCase{"all stored", 4, 4, 4, false, false},
                                           FallbackCase{"one-point racing line", 1, 4, 4, true, false},
                                           FallbackCase{"no racing line", 0, 4, 4, true, false},
                                           FallbackCase{"one-point right limit", 4, 1, 4, false, true},
                                           FallbackCase{"one-point left limit", 4, 4, 1, false, true},
                                           FallbackCase{"two-point lines are kept", 2, 2, 2, false, false}));

// Limits are looked up right first, then left. In the first scene the right one is missing, so the
// left is neither searched for nor reported, even though it exists. In the second the right is
// found but the left is missing, and neither stored list is replaced.
TEST_F(KALDWPManagerTest, AMissingRightLimitStopsTheLookupAndAMissingLeftOneKeepsBothLists) {
    KALDWPManager* manager = nullptr;
    Load([&](platform::World& w, platform::Scene& scene) {
        SceneObject& root = w.CreateObject("Track", &scene);
        manager = &Manager(w, root);
        Line(w, w.CreateObject("trackLimitLeft", root), 2);
        manager->waypointsSerialized.emplace_back(&w.CreateObject("Only", root));
    });
    EXPECT_TRUE(log.Mentions("No racing line found, please Add the racing line on KALDManager Object"));
    EXPECT_TRUE(log.Mentions("No trackLimitRight line found"));
    // Has to be checked before the second Load, which logs this very message.
    EXPECT_FALSE(log.Mentions("No trackLimitLeft line found"));
    EXPECT_FALSE(manager->trackLimitLeft);
    EXPECT_EQ(manager->waypointsSerialized.size(), 1u);

    Load([&](platform::World& w, platform::Scene& scene) {
        SceneObject& root = w.CreateObject("Track", &scene);
        manager = &Manager(w, root);
        for (auto* waypoint : Line(w, root, 3)) manager->waypointsSerialized.emplace_back(waypoint);
        // One stored point is short enough to start the lookup. It must survive, because the lists
        // are replaced only when both limits are found.
        manager->waypointsRightSerialized.emplace_back(&w.CreateObject("StoredRight", root));
        Line(w, w.CreateObject("trackLimitRight", root), 2);
    });
    EXPECT_TRUE(log.Mentions("No trackLimitLeft line found, please Add the racing line on KALDManager Object"));
    EXPECT_TRUE(manager->trackLimitRight);
    EXPECT_EQ(Names(KALDWPManager::waypointsRight.Get()), std::vector<std::string>{"StoredRight"});
}

// Two managers start in one scene, the one without pits last. It takes over the waypoints and the
// pit speed, 14 in place of 8, but leaves the pit list alone, so that still belongs to the first
// manager.
TEST_F(KALDWPManagerTest, ATrackWithoutPitsLeavesTheEarlierPitLinePublished) {
    KALDWPManager* withPits = nullptr;
    KALDWPManager* withoutPits = nullptr;
    Load([&](platform::World& w, platform::Scene& scene) {
        SceneObject& first = w.CreateObject("First", &scene);
        withPits = &Manager(w, first);
        withPits->pitsActive = true;
        withPits->pitMaxSpeed1 = 8.f;
        Line(w, w.CreateObject("PitLine_Track", first), 3);
        SceneObject& second = w.CreateObject("Second", &scene);
        withoutPits = &Manager(w, second);
        withoutPits->pitMaxSpeed1 = 14.f;
        for (SceneObject* root : {&first, &second}) {
            auto& manager = *root->FindChild("WaypointManager")->GetComponent<KALDWPManager>();
            for (auto* waypoint : Line(w, *root, 3)) manager.waypointsSerialized.emplace_back(waypoint);
            // One set of three points serves as racing line and both limits, which keeps the name
            // lookup and its errors out of this test.
            manager.waypointsRightSerialized = manager.waypointsLeftSerialized = manager.waypointsSerialized;
        }
    });
    EXPECT_EQ(KALDWPManager::GetWaypointsPitsList(), &withPits->waypointsPitsSerialized);
    EXPECT_EQ(Names(KALDWPManager::waypointsPits.Get()), (std::vector<std::string>{"PitLine_Track0", "PitLine_Track1", "PitLine_Track2"}));
    EXPECT_EQ(KALDWPManager::waypoints.Get(), &withoutPits->waypointsSerialized);
    EXPECT_FLOAT_EQ(KALDWPManager::GetPitMaxSpeed(), 14.f);
}

TEST_F(KALDWPManagerTest, AMissingPitLineIsReported) {
    Load([&](platform::World& w, platform::Scene& scene) {
        SceneObject& root = w.CreateObject("Track", &scene);
        auto& manager = Manager(w, root);
        manager.pitsActive = true;
        for (auto* waypoint : Line(w, root, 3)) manager.waypointsSerialized.emplace_back(waypoint);
        manager.waypointsRightSerialized = manager.waypointsLeftSerialized = manager.waypointsSerialized;
    });
    EXPECT_TRUE(log.Mentions("No Pit line found, please Add the Pit line on KALDManager Object"));
    // The list is published although the lookup failed, so readers get an empty list and not a
    // null one. The assertion stops the test before the next line could dereference a missing
    // list.
    ASSERT_TRUE(KALDWPManager::waypointsPits);
    EXPECT_TRUE(KALDWPManager::waypointsPits->empty());
}

}  // namespace

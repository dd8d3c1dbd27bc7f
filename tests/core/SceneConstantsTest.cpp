/*
 * Checks the lookups that lead from a scene's name or path to its enum value and back. Names are
 * matched without regard to case and paths exactly, and in both a failed lookup sets the result to
 * None. The last part ties the track enum to the scene enum, since a race finds its scene by the
 * track's name.
 */
#include "core/SceneConstants.h"

#include <gtest/gtest.h>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "core/GameConstants.h"
#include "core/util/EnumHelpers.h"

using BuildSceneName = SceneConstants::BuildSceneName;

TEST(SceneConstantsTest, NamesParseIgnoringCaseAndAnythingElseIsNone) {
    // "None" parses successfully to the same value that a failed lookup gives, so only the
    // returned bool tells the two apart. A number as text is not accepted as an enum value.
    const struct {
        const char* text;
        bool found;
        BuildSceneName scene;
    } cases[] = {
        {"bootstrap", true, BuildSceneName::Bootstrap},
        {"EMPTY", true, BuildSceneName::Empty},
        {"SlideJobCity", true, BuildSceneName::SlideJobCity},
        {"None", true, BuildSceneName::None},
        {"Boot strap", false, BuildSceneName::None},
        {"", false, BuildSceneName::None},
        {"100", false, BuildSceneName::None},
    };
    for (const auto& entry : cases) {
        // Starts at a value other than None, so the failing cases pass only if the lookup writes
        // None itself.
        BuildSceneName scene = BuildSceneName::Empty;
        EXPECT_EQ(SceneConstants::TryGetBuildScene(entry.text, scene), entry.found) << entry.text;
        EXPECT_EQ(scene, entry.scene) << entry.text;
        EXPECT_EQ(SceneConstants::GetBuildScene(entry.text), entry.scene) << entry.text;
    }
}

TEST(SceneConstantsTest, TheTableListsEveryScenePathAndEveryTrackHasItsScene) {
    const auto& scenes = SceneConstants::BuildScenesExceptNone();
    ASSERT_EQ(scenes.size(), 11u);
    EXPECT_EQ(scenes.front(), BuildSceneName::SplashScreen);
    EXPECT_EQ(SceneConstants::BuildScenes().front(), BuildSceneName::None);
    EXPECT_EQ(SceneConstants::BuildScenePaths().size(), 12u);
    EXPECT_EQ(SceneConstants::GetBuildScenePath(BuildSceneName::Empty), "Assets/VOQ/Scenes/Empty.scene");

    BuildSceneName scene = BuildSceneName::Bootstrap;
    EXPECT_TRUE(SceneConstants::TryGetBuildSceneFromPath("Assets/VOQ/Scenes/Empty.scene", scene));
    EXPECT_EQ(scene, BuildSceneName::Empty);
    // A difference in case, a bare name and an extra folder each make the path unknown.
    for (const char* path : {"Assets/VOQ/Scenes/empty.scene", "Empty", "Assets/VOQ/Scenes/Dev/Empty.scene"}) {
        scene = BuildSceneName::Bootstrap;
        EXPECT_FALSE(SceneConstants::TryGetBuildSceneFromPath(path, scene)) << path;
        EXPECT_EQ(scene, BuildSceneName::None) << path;
    }
    // Scene paths already begin with Assets, so they are joined to the data folder's parent.
    // generic_string gives forward slashes on every platform.
    EXPECT_EQ(SceneConstants::GetBuildSceneFullPath(BuildSceneName::Empty),
              (SceneConstants::DataFolderPath().parent_path() / "Assets/VOQ/Scenes/Empty.scene").generic_string());

    // A race launch finds its scene by the track's name.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<GameConstants::Tracks>>([](auto track) {
        const BuildSceneName found = SceneConstants::GetBuildScene(track.name);
        EXPECT_GE(static_cast<int>(found), SceneConstants::TRACK_SCENES_START_INDEX) << track.name;
        // The lookup ignores case, so comparing the names as well holds both enums to the same
        // spelling.
        EXPECT_EQ(SceneConstants::Name(found), track.name);
    });
    EXPECT_TRUE(SceneConstants::DevScenes().empty());
    EXPECT_FALSE(SceneConstants::IsADevScene("Empty"));
}

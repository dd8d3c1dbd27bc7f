#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/enum.hpp>

/// The game's scene table: the splash scene, the persistent "Bootstrap" scene of
/// managers and menus, the "Empty" scene between races and one scene per track.
///
/// A value's name is its scene's name, and a track scene's name is the name of its
/// `GameConstants::Tracks` value (the numbers of the two differ). The path helpers give
/// where each scene's file lies in the project, for build tooling; the running game
/// loads scenes by name only.
class SceneConstants {
public:
    SceneConstants() = delete;

    static constexpr int NONE_SCENE_INDEX = -1;
    static constexpr int DEFAULT_SCENES_START_INDEX = 0;
    static constexpr int TRACK_SCENES_START_INDEX = 100;
    static constexpr std::string_view BUILD_SCENEFILES_FOLDERPATH = "Assets/VOQ/Scenes/";
    static constexpr std::string_view DEV_SCENEFILES_FOLDERPATH = "Assets/VOQ/Scenes/Dev/";
    static constexpr std::string_view SCENE_FILE_EXTENSION = ".scene";
    /// The part of the data folder's path that a project path replaces.
    static constexpr std::string_view DATA_FOLDER_PART = "Assets";

    enum class BuildSceneName : std::int32_t {
        None = NONE_SCENE_INDEX,
        SplashScreen = DEFAULT_SCENES_START_INDEX,
        Bootstrap = 1,
        Empty = 2,
        Floodplains = TRACK_SCENES_START_INDEX,
        ElbowsUp = 101,
        VXM = 102,
        CushinPushin = 103,
        TheClip = 104,
        DownUnderSpeedway = 105,
        AtomicSpeedway = 106,
        SlideJobCity = 107,
    };
    BOOST_DESCRIBE_NESTED_ENUM(BuildSceneName, None, SplashScreen, Bootstrap, Empty, Floodplains, ElbowsUp, VXM, CushinPushin, TheClip,
                               DownUnderSpeedway, AtomicSpeedway, SlideJobCity)

    /// Development scenes; this game ships none.
    enum class DevSceneName : std::int32_t {};

    /// The scene's name ("Bootstrap" for `Bootstrap`).
    static std::string Name(BuildSceneName scene);

    // ---- build scenes ----
    /// Every value in declaration order, `None` first.
    static const std::vector<BuildSceneName>& BuildScenes();
    static const std::vector<BuildSceneName>& BuildScenesExceptNone();
    /// Project path: folder, name, extension.
    static std::string GetBuildScenePath(BuildSceneName scene);
    /// The data folder's path with its "Assets" part replaced by the project path.
    static std::string GetBuildSceneFullPath(BuildSceneName scene);
    static std::vector<std::string> GetBuildScenePaths(std::span<const BuildSceneName> scenes);
    static std::vector<std::string> GetBuildSceneFullPaths(std::span<const BuildSceneName> scenes);
    static std::vector<std::string> BuildScenePaths();
    static std::vector<std::string> BuildScenesExceptNonePaths();
    static std::vector<std::string> BuildSceneFullPaths();
    /// The value named `name`, ignoring case; false and `None` when there is none.
    static bool TryGetBuildScene(std::string_view name, BuildSceneName& scene);
    static BuildSceneName GetBuildScene(std::string_view name);
    /// The scene whose project path is exactly `path`; false and `None` when there is none.
    static bool TryGetBuildSceneFromPath(std::string_view path, BuildSceneName& scene);

    // ---- development scenes ----
    static std::string GetDevScenePath(DevSceneName scene);
    static std::string GetDevSceneFullPath(DevSceneName scene);
    static const std::vector<DevSceneName>& DevScenes();
    static std::vector<std::string> GetDevScenePaths(std::span<const DevSceneName> scenes);
    static std::vector<std::string> GetDevSceneFullPaths(std::span<const DevSceneName> scenes);
    static std::vector<std::string> DevScenePaths();
    static std::vector<std::string> DevSceneFullPaths();
    /// Whether `sceneName` is exactly the name of a development scene.
    static bool IsADevScene(std::string_view sceneName);
    /// Whether `sceneName` names `devScene`, ignoring case.
    static bool IsDevScene(std::string_view sceneName, DevSceneName devScene);

    /// The folder the data lies in; the game's assets by default. Tooling may point it
    /// elsewhere.
    static const std::filesystem::path& DataFolderPath();
    static void SetDataFolderPath(std::filesystem::path path);
};

/*
 * Maps scene values to names and file paths and back again. The list of build scenes is read once
 * from the enumeration's description, and both lookups walk that list, comparing names or freshly
 * built project paths. Full paths are made by putting a project path into the data folder's path,
 * which is the one piece of state that can change. The development half has the same shape but
 * works on an empty list.
 */
#include "core/SceneConstants.h"

#include <algorithm>
#include <cctype>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "core/util/EnumHelpers.h"

using BuildSceneName = SceneConstants::BuildSceneName;
using DevSceneName = SceneConstants::DevSceneName;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

// Sequences of different lengths are unequal, so a prefix does not match. The casts matter because
// `std::tolower` is undefined for negative values of a plain char.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// Holds the folder in a local static, made on first use, and hands out a reference so that the
// setter and the path helpers share one object. There is no locking.
std::filesystem::path& DataFolder() {
    static std::filesystem::path folder = std::filesystem::path(VOSTREL_SOURCE_DIR) / SceneConstants::DATA_FOLDER_PART;
    return folder;
}

std::string FullPathOf(const std::string& projectPath) {
    std::string data = DataFolder().generic_string();
    const std::string_view part = SceneConstants::DATA_FOLDER_PART;
    // Replaces the last occurrence only, so an earlier folder of that name stays: with
    // "/game/Assets", the project path "Assets/VOQ/Scenes/Empty.scene" gives
    // "/game/Assets/VOQ/Scenes/Empty.scene". Without an occurrence the folder's path comes back
    // unchanged.
    if (const auto at = data.rfind(part); at != std::string::npos) data.replace(at, part.size(), projectPath);
    return data;
}

// Development scenes have no values, so there is never a name to give.
std::string DevName(DevSceneName scene) {
    return std::to_string(static_cast<std::int32_t>(scene));
}

}  // namespace

std::string SceneConstants::Name(BuildSceneName scene) {
    return EnumHelpers::Name(scene);
}

const std::vector<BuildSceneName>& SceneConstants::BuildScenes() {
    static const std::vector<BuildSceneName> scenes = [] {
        std::vector<BuildSceneName> all;
        // Sees only the enumerators listed in BOOST_DESCRIBE_NESTED_ENUM. A scene added to the
        // enumeration but not to that list would be missing here and from both lookups.
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<BuildSceneName>>([&](auto entry) { all.push_back(entry.value); });
        return all;
    }();
    return scenes;
}

const std::vector<BuildSceneName>& SceneConstants::BuildScenesExceptNone() {
    static const std::vector<BuildSceneName> scenes = [] {
        // Works on a copy, because erasing from the shared list would also take `None` away from
        // the users of `BuildScenes`.
        std::vector<BuildSceneName> all = BuildScenes();
        std::erase(all, BuildSceneName::None);
        return all;
    }();
    return scenes;
}

std::string SceneConstants::GetBuildScenePath(BuildSceneName scene) {
    return std::string(BUILD_SCENEFILES_FOLDERPATH) + Name(scene) + std::string(SCENE_FILE_EXTENSION);
}

std::string SceneConstants::GetBuildSceneFullPath(BuildSceneName scene) {
    return FullPathOf(GetBuildScenePath(scene));
}

std::vector<std::string> SceneConstants::GetBuildScenePaths(std::span<const BuildSceneName> scenes) {
    std::vector<std::string> paths;
    for (BuildSceneName scene : scenes) paths.push_back(GetBuildScenePath(scene));
    return paths;
}

std::vector<std::string> SceneConstants::GetBuildSceneFullPaths(std::span<const BuildSceneName> scenes) {
    std::vector<std::string> paths;
    for (BuildSceneName scene : scenes) paths.push_back(GetBuildSceneFullPath(scene));
    return paths;
}

std::vector<std::string> SceneConstants::BuildScenePaths() {
    return GetBuildScenePaths(BuildScenes());
}

std::vector<std::string> SceneConstants::BuildScenesExceptNonePaths() {
    return GetBuildScenePaths(BuildScenesExceptNone());
}

std::vector<std::string> SceneConstants::BuildSceneFullPaths() {
    return GetBuildSceneFullPaths(BuildScenes());
}

bool SceneConstants::TryGetBuildScene(std::string_view name, BuildSceneName& scene) {
    for (BuildSceneName candidate : BuildScenes())
        if (EqualIgnoringCase(Name(candidate), name)) {
            scene = candidate;
            return true;
        }
    // Written on failure too, so the caller's earlier value never survives a failed lookup.
    scene = BuildSceneName::None;
    return false;
}

// Drops the success flag, so an unknown name and the name of `None` give the same result. Use
// `TryGetBuildScene` to tell them apart.
BuildSceneName SceneConstants::GetBuildScene(std::string_view name) {
    BuildSceneName scene = BuildSceneName::None;
    TryGetBuildScene(name, scene);
    return scene;
}

// Compares case exactly, unlike the lookup by name, and expects the project path:
// "Assets/VOQ/Scenes/Empty.scene" gives `Empty`, while "assets/voq/scenes/empty.scene" gives
// `None`.
bool SceneConstants::TryGetBuildSceneFromPath(std::string_view path, BuildSceneName& scene) {
    for (BuildSceneName candidate : BuildScenes())
        if (GetBuildScenePath(candidate) == path) {
            scene = candidate;
            return true;
        }
    scene = BuildSceneName::None;
    return false;
}

std::string SceneConstants::GetDevScenePath(DevSceneName scene) {
    // The number stands in for the name, so value 3 gives "Assets/VOQ/Scenes/Dev/3.scene". The
    // value is not checked against `DevScenes`.
    return std::string(DEV_SCENEFILES_FOLDERPATH) + DevName(scene) + std::string(SCENE_FILE_EXTENSION);
}

std::string SceneConstants::GetDevSceneFullPath(DevSceneName scene) {
    return FullPathOf(GetDevScenePath(scene));
}

const std::vector<DevSceneName>& SceneConstants::DevScenes() {
    static const std::vector<DevSceneName> none;
    return none;
}

std::vector<std::string> SceneConstants::GetDevScenePaths(std::span<const DevSceneName> scenes) {
    std::vector<std::string> paths;
    for (DevSceneName scene : scenes) paths.push_back(GetDevScenePath(scene));
    return paths;
}

std::vector<std::string> SceneConstants::GetDevSceneFullPaths(std::span<const DevSceneName> scenes) {
    std::vector<std::string> paths;
    for (DevSceneName scene : scenes) paths.push_back(GetDevSceneFullPath(scene));
    return paths;
}

std::vector<std::string> SceneConstants::DevScenePaths() {
    return GetDevScenePaths(DevScenes());
}

std::vector<std::string> SceneConstants::DevSceneFullPaths() {
    return GetDevSceneFullPaths(DevScenes());
}

bool SceneConstants::IsADevScene(std::string_view sceneName) {
    // False for every name while `DevScenes` is empty.
    return std::ranges::any_of(DevScenes(), [&](DevSceneName scene) { return DevName(scene) == sceneName; });
}

bool SceneConstants::IsDevScene(std::string_view sceneName, DevSceneName devScene) {
    // The value must be in the list before its name is compared, so a matching number alone is not
    // enough.
    return std::ranges::find(DevScenes(), devScene) != DevScenes().end() && EqualIgnoringCase(DevName(devScene), sceneName);
}

const std::filesystem::path& SceneConstants::DataFolderPath() {
    return DataFolder();
}

void SceneConstants::SetDataFolderPath(std::filesystem::path path) {
    // Affects full paths built from now on; strings already returned keep the old folder. A
    // reference from `DataFolderPath` sees the new one.
    DataFolder() = std::move(path);
}

/*
 * Registers the game's scenes with the world, each as a name, a build index and a builder function
 * that fills the scene when it is loaded. The splash screen leads on to the bootstrap scene, whose
 * root object survives later loads and carries the managers and the shell. Track scenes share one
 * builder, which differs only in the track it captured, and get their advertising placements after
 * the track itself is built.
 */
#include "content/GameScenes.h"

#include "content/screens/ScreenLayouts.h"
#include "content/screens/SplashLayout.h"
#include "content/tracks/TrackBuilder.h"
#include "core/util/EnumHelpers.h"

#include "core/AnalyticsManager.h"
#include "core/AndroidLocalNotificationManager.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/DontDestroyObject.h"
#include "core/ImportSpreadSheetDataManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/RateAppManager.h"
#include "core/SceneConstants.h"
#include "core/WaitThenLoad.h"
#include "core/log/VOQDebugManager.h"
#include "online/AdvertyManager.h"
#include "online/AnzuManager.h"
#include "online/FacebookManager.h"
#include "online/InitializeAdvertySDK.h"
#include "online/LeaderboardManager.h"
#include "online/LoginManager.h"
#include "online/PhotonManager.h"
#include "online/PlayFabManager.h"
#include "platform/render/Shader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/BackendClient.h"
#include "race/KALDLevelLoadVariables.h"
#include "race/TrackManager.h"
#include "ui/race/CareerModeManager.h"
#include "ui/shell/InitLoadingUI.h"
#include "vostrel/BuildId.h"

using BuildSceneName = SceneConstants::BuildSceneName;

namespace {

void BuildSplashScreen(platform::World& world, platform::Scene& scene) {
    platform::SceneObject& splash = world.CreateObject("SplashScreen", &scene);
    WaitThenLoad& loader = splash.AddComponent<WaitThenLoad>();
    // The loader goes on to the bootstrap scene, so the managers do not exist yet while the splash
    // screen shows.
    loader.SceneToLoad = BuildSceneName::Bootstrap;
    BuildSplashLayout(world, splash, loader);
}

// Everything here lives for the rest of the run: the root is kept across loads.
void BuildBootstrap(platform::World& world, platform::Scene& scene) {
    platform::SceneObject& root = world.CreateObject("Bootstrap", &scene);
    // Set on the root alone; the managers and the shell are created beneath it, so whatever is to
    // outlast a scene load belongs under this object.
    root.AddComponent<DontDestroyObject>();
    world.CreateObject("VOQDebugManager", root).AddComponent<VOQ::Log::VOQDebugManager>();

    platform::SceneObject& application = world.CreateObject("ApplicationManager", root);
    auto& manager = application.AddComponent<ApplicationManager>();
    // The application manager gets its references filled in by hand, here and for the shaders and
    // the advertising fronts further down. A new field of this kind needs its line in this
    // builder.
    manager.KALDLoader = &application.AddComponent<KALDLevelLoadVariables>();
    manager.P4CLTextAsset = VOSTREL_CHANGE_LIST;
    // The cars' skin and outline looks.
    manager.VOQDirtShader = platform::Shader::Find("VOQDirtShader");
    manager.OutlineShader = platform::Shader::Find("OutlineShader");

    world.CreateObject("PlayerPreferencesManager", root).AddComponent<PlayerPreferencesManager>();
    world.CreateObject("PlayerStatisticsManager", root).AddComponent<PlayerStatisticsManager>();
    world.CreateObject("AudioManager", root).AddComponent<AudioManager>();
    world.CreateObject("ImportSpreadSheetDataManager", root).AddComponent<ImportSpreadSheetDataManager>();
    world.CreateObject("AnalyticsManager", root).AddComponent<AnalyticsManager>();
    world.CreateObject("LocalNotificationManager", root).AddComponent<AndroidLocalNotificationManager>();
    world.CreateObject("RateAppManager", root).AddComponent<RateAppManager>();
    world.CreateObject("CareerModeManager", root).AddComponent<CareerModeManager>();
    world.CreateObject("PhotonManager", root).AddComponent<PhotonManager>();
    // The advertising fronts wait inactive until the title data chooses one.
    platform::SceneObject& anzu = world.CreateObject("AnzuManager", root);
    // The reference is kept although the object is switched off on the next line, so the manager
    // can still reach the front to wake it.
    manager.AnzuManagerRef = &anzu.AddComponent<AnzuManager>();
    anzu.SetActive(false);
    platform::SceneObject& adverty = world.CreateObject("AdvertyManager", root);
    manager.AdvertyManagerRef = &adverty.AddComponent<AdvertyManager>();
    adverty.SetActive(false);
    // The backend's front comes up only where a backend is configured to log in to.
    if (const auto* backend = world.FindService<platform::BackendClient>(); backend && backend->Configured()) {
        // The main function connects the backend before it loads the first scene, so whether one
        // is configured is already settled here. These four objects exist together or not at all,
        // and code that looks for one has to cope with none.
        world.CreateObject("PlayFabManager", root).AddComponent<PlayFabManager>();
        world.CreateObject("LeaderboardManager", root).AddComponent<LeaderboardManager>();
        world.CreateObject("LoginManager", root).AddComponent<LoginManager>();
        world.CreateObject("FacebookManager", root).AddComponent<FacebookManager>();
    }
    BuildShell(world, root);
}

// A scene with nothing of its own; it still needs a builder to be registered and loaded by name.
void BuildEmpty(platform::World&, platform::Scene&) {}

// Each advertising network's placements wait inactive under a parent of their own, which
// the track manager keeps for the chosen network and removes for the other. The placement
// network's parent also starts that network with its own stored settings, so it does so
// only on tracks where it was chosen.
void BuildAdvertPlacements(platform::World& world, const TrackBuilder::Built& track) {
    // Placements hang under the track's root and are handed to its track manager, so a build that
    // lacks either gets none.
    if (!track.root || !track.trackManager) return;
    platform::SceneObject& anzu = world.CreateObject("AnzuPlacements", *track.root);
    anzu.SetActive(false);
    platform::SceneObject& adverty = world.CreateObject("AdvertyPlacements", *track.root);
    adverty.AddComponent<InitializeAdvertySDK>();
    adverty.SetActive(false);
    // These pointers are how the track manager finds the two parents, which are inactive by now.
    track.trackManager->AnzuParent = &anzu;
    track.trackManager->AdvertyParent = &adverty;
}

}  // namespace

void RegisterGameScenes(platform::World& world) {
    // The enum's value doubles as the build index, so reordering the enum renumbers the scenes.
    const auto index = [](BuildSceneName scene) { return static_cast<int>(scene); };
    world.RegisterScene(SceneConstants::Name(BuildSceneName::SplashScreen), index(BuildSceneName::SplashScreen), BuildSplashScreen);
    world.RegisterScene(SceneConstants::Name(BuildSceneName::Bootstrap), index(BuildSceneName::Bootstrap), BuildBootstrap);
    world.RegisterScene(SceneConstants::Name(BuildSceneName::Empty), index(BuildSceneName::Empty), BuildEmpty);
    for (BuildSceneName scene : SceneConstants::BuildScenesExceptNone()) {
        // Scenes below the first track index are not tracks; the three of them that this function
        // needs are registered above by hand.
        if (index(scene) < SceneConstants::TRACK_SCENES_START_INDEX) continue;
        // Track scenes are named after their track.
        const std::string name = SceneConstants::Name(scene);
        // The scene's name has to match a name in the Tracks enum, since the text is the only link
        // between the two. A new track therefore needs the same spelling in both.
        const auto track = VOQ::Util::Helpers::EnumHelpers::FromString<GameConstants::Tracks>(name);
        // The track is captured by value because the builder runs long after this turn of the loop
        // has ended. The world and the scene come in as arguments when it is called.
        world.RegisterScene(name, index(scene), [track](platform::World& target, platform::Scene& trackScene) {
            BuildAdvertPlacements(target, TrackBuilder::BuildTrackScene(target, trackScene, track));
        });
    }
}

/*
 * Builds the menu shell under one root: it registers the pictures, creates the object that carries
 * UIManager, opens eight canvases below it and runs the screen builders. One ShellContext goes to
 * each builder by reference, so they share the same world, manager and canvases. The wiring check
 * closes the sequence.
 */
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "ui/shell/UIManager.h"

void BuildShell(platform::World& world, platform::SceneObject& root) {
    RegisterShellPictures(world);
    platform::SceneObject& object = world.CreateObject("UIManager", root);
    UIManager& ui = object.AddComponent<UIManager>();
    const auto canvas = [&](const char* name, Theme::Layer layer) -> platform::Canvas& {
        return ScreenKit::MakeCanvas(world, &object, name, layer);
    };
    // The values are matched to the members of ShellContext by position. The canvases share one
    // type, so two swapped entries would still compile and put screens on the wrong layer.
    ShellContext shell{world,
                       ui,
                       object,
                       canvas("ScreenDirtCanvas", Theme::Layer::ScreenDirt),
                       canvas("MainBackgroundCanvas", Theme::Layer::Background),
                       canvas("ScreensCanvas", Theme::Layer::Screens),
                       canvas("NamePopupCanvas", Theme::Layer::NamePopup),
                       canvas("OfflineBlockerCanvas", Theme::Layer::OfflineBlocker),
                       canvas("TopBarCanvas", Theme::Layer::TopBar),
                       canvas("RaceLoadingCanvas", Theme::Layer::RaceLoading),
                       canvas("ForcedUpdateCanvas", Theme::Layer::ForcedUpdate)};
    BuildMenuBackground(shell);
    BuildMenuCarPreview(shell);
    BuildHomeScreen(shell);
    BuildRaceSetupScreen(shell);
    BuildTrackSelectionScreen(shell);
    BuildCarSelectionScreen(shell);
    BuildRaceOptionsScreen(shell);
    BuildInGameScreen(shell);
    BuildResultsScreen(shell);
    BuildCareerScreen(shell);
    BuildWaitingRoomScreen(shell);
    BuildMultiplayerMenuScreen(shell);
    BuildMultiPlayerLobbyScreen(shell);
    BuildSettingsScreen(shell);
    BuildNameEntryPopup(shell);
    BuildLeaderboardsScreen(shell);
    BuildStatisticsScreen(shell);
    BuildWarningPopups(shell);
    BuildTopBar(shell);
    BuildRaceLoadingScreen(shell);
    BuildCustomerSupport(shell);
    BuildDebugPanel(shell);
    // Has to follow the builders, because they fill the manager in as they go: BuildTopBar, for
    // one, sets TopBarUIInstance.
    ui.CheckWiring();
}

#pragma once

#include "ui/shell/UIManager.h"

namespace platform {
class Canvas;
class SceneObject;
class World;
}  // namespace platform

class RaceOptionsUI;

/// What every screen layout is built into: the world, the navigation shell's registry and
/// the shell's canvases, one per drawing layer (see `Theme::Layer`). The registry's object
/// holds them all, so the whole shell lives as long as the bootstrap scene.
struct ShellContext {
    platform::World& world;
    UIManager& ui;
    platform::SceneObject& shell;  ///< the registry's object
    platform::Canvas& screenDirt;
    platform::Canvas& background;
    platform::Canvas& screens;
    platform::Canvas& namePopup;
    platform::Canvas& offlineBlocker;
    platform::Canvas& topBar;
    platform::Canvas& raceLoading;
    platform::Canvas& forcedUpdate;
};

/// Builds the navigation shell under `root`: the canvases, every screen, the shared
/// pictures and the menu car preview, wired into the registry.
void BuildShell(platform::World& world, platform::SceneObject& root);

// One builder per screen, each in its own file of this folder. Each makes its screen's
// objects on the right canvas, adds the screen's component and sets the registry's field.
void BuildMenuBackground(ShellContext& shell);
void BuildTopBar(ShellContext& shell);
void BuildHomeScreen(ShellContext& shell);
void BuildWarningPopups(ShellContext& shell);
void BuildRaceLoadingScreen(ShellContext& shell);
void BuildInGameScreen(ShellContext& shell);
void BuildResultsScreen(ShellContext& shell);
void BuildRaceSetupScreen(ShellContext& shell);
void BuildRaceOptionsScreen(ShellContext& shell);
void BuildTrackSelectionScreen(ShellContext& shell);
void BuildCarSelectionScreen(ShellContext& shell);
void BuildMenuCarPreview(ShellContext& shell);
void BuildCareerScreen(ShellContext& shell);
void BuildWaitingRoomScreen(ShellContext& shell);
void BuildMultiplayerMenuScreen(ShellContext& shell);
void BuildMultiPlayerLobbyScreen(ShellContext& shell);
/// The player support form, over the settings screen on the name popup's canvas.
void BuildCustomerSupport(ShellContext& shell);
/// The testers' panel and the frame-rate read-out, on a canvas of their own over everything.
void BuildDebugPanel(ShellContext& shell);
void BuildSettingsScreen(ShellContext& shell);
/// The driver name popup, on the name popup's canvas.
void BuildNameEntryPopup(ShellContext& shell);
void BuildLeaderboardsScreen(ShellContext& shell);
void BuildStatisticsScreen(ShellContext& shell);
/// The race options' online rows in its race panel from `top` down, and their password
/// popup over the screen's `screenArea`.
void BuildRaceOptionsOnlineSection(platform::World& world, RaceOptionsUI& screen, platform::SceneObject& racePanel,
                                   platform::SceneObject& screenArea, float top);
/// Lets the player turn the menu car by dragging across it on `screen`, whose content lies
/// under `screenArea`: a clear area over the car's film, beneath every control there.
void AddCarDragArea(platform::World& world, platform::SceneObject& screenArea, UIManager::UIScreen screen);
/// Registers the pictures made at run time (track icons from each track's outline) in the
/// world's sprite library, and points it at the baked ones.
void RegisterShellPictures(platform::World& world);

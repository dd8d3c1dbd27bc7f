#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/TrackerManager.h"
#include "ui/shell/UIManager.h"

void BuildInGameScreen(ShellContext& shell) {
    platform::SceneObject& inGame = shell.world.CreateObject("InGame", shell.screens.Owner());
    InGameScreenUI& raceScreen = inGame.AddComponent<InGameScreenUI>();
    raceScreen.TrackerManagerInstance = &shell.world.CreateObject("NameTags", inGame).AddComponent<TrackerManager>();
    shell.ui.InGameScreenUIInstance = &raceScreen;
}

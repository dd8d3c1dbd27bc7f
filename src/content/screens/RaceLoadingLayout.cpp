#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "ui/shell/LoadingScreenUI.h"
#include "ui/shell/UIManager.h"

void BuildRaceLoadingScreen(ShellContext& shell) {
    shell.ui.LoadingScreenUIInstance =
        &shell.world.CreateObject("LoadingScreen", shell.raceLoading.Owner()).AddComponent<LoadingScreenUI>();
}

#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/shell/UIManager.h"

void BuildResultsScreen(ShellContext& shell) {
    shell.ui.EndOfGameUIInstance = &shell.world.CreateObject("EndOfGame", shell.screens.Owner()).AddComponent<EndOfGameUI>();
}

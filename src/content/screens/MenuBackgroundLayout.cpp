#include "content/screens/ScreenDirtLayout.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "ui/shell/UIManager.h"

namespace {

// Drawn larger than any canvas gets (the widest phones and 4:3 tablets), so that centred
// at its own size it covers the screen without being stretched.
constexpr platform::Vec2 BACKDROP{1600.f, 960.f};

}  // namespace

void BuildMenuBackground(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SceneObject& canvas = shell.background.Owner();
    platform::Image& backdrop = ScreenKit::Icon(
        world, canvas, "MenuBackdrop", world.GetService<platform::SpriteLibrary>().Get("Shell/MenuBackdrop"), {1.f, 1.f, 1.f, 1.f});
    platform::RectOf(backdrop.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, BACKDROP);
    shell.ui.MainBackgroundCanvas = &canvas;
    // The race display shows the screen dirt; every other screen hides it.
    shell.ui.DirtOnScreenCanvas = &shell.screenDirt.Owner();
    BuildScreenDirt(shell);  // car-visuals: the splats pooled on the visor
}

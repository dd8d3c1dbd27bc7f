/*
 * Prepares what the visor's dirt is made of: a template that builds one splat, and the list of
 * pictures for it. BuildScreenDirt registers BuildSplat with the world, then puts the found
 * template and the sprites in the shell's registry.
 */
#include "content/screens/ScreenDirtLayout.h"

#include <string>

#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "presentation/SetRandomTexture.h"
#include "ui/shell/UIManager.h"

namespace {

constexpr const char* SPLAT_TEMPLATE = "Screens/ScreenDirtSplat";
constexpr int SPLAT_PICTURES = 6;                   ///< "ScreenDirt/Splat1" and on
constexpr platform::Vec2 SPLAT_SIZE{190.f, 190.f};  ///< canvas units; the clay fills about half of it

void BuildSplat(platform::SceneObject& root) {
    auto& rect = root.AddComponent<platform::RectTransform>();
    rect.SetSizeDelta(SPLAT_SIZE);
    rect.SetPivot({0.5f, 0.5f});
    auto& image = root.AddComponent<SplatImage>();
    image.SetColor({1.f, 1.f, 1.f, 1.f});
    // Taps go through the visor to the race display's controls.
    image.SetRaycastTarget(false);
    // The component gets pointers to the image and rect on its own object, so both must be added
    // before it.
    auto& splat = root.AddComponent<SetRandomTexture>();
    splat.ImageRef = &image;
    splat.RectRef = &rect;
}

}  // namespace

void BuildScreenDirt(ShellContext& shell) {
    platform::World& world = shell.world;
    // A second call finds the template already there and skips the registration; the lookup below
    // serves both cases.
    if (!world.FindTemplate(SPLAT_TEMPLATE)) world.RegisterTemplate(SPLAT_TEMPLATE, platform::Template{"ScreenDirtSplat", &BuildSplat});
    shell.ui.ScreenDirtTemplate = world.FindTemplate(SPLAT_TEMPLATE);
    auto& library = world.GetService<platform::SpriteLibrary>();
    // Cleared first, so building again leaves six pictures rather than twelve.
    shell.ui.ScreenDirtSprites.clear();
    for (int i = 1; i <= SPLAT_PICTURES; ++i) shell.ui.ScreenDirtSprites.push_back(library.Get("ScreenDirt/Splat" + std::to_string(i)));
}

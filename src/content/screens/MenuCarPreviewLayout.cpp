#include <string>
#include <vector>

#include "content/cars/CarClasses.h"
#include "content/cars/CarModel.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "core/GameConstants.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "ui/race/CarRenderTexture.h"
#include "ui/race/RotateModelOnDrag.h"
#include "ui/shell/UIManager.h"

namespace {

using platform::Vec3;
using CarTypes = GameConstants::CarTypes;

/// The object layer that only the preview's cameras draw, so a track still loaded behind
/// the results screen stays out of the picture.
constexpr int PREVIEW_LAYER = 29;
/// m: the preview stands far below any track, out of every race camera's reach.
constexpr float PREVIEW_DEPTH = -5000.f;
/// The models are cut down from the cars' real sizes to the preview's stage.
constexpr float MODEL_SCALE = 0.4f;
constexpr float PREVIEW_FIELD_OF_VIEW = 38.f;  ///< degrees, vertical
constexpr float CAMERA_PITCH = 12.f;           ///< degrees down onto the car

/// One class's model, the race cars' own, made of renderers only: the preview must never
/// look like a car to the race, which enrols whatever carries a driver. Its skinned
/// renderers take the chosen driver's livery.
platform::SceneObject& BuildModel(platform::SceneObject& parent, const CarClass& car,
                                  std::vector<platform::Handle<platform::MeshRenderer>>& skinned) {
    platform::SceneObject& root = parent.GetWorld().CreateObject(std::string(car.name) + "Model", parent);
    root.GetTransform().SetLocalScale(Vec3(MODEL_SCALE));
    const CarModel model = BuildCarModel(root, car, {});
    for (platform::MeshRenderer* renderer : model.skinned) skinned.emplace_back(renderer);
    root.SetActive(false);
    return root;
}

platform::Camera& PreviewCamera(platform::SceneObject& parent, const char* name) {
    platform::SceneObject& object = parent.GetWorld().CreateObject(name, parent);
    object.GetTransform().SetLocalEulerAngles({CAMERA_PITCH, 0.f, 0.f});
    auto& camera = object.AddComponent<platform::Camera>();
    camera.SetClearMode(platform::ClearMode::Color);
    camera.SetClearColor({0.f, 0.f, 0.f, 0.f});  // the menu background shows around the car
    camera.SetCullingMask(1u << PREVIEW_LAYER);
    camera.SetFieldOfView(PREVIEW_FIELD_OF_VIEW);
    camera.SetNearClip(0.05f);
    camera.SetFarClip(20.f);
    camera.SetDepth(-10.f);
    camera.SetEnabled(false);
    return camera;
}

platform::Image& Film(platform::World& world, platform::SceneObject& parent, const char* name) {
    platform::SceneObject& object = ScreenKit::Node(world, parent, name);
    platform::Image& image = object.AddComponent<platform::Image>();
    image.SetRaycastTarget(false);
    image.SetEnabled(false);
    return image;
}

}  // namespace

void BuildMenuCarPreview(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SceneObject& holder = world.CreateObject("CarRenderTexture", shell.shell);
    CarRenderTexture& preview = holder.AddComponent<CarRenderTexture>();

    platform::SceneObject& stage = world.CreateObject("CarPreview", holder);
    stage.GetTransform().SetLocalPosition({0.f, PREVIEW_DEPTH, 0.f});
    preview.ParentGo = &stage;

    platform::SceneObject& sun = world.CreateObject("PreviewLight", stage);
    sun.GetTransform().SetLocalEulerAngles({50.f, 35.f, 0.f});
    auto& light = sun.AddComponent<platform::Light>();
    light.SetType(platform::LightType::Directional);
    light.SetIntensity(0.9f);

    preview.Camera1 = &PreviewCamera(stage, "PreviewCamera1");
    preview.Camera2 = &PreviewCamera(stage, "PreviewCamera2");
    preview.Camera1->GetTransform().SetLocalPosition(CarRenderTexture::CAMERA_1_DEFAULT_POSITION);

    platform::SceneObject& models = world.CreateObject("CarModels", stage);
    preview.CarModelsRotationParent = &models.GetTransform();
    for (const CarClass& car : CAR_CLASSES) {
        switch (car.type) {
            case CarTypes::WingedCar:
                preview.WingedCarModel = &BuildModel(models, car, preview.WingedCarRenderers);
                break;
            case CarTypes::NonWingedCar:
                preview.NonWingedCarModel = &BuildModel(models, car, preview.NonWingedCarRenderers);
                break;
            case CarTypes::MidgetCar:
                preview.MidgetCarModel = &BuildModel(models, car, preview.MidgetCarRenderers);
                break;
            case CarTypes::BBModifiedCar:
                preview.BigBlockModifiedCarModel = &BuildModel(models, car, preview.BigBlockModifiedCarRenderers);
                break;
        }
    }
    preview.FloorHeight = CarRenderTexture::DEFAULT_VIEW_POSITION.y;
    stage.SetLayerRecursively(PREVIEW_LAYER);
    stage.SetActive(false);
    preview.SetCarRotationForScreen(UIManager::UIScreen::None);

    // The films lie on the menu background, under every screen: the reflection first.
    preview.ReflectionImage = &Film(world, shell.background.Owner(), "CarPreviewReflection");
    preview.CarImage = &Film(world, shell.background.Owner(), "CarPreviewImage");
    shell.ui.CarRenderTextureInstance = &preview;
}

void AddCarDragArea(platform::World& world, platform::SceneObject& screenArea, UIManager::UIScreen screen) {
    // Over the middle of the film, where the car stands; first under the screen's root so
    // that every control of the screen lies above it and keeps its taps.
    constexpr float CAR_SHARE = 0.7f;  ///< of the film's size
    const CarRenderTexture::FilmFrame frame = CarRenderTexture::FilmFrameFor(screen);
    const float half = 0.5f * frame.scale * CAR_SHARE;
    platform::SceneObject& area = ScreenKit::Node(world, screenArea, "CarDragArea");
    area.SetAsFirstSibling();
    platform::RectTransform* rect = platform::RectOf(area);
    rect->SetAnchors(frame.centre - platform::Vec2(half), frame.centre + platform::Vec2(half));
    rect->SetSizeDelta({0.f, 0.f});
    rect->SetAnchoredPosition({0.f, 0.f});
    area.AddComponent<platform::Image>().SetColor({0.f, 0.f, 0.f, 0.f});  // clear, but it takes the pointer
    area.AddComponent<RotateModelOnDrag>();
}

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/cars/CarClasses.h"
#include "content/cars/MeshShaping.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "core/GameConstants.h"
#include "platform/car_kit/CarKitPresets.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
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

platform::MeshRenderer& Part(platform::SceneObject& parent, const char* name, std::shared_ptr<platform::Mesh> mesh,
                             std::shared_ptr<platform::Material> material, const Vec3& at = Vec3(0.f)) {
    platform::SceneObject& object = parent.GetWorld().CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(at);
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

/// One class's model in the shape the race cars have (hull, tyres, the driver's helmet
/// and, on a winged car, its top wing), made of renderers only: the preview must never
/// look like a car to the race, which enrols whatever carries a driver.
platform::SceneObject& BuildModel(platform::SceneObject& parent, const CarClass& car,
                                  std::vector<platform::Handle<platform::MeshRenderer>>& skinned) {
    platform::World& world = parent.GetWorld();
    const platform::CarGeometry g = car.preset().geometry;
    platform::SceneObject& root = world.CreateObject(std::string(car.name) + "Model", parent);
    root.GetTransform().SetLocalScale(Vec3(MODEL_SCALE));

    auto paint = platform::Material::Create("Standard");
    paint->SetMainColor(car.colour);
    auto rubber = platform::Material::Create("Standard");
    rubber->SetMainColor(platform::Color(0.08f, 0.08f, 0.08f, 1.f));
    auto suit = platform::Material::Create("Standard");
    suit->SetMainColor(platform::Color(0.92f, 0.92f, 0.9f, 1.f));

    const float underside = std::min(g.frontWheelRadius, g.rearWheelRadius);
    const float hullTop = underside + 0.65f * g.bodyHeight;
    const Vec3 hullSize{g.bodyWidth, hullTop - underside, g.bodyLength};
    const Vec3 hullCentre{0.f, 0.5f * (underside + hullTop), 0.f};
    skinned.emplace_back(Part(
        root, "CarBody", Reshaped(*platform::Mesh::Cube(), "CarBody", [&](const Vec3& p) { return p * hullSize + hullCentre; }), paint));
    // The nose narrows ahead of the front axle, as on the cars themselves.
    const Vec3 noseSize{0.55f * g.bodyWidth, 0.6f * hullSize.y, 0.35f * g.bodyLength};
    const Vec3 noseCentre{0.f, underside + 0.3f * hullSize.y, 0.5f * g.bodyLength + 0.1f * g.bodyLength};
    skinned.emplace_back(
        Part(root, "Nose", Reshaped(*platform::Mesh::Cube(), "Nose", [&](const Vec3& p) { return p * noseSize + noseCentre; }), paint));
    if (car.wing) {
        // The top wing stands on two posts above the driver, raked nose down, with deep
        // side plates hanging from its edges.
        platform::SceneObject& wing = world.CreateObject("TopWing", root);
        wing.GetTransform().SetLocalPosition({0.f, hullTop + 0.62f, -0.08f * g.bodyLength});
        wing.GetTransform().SetLocalEulerAngles({-8.f, 0.f, 0.f});
        const Vec3 topSize{1.05f * g.bodyWidth, 0.06f, 0.42f * g.bodyLength};
        const auto box = [&](const char* name, const Vec3& size, const Vec3& centre) -> platform::MeshRenderer& {
            return Part(wing, name, Reshaped(*platform::Mesh::Cube(), name, [&](const Vec3& p) { return p * size + centre; }), paint);
        };
        skinned.emplace_back(box("WingTop", topSize, Vec3(0.f)));
        for (const float side : {-1.f, 1.f}) {
            skinned.emplace_back(box("WingPlate", {0.03f, 0.3f, topSize.z * 1.05f}, {side * 0.5f * topSize.x, -0.12f, 0.f}));
            skinned.emplace_back(box("WingPost", {0.05f, 0.6f, 0.05f}, {side * 0.3f * g.bodyWidth, -0.33f, 0.15f * topSize.z}));
        }
    }
    const auto cylinder = platform::Mesh::Cylinder();
    for (int wheel = 0; wheel < 4; ++wheel) {
        const bool front = wheel < 2;
        const float radius = front ? g.frontWheelRadius : g.rearWheelRadius;
        const float width = 0.9f * radius;
        const float halfTrack = 0.5f * (front ? g.frontTrack : g.rearTrack);
        const Vec3 at{(wheel % 2 == 0 ? -1.f : 1.f) * halfTrack, radius, (front ? 0.5f : -0.5f) * g.wheelbase};
        // The cylinder stands on y; a tyre rolls about x.
        Part(root, "Tyre",
             Reshaped(*cylinder, "Tyre", [&](const Vec3& p) { return Vec3(p.y * width, p.x * 2.f * radius, p.z * 2.f * radius); }), rubber,
             at);
    }
    Part(root, "Helmet", Reshaped(*platform::Mesh::Sphere(16, 10), "Helmet", [](const Vec3& p) { return p * 0.3f; }), suit,
         {0.f, hullTop + 0.27f, -0.1f * g.bodyLength});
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

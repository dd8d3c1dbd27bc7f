/*
 * Runs the menu's car picture from the choice of skin to the image on screen. Skin events and
 * class changes on the car screen decide which model is active and what material it wears, while a
 * change of menu screen sets the film's frame, the view of the models and which cameras run. Late
 * in each frame, while the preview shows, `PresentCameras` lays out the two images and keeps their
 * render targets in step with the cameras. The car screen may appear after this component, so
 * subscribing to it is tried on enable and again on the first frame.
 */
#include "ui/race/CarRenderTexture.h"

#include <algorithm>
#include <cmath>

#include "core/PlayerPreferences.h"
#include "core/PlayerPreferencesManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "ui/race/CarSelectionUI.h"

using CarTypes = GameConstants::CarTypes;

namespace {

/// Share of the picture's height, below the floor line, over which the reflection fades out.
constexpr float REFLECTION_FADE = 0.22f;
/// Opacity of the reflection right at the floor line.
constexpr float REFLECTION_ALPHA = 0.32f;

}  // namespace

void CarRenderTexture::OnCreate() {
    VOQSingleton<CarRenderTexture>::OnCreate();
    // Brings the root in line with the flag, which starts false, so the preview stays hidden until
    // `Show(true)`.
    if (ParentGo) ParentGo->SetActive(isShowing_);
}

void CarRenderTexture::OnEnable() {
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
        skinShown_ = preferences->skinShown.Add(*this, [this](GameConstants::Driver driver, CarTypes car) { SetCarTexture(driver, car); });
    ListenToTheCarScreen();
}

void CarRenderTexture::ListenToTheCarScreen() {
    // A nonzero id means the handler is already in place, so the second attempt on the first frame
    // adds no duplicate.
    if (carTypeChanged_) return;
    const UIManager* ui = UIManager::Instance();
    CarSelectionUI* cars = ui ? ui->CarSelectionUIInstance.Get() : nullptr;
    if (!cars) return;
    // Remembered so that `OnDisable` unsubscribes from the same screen.
    carScreen_ = cars;
    carTypeChanged_ = cars->OnCarTypeSelectionChange.Add(*this, [this](CarTypes car) { UpdateRenderedModel(car); });
}

void CarRenderTexture::OnDisable() {
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->skinShown.Remove(skinShown_);
    skinShown_ = 0;
    // Only while the navigation shell, and its car screen, still exist.
    if (CarSelectionUI* cars = carScreen_.Get(); cars && UIManager::Instance()) cars->OnCarTypeSelectionChange.Remove(carTypeChanged_);
    // Zero reopens the guard in `ListenToTheCarScreen`, so the next enable subscribes afresh.
    carTypeChanged_ = 0;
    carScreen_.Reset();
}

void CarRenderTexture::OnFirstFrame() {
    // The car screen is laid out after the preview.
    ListenToTheCarScreen();
    // The preferences may have been read before the preview existed: every class's model
    // takes its saved skin, then the class in use shows.
    PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    if (!preferences) return;
    for (const CarTypes car : {CarTypes::WingedCar, CarTypes::NonWingedCar, CarTypes::MidgetCar, CarTypes::BBModifiedCar})
        SetCarTexture(preferences->Prefs.Cars.GetDriverForCarType(car), car);
    // Has to follow the loop: each call there also switches to its own class's model, which would
    // leave the last class showing.
    SetCarTextureToLastPlayedCar();
}

void CarRenderTexture::OnDestroy() {
    // Removes by owner, so it does not depend on the id that `OnDisable` has reset.
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->skinShown.RemoveAll(this);
}

void CarRenderTexture::Show(bool state) {
    if (state == isShowing_) return;
    isShowing_ = state;
    if (ParentGo) ParentGo->SetActive(state);
    // Once hidden, `OnLateFrame` stops calling `PresentCameras`, so the images would keep their
    // last state unless switched off here. Showing again leaves it to that method to enable them.
    if (!state) {
        if (CarImage) CarImage->SetEnabled(false);
        if (ReflectionImage) ReflectionImage->SetEnabled(false);
    }
}

CarRenderTexture::FilmFrame CarRenderTexture::FilmFrameFor(UIManager::UIScreen uiScreen) {
    using Screen = UIManager::UIScreen;
    switch (uiScreen) {
        case Screen::HomeScreen:
            return {{0.8f, 0.46f}, 0.5f};  // right of the mode tiles
        case Screen::RaceSetup:
            return {{0.27f, 0.5f}, 0.66f};  // left of the race summary
        case Screen::CarSelection:
            return {{0.5f, 0.42f}, 0.66f};  // above the driver and class choices
        case Screen::CareerScreen:
            return {{0.74f, 0.7f}, 0.25f};  // beside the series title, above the map
        case Screen::StatisticsScreen:
            return {{0.8f, 0.46f}, 0.5f};  // right of the statistics panel
        // `EndOfGame` lands here too: its film is centred at 0.8 of the screen's size, with both
        // cameras on.
        default:
            return {{0.5f, 0.5f}, 0.8f};
    }
}

// Writes the default view first and the screen's own view over it, so nothing carries over from
// the previous screen. A screen without a case below gets both cameras switched off, and
// `PresentCameras` then hides their images.
void CarRenderTexture::SetCarRotationForScreen(UIManager::UIScreen uiScreen) {
    using Screen = UIManager::UIScreen;
    frame_ = FilmFrameFor(uiScreen);
    platform::Transform* parent = CarModelsRotationParent;
    if (parent) {
        parent->SetLocalPosition(DEFAULT_VIEW_POSITION);
        parent->SetEulerAngles(DEFAULT_VIEW_ROTATION);
    }
    // `StatisticsScreen` shares the car selection's view of the models below, but keeps the
    // default camera position.
    if (Camera1)
        Camera1->GetTransform().SetLocalPosition(uiScreen == Screen::CarSelection ? CAMERA_1_CAR_SELECTION_POSITION
                                                                                  : CAMERA_1_DEFAULT_POSITION);
    bool first = false, second = false;
    switch (uiScreen) {
        case Screen::HomeScreen:
        case Screen::RaceSetup:
        case Screen::EndOfGame:
            first = second = true;
            break;
        case Screen::CarSelection:
        case Screen::StatisticsScreen:
            first = true;
            if (parent) {
                parent->SetLocalPosition(CAR_SELECTION_VIEW_POSITION);
                parent->SetEulerAngles(CAR_SELECTION_VIEW_ROTATION);
            }
            break;
        case Screen::CareerScreen:
            first = true;
            if (parent) {
                parent->SetLocalPosition(CAREER_VIEW_POSITION);
                parent->SetEulerAngles(CAREER_VIEW_ROTATION);
            }
            break;
        default:
            break;
    }
    if (Camera1) Camera1->SetEnabled(first);
    if (Camera2) Camera2->SetEnabled(second);
    // Comes last because it derives the mirror camera from the position `Camera1` was just given.
    PlaceReflectionCamera();
}

void CarRenderTexture::SetCarTextureToLastPlayedCar() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    if (!preferences) return;
    // The preferences answer for the current race type, the career's class in career.
    const CarTypes car = preferences->GetPreferredCar();
    SetCarTexture(preferences->Prefs.Cars.GetDriverForCarType(car), car);
}

std::vector<platform::Handle<platform::MeshRenderer>>& CarRenderTexture::RenderersOf(CarTypes carType) {
    switch (carType) {
        case CarTypes::BBModifiedCar:
            return BigBlockModifiedCarRenderers;
        case CarTypes::MidgetCar:
            return MidgetCarRenderers;
        case CarTypes::NonWingedCar:
            return NonWingedCarRenderers;
        // A value that is no class gets the winged car's renderers, as in `ModelOf`, although
        // `UpdateRenderedModel` shows no model for it.
        default:
            return WingedCarRenderers;
    }
}

void CarRenderTexture::SetCarTexture(GameConstants::Driver driver, CarTypes carType) {
    std::vector<platform::Handle<platform::MeshRenderer>>& renderers = RenderersOf(carType);
    platform::MeshRenderer* first = renderers.empty() ? nullptr : renderers.front().Get();
    // With no first renderer, or no material on it, the skin is skipped but the model is still
    // shown below.
    if (first && first->SharedMaterial()) {
        // The first renderer's own copy of its material takes the skin, and every renderer
        // of the model then shares that one material.
        std::shared_ptr<platform::Material> material = first->SharedMaterial()->Clone();
        material->SetMainTexture(GameConstants::GetDriverResource(driver, carType));
        for (const platform::Handle<platform::MeshRenderer>& renderer : renderers)
            if (renderer) renderer->SetSharedMaterial(material);
    }
    UpdateRenderedModel(carType);
}

platform::SceneObject* CarRenderTexture::ModelOf(CarTypes carType) const {
    switch (carType) {
        case CarTypes::BBModifiedCar:
            return BigBlockModifiedCarModel.Get();
        case CarTypes::MidgetCar:
            return MidgetCarModel.Get();
        case CarTypes::NonWingedCar:
            return NonWingedCarModel.Get();
        default:
            return WingedCarModel.Get();
    }
}

// Tests each model's own active flag, so it can return a model while `ParentGo` is off. After
// `UpdateRenderedModel` at most one is active, so the order of the list does not matter.
platform::SceneObject* CarRenderTexture::ShownModel() const {
    for (const auto* model : {&MidgetCarModel, &WingedCarModel, &NonWingedCarModel, &BigBlockModifiedCarModel})
        if (*model && (*model)->ActiveSelf()) return model->Get();
    return nullptr;
}

void CarRenderTexture::UpdateRenderedModel(CarTypes carType) {
    for (const auto* model : {&MidgetCarModel, &WingedCarModel, &NonWingedCarModel, &BigBlockModifiedCarModel})
        if (*model) (*model)->SetActive(false);
    const auto show = [](const platform::Handle<platform::SceneObject>& model) {
        if (model) model->SetActive(true);
    };
    switch (carType) {
        case CarTypes::MidgetCar:
            show(MidgetCarModel);
            break;
        case CarTypes::WingedCar:
            show(WingedCarModel);
            break;
        case CarTypes::NonWingedCar:
            show(NonWingedCarModel);
            break;
        case CarTypes::BBModifiedCar:
            show(BigBlockModifiedCarModel);
            break;
    }
}

// Copies local values from one camera to the other, so both need the same parent space, the one
// `FloorHeight` is measured in.
void CarRenderTexture::PlaceReflectionCamera() {
    if (!Camera1 || !Camera2) return;
    platform::Transform& source = Camera1->GetTransform();
    platform::Transform& mirror = Camera2->GetTransform();
    platform::Vec3 position = source.LocalPosition();
    // Reflects the height in the floor: with the floor at 0, a camera at 0.7 gives 2 * 0 - 0.7 =
    // -0.7. The x and z positions stay.
    position.y = 2.f * FloorHeight - position.y;
    mirror.SetLocalPosition(position);
    const platform::Vec3 angles = source.LocalEulerAngles();
    // A reflection in a horizontal plane reverses pitch and roll but keeps the heading.
    mirror.SetLocalEulerAngles({-angles.x, angles.y, -angles.z});
    // A different field of view would make the reflection larger or smaller than the car above it.
    Camera2->SetFieldOfView(Camera1->FieldOfView());
}

void CarRenderTexture::OnLateFrame() {
    if (isShowing_) PresentCameras();
}

void CarRenderTexture::PresentCameras() {
    // Index 0 is the car and 1 its reflection, here, in `images` and in `films_`.
    platform::Camera* cameras[] = {Camera1.Get(), Camera2.Get()};
    platform::Image* images[] = {CarImage.Get(), ReflectionImage.Get()};
    for (int i = 0; i < 2; ++i) {
        platform::Image* image = images[i];
        platform::Camera* camera = cameras[i];
        if (!image) continue;
        if (platform::RectTransform* rect = platform::RectOf(image->Owner())) {
            const platform::Canvas* canvas = image->Owner().GetComponentInParent<platform::Canvas>();
            const platform::Vec2 screen = canvas ? canvas->Size() : platform::Vec2(1280.f, 720.f);
            // On a 1280 by 720 canvas the home screen's scale of 0.5 gives 640 by 360, and its
            // centre (0.8, 0.46) then a shift of (0.3 * 640, -0.04 * 360) = (192, -14.4).
            const platform::Vec2 size = screen * frame_.scale;
            // Anchored at the frame's point, the film's centre lands on it.
            rect->Place(frame_.centre, (frame_.centre - platform::Vec2(0.5f)) * size, size);
        }
        if (!camera || !camera->Enabled()) {
            image->SetEnabled(false);
            continue;
        }
        // The film follows the shape of the drawn area, so the car keeps its proportions.
        platform::IVec2 size{1280, 720};
        if (const platform::Canvas* canvas = image->Owner().GetComponentInParent<platform::Canvas>()) size = canvas->DrawableSize();
        // Narrows the film to the cap and shrinks the height by the same ratio: 2560 by 1440 under
        // a cap of 1600 becomes 1600 by 900. The lower bound of 1 keeps integer division from
        // giving a very flat area a height of 0.
        if (size.x > MaxTexturePixels) size = {MaxTexturePixels, std::max(1, size.y * MaxTexturePixels / size.x)};
        Film& film = films_[i];
        // True on first use and whenever the drawn size changes. The new target has no picture
        // yet, so the image stays off for this pass.
        if (!film.target || film.target->Size() != size) {
            film.target = std::make_shared<platform::RenderTexture>(size);
            camera->SetTargetTexture(film.target);
            // The image shows the target's colour straight from the GPU.
            platform::Sprite sprite;
            sprite.texture = film.target->ColorTexture();
            image->SetSprite(sprite);
            image->SetEnabled(false);
            continue;  // filmed at the next draw
        }
        // The size can still match while the camera points at another target, so the film is
        // attached again.
        if (camera->TargetTexture() != film.target) camera->SetTargetTexture(film.target);
        if (film.target->ColorGlName() == 0) {
            image->SetEnabled(false);  // not drawn yet, or no drawing here: nothing to show
            continue;
        }
        if (i == 1) {
            // The mirror films upside down, so the reflection hangs below the floor line,
            // fading out with depth.
            const platform::Vec3 floorPoint{DEFAULT_VIEW_POSITION.x, FloorHeight, DEFAULT_VIEW_POSITION.z};
            // The floor point is local to `ParentGo`, so it is taken to world space before
            // projection. `Camera1` projects it because the fade has to begin where the floor lies
            // in the car's own picture.
            const platform::Vec3 floor =
                Camera1->WorldToViewportPoint(ParentGo ? ParentGo->GetTransform().TransformPoint(floorPoint) : floorPoint);
            camera->SetFlipsVertically(true);
            // With the floor line at 0.4 of the height, the opacity falls from 0.32 there to
            // nothing at 0.4 - 0.22 = 0.18.
            camera->SetAlphaFade({true, floor.y, floor.y - REFLECTION_FADE, REFLECTION_ALPHA});
        }
        // Reached only when the camera is on and its target has the right size and something drawn
        // in it; the other paths leave the image off.
        image->SetEnabled(true);
    }
}

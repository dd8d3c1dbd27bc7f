#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/GameConstants.h"
#include "core/VOQSingleton.h"
#include "platform/base/Event.h"
#include "platform/math/Math.h"
#include "ui/shell/UIManager.h"

namespace platform {
class Camera;
class Image;
class MeshRenderer;
class RenderTexture;
class SceneObject;
class Texture;
class Transform;
}  // namespace platform

class CarSelectionUI;

/// The menu car preview: one model per car class under a common rotation parent, filmed by
/// two cameras into textures that the menus draw behind their screens.
///
/// Only the model of the class in use shows, each wearing the skin it last received. The
/// registry shows or hides the whole preview and places it for every screen it shows; a
/// placement also undoes any drag rotation. `Camera1` films the car, `Camera2` films its
/// mirror image below the floor, which the menus lay under the car as a faint reflection.
/// The models carry only renderers: no driver, kit or body, so no race ever enrols them.
/// It lives for the whole run. Main thread only.
class CarRenderTexture : public VOQSingleton<CarRenderTexture> {
public:
    // Views. Positions are local to the parent of the transform they move; the rotations
    // are the rotation parent's own rotation in the world, in Euler degrees.
    static constexpr platform::Vec3 DEFAULT_VIEW_POSITION{0.05f, 0.07f, 1.35f};
    static constexpr platform::Vec3 DEFAULT_VIEW_ROTATION{1.6f, 270.f, 0.f};
    static constexpr platform::Vec3 CAR_SELECTION_VIEW_POSITION{0.f, 0.25f, 1.35f};
    static constexpr platform::Vec3 CAR_SELECTION_VIEW_ROTATION{0.f, 270.f, 0.f};
    static constexpr platform::Vec3 CAREER_VIEW_POSITION{0.12f, 0.4f, 1.5f};
    static constexpr platform::Vec3 CAREER_VIEW_ROTATION{12.f, 224.f, 11.5f};
    static constexpr platform::Vec3 CAMERA_1_DEFAULT_POSITION{-0.1f, 0.7f, -1.25f};
    static constexpr platform::Vec3 CAMERA_1_CAR_SELECTION_POSITION{0.f, 0.7f, -1.7f};

    /// Root of the whole preview: active exactly while the preview shows.
    platform::Handle<platform::SceneObject> ParentGo;
    platform::Handle<platform::Camera> Camera1;
    platform::Handle<platform::Camera> Camera2;
    platform::Handle<platform::SceneObject> MidgetCarModel;
    platform::Handle<platform::SceneObject> WingedCarModel;
    platform::Handle<platform::SceneObject> NonWingedCarModel;
    platform::Handle<platform::SceneObject> BigBlockModifiedCarModel;
    /// The renderers that wear each model's skin; the first one's material is re-textured
    /// and then shared by all of them.
    std::vector<platform::Handle<platform::MeshRenderer>> MidgetCarRenderers;
    std::vector<platform::Handle<platform::MeshRenderer>> WingedCarRenderers;
    std::vector<platform::Handle<platform::MeshRenderer>> NonWingedCarRenderers;
    std::vector<platform::Handle<platform::MeshRenderer>> BigBlockModifiedCarRenderers;
    /// Parent of the four models: the views and the drag rotation move it.
    platform::Transform* CarModelsRotationParent = nullptr;
    /// Where the menus draw what `Camera1` and `Camera2` film; hidden while their camera is off
    /// or has nothing to show yet.
    platform::Handle<platform::Image> CarImage;
    platform::Handle<platform::Image> ReflectionImage;
    /// Height of the floor the car stands on, local to `ParentGo`: the reflection's mirror.
    float FloorHeight = 0.f;
    /// Widest picture the cameras film at, in pixels; wider screens scale it up.
    int MaxTexturePixels = 1600;

    /// Where the films lie on the menu background for a screen: the point of the screen
    /// (fractions from the bottom left) under the film's centre, and the film's size as a
    /// share of the screen's. The car stands in the part of the screen that each menu
    /// leaves free.
    struct FilmFrame {
        platform::Vec2 centre{0.5f, 0.5f};
        float scale = 1.f;
    };
    static FilmFrame FilmFrameFor(UIManager::UIScreen uiScreen);

    bool IsShowing() const { return isShowing_; }

    /// Switches `ParentGo` with `state`; nothing when it already is in that state.
    void Show(bool state);
    /// Places models and cameras for `uiScreen`, undoing any drag rotation.
    void SetCarRotationForScreen(UIManager::UIScreen uiScreen);
    /// The preferred class of the current race type, in the saved skin of that class.
    void SetCarTextureToLastPlayedCar();
    /// Puts `driver`'s skin on the model of `carType` and shows that model.
    void SetCarTexture(GameConstants::Driver driver, GameConstants::CarTypes carType);
    /// The model shown now, or null.
    platform::SceneObject* ShownModel() const;
    /// The model of a class (the winged car for any value that is not a class).
    platform::SceneObject* ModelOf(GameConstants::CarTypes carType) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    /// Hides all four models, then shows the model of `carType`; any other value leaves
    /// all four hidden.
    void UpdateRenderedModel(GameConstants::CarTypes carType);
    /// Follows the car screen's class changes, once that screen exists.
    void ListenToTheCarScreen();
    std::vector<platform::Handle<platform::MeshRenderer>>& RenderersOf(GameConstants::CarTypes carType);
    /// Mirrors `Camera1` in the floor, so that `Camera2` films the reflection.
    void PlaceReflectionCamera();
    /// Keeps each camera's target at the drawn size and shows it in the image the menus
    /// show, straight from the GPU.
    void PresentCameras();

    bool isShowing_ = false;
    FilmFrame frame_;
    platform::Event<>::Id skinShown_ = 0;
    platform::Event<>::Id carTypeChanged_ = 0;
    platform::Handle<CarSelectionUI> carScreen_;
    struct Film {
        std::shared_ptr<platform::RenderTexture> target;
    };
    std::array<Film, 2> films_;
};

#pragma once

#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class CarKit;
class Material;
class MeshRenderer;
class SceneObject;
class Texture;
}  // namespace platform

/// The appearance of a car: its skin (the driver's livery with three dirt channels), the
/// outline look that hides the interior and windows, and the body tilt under throttle.
///
/// Driven from outside: the race assistant gives the skin, the car's dirt pushes the dirt
/// channels, the car's facade tilts the body once per late frame and switches the outline.
/// The skin material is the car's own, made on the first `SetSkin` from the first body
/// renderer's material and kept for the car's life, so a later skin keeps the dirt and the
/// shader mode. Missing groups, body part or skin material are skipped. Main thread only.
class CarVisuals : public platform::Component {
public:
    /// Skin material property names of the dirt channels and the outline width.
    static constexpr const char* RED_VALUE = "_redValue";      ///< dirt on the car's left side, 0..1
    static constexpr const char* GREEN_VALUE = "_greenValue";  ///< dirt on the right side, 0..1
    static constexpr const char* BLUE_VALUE = "_blueValue";    ///< dirt all over, 0..1
    static constexpr const char* OUTLINE_WIDTH = "_Outline";
    static constexpr float OUTLINE_WIDTH_VALUE = 0.1f;

    std::vector<platform::Handle<platform::MeshRenderer>> MeshRenderers;  ///< the body renderers that wear the skin
    platform::Handle<platform::SceneObject> InteriorParentGo;             ///< hidden in the outline look; may be empty
    platform::Handle<platform::SceneObject> WindowsParentGo;              ///< hidden in the outline look; may be empty
    platform::Handle<platform::SceneObject> BodyRotationParent;           ///< the part that tilts (its transform); may be empty
    platform::Handle<platform::CarKit> VehicleControllerRef;              ///< its throttle tilts the body
    platform::Vec3 MaxRotation{4.f, 0.f, -4.f};                           ///< degrees, Euler, the tilt at full effect
    float MaxTimeToAnimateRotation = 0.75f;                               ///< s to full tilt
    float MaxTimeToRestoreRotation = 1.f;                                 ///< s back to rest

    /// Gives the car its livery; the first call makes the car's own skin material.
    /// Needs a body renderer with a material; without one the texture is only kept.
    void SetSkin(std::shared_ptr<platform::Texture> skin);
    const std::shared_ptr<platform::Texture>& Skin() const { return skin_; }
    /// Sets the dirt channels (x left, y right, z all over); nothing before the first skin.
    void SetDirtOnCar(const platform::Vec3& dirtValues);
    /// Enters the outline look; nothing when already in it.
    void SetOutlineShader();
    /// Leaves the outline look; nothing when not in it.
    void RestoreShaders();
    bool IsOnOutlineShader() const { return _isOnOutlineShader; }
    /// One step of the body tilt under throttle; called once per late frame by the car's facade.
    void AnimateCarBody();

    /// Puts the car's visuals, appearance and dirt on a car from the car templates, wired to
    /// its parts by their names ("Body", "Interior", "Windows", "BodyTilt", "BrakeLights")
    /// and to its input hub, kit and body collider. A part the car lacks stays empty.
    static void AddToCar(platform::SceneObject& root);

    /// The car's own skin material; null before the first skin.
    const std::shared_ptr<platform::Material>& SkinMaterial() const { return _carSkinMaterial; }

private:
    float _elapsedTimeRestoringRotation = 0.f;  ///< s since the throttle was released
    float _elapsedTimeAnimatingRotation = 0.f;  ///< s since the throttle was applied
    bool _isOnOutlineShader = false;
    /// `MaxRotation` as a rotation, made again only when the angles change.
    platform::Vec3 _fullTiltAngles{0.f};
    platform::Quat _fullTilt{1.f, 0.f, 0.f, 0.f};
    bool _hasFullTilt = false;
    std::shared_ptr<platform::Material> _carSkinMaterial;
    std::shared_ptr<platform::Texture> skin_;
};

#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/math/Math.h"

namespace platform {
class CarKit;
class CarKitAudio;
class LodGroup;
class Material;
class MeshRenderer;
class SceneObject;
}  // namespace platform

struct CarClass;

/// Where the driver sits in a class's model, in the car's space (origin at tyre-contact
/// height, centred lengthwise): the camera mounts and the driver figure start from it.
struct CarSeat {
    float height = 0.f;      ///< m, the figure's origin: the hips
    float z = 0.f;           ///< m along the car
    float hoodHeight = 0.f;  ///< m, top of the body ahead of the driver
};
CarSeat SeatOf(const CarClass& car);

/// m from the seat up to the helmet's centre, and the helmet's radius.
inline constexpr float HELMET_HEIGHT = 0.32f;
inline constexpr float HELMET_RADIUS = 0.15f;

/// What to build besides the still model.
struct CarModelOptions {
    /// The objects the wheels are drawn on (the kit's, which it poses); null ones are made
    /// still at their rest places under the root.
    std::array<platform::SceneObject*, 4> wheels{};
    /// The kit whose steering turns the cockpit wheel, and the engine sound whose rpm
    /// turns the needle; without them those parts stand still.
    platform::CarKit* kit = nullptr;
    platform::CarKitAudio* audio = nullptr;
    /// The driver's helmet and arms as parts of their own ("Driver/Helmet", "Driver/Arms")
    /// that the pilot animator moves, instead of cast into the body.
    bool animatedDriver = false;
};

/// A class's model as it was built, for the template and the preview to wire up.
///
/// Under the root: "BodyTilt", the transform that tilts; under it "Body" (every renderer
/// under it wears the skin: one per level of detail, and with an animated driver the
/// figure "Driver" with its "Helmet" and "Arms"), "Interior" (seat, dash, "SteeringWheel"
/// and "Gauge/Needle", hidden by the outline look), "Windows" (empty on these open cars),
/// "BrakeLights" (renderers of the "Car/LightsEmmissive" shader sharing the car's own
/// material: its own for the near level, "BrakeLightsMid" for the middle one) and one `KALDBackFireFinder` per exhaust outlet ("Exhaust0",
/// ...). The skinned renderers take their texture coordinates from the livery layout.
struct CarModel {
    platform::SceneObject* bodyTilt = nullptr;
    platform::SceneObject* body = nullptr;
    platform::SceneObject* interior = nullptr;
    platform::SceneObject* windows = nullptr;
    platform::SceneObject* steeringWheel = nullptr;
    platform::SceneObject* needle = nullptr;
    platform::SceneObject* brakeLights = nullptr;
    platform::SceneObject* driver = nullptr;   ///< the animated figure, or null
    platform::MeshRenderer* helmet = nullptr;  ///< the animated figure's helmet, or null
    /// Every renderer that wears the skin: the body's levels first, then the animated
    /// figure's helmet and arms.
    std::vector<platform::MeshRenderer*> skinned;
    std::vector<platform::SceneObject*> exhausts;
    std::array<platform::SceneObject*, 4> wheels{};
    platform::LodGroup* detail = nullptr;
};

/// Levels of detail: near, mid and far, and the share of the view's height above which each shows.
inline constexpr int DETAIL_LEVELS = 3;
inline constexpr std::array<float, DETAIL_LEVELS> DETAIL_THRESHOLDS{0.3f, 0.07f, 0.f};

/// Builds a class's model on `root`: renderers and their groups only, no physics.
CarModel BuildCarModel(platform::SceneObject& root, const CarClass& car, const CarModelOptions& options);

/// The material every model's body starts with before a skin: the house livery of its class.
std::shared_ptr<platform::Material> BodyMaterial(const CarClass& car);

/// Where a class's body shows its big canvases, as rectangles in the local space (0..1
/// both ways) of the livery's regions: the number on the left side (the right side's is
/// mirrored in u), the sponsor on the side ahead of it, the number and the sponsor on top.
struct LiverySpots {
    platform::Vec2 sideNumberMin{0.f}, sideNumberMax{0.f};
    platform::Vec2 sideSponsorMin{0.f}, sideSponsorMax{0.f};
    platform::Vec2 topNumberMin{0.f}, topNumberMax{0.f};
    platform::Vec2 topSponsorMin{0.f}, topSponsorMax{0.f};
    bool wing = false;  ///< the wing boards and top carry the biggest number
};
LiverySpots SpotsOf(const CarClass& car);

/*
 * Builds one camera mount per view on a car, placing each from the body's measurements so that the
 * same rules fit cars of different sizes. Add walks the views in enum order, takes the settings of
 * each from MountFor and copies them to a KALDCameraPosition on a new child object.
 */
#include "vehicle/CarCameraMounts.h"

#include <string>

#include "core/GameConstants.h"
#include "core/util/EnumHelpers.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "vehicle/KALDCameraPosition.h"

namespace {

namespace math = platform::math;
using platform::Vec3;
using Views = GameConstants::CarCameraTypes;

// MountFor fills this by position, so the order of the fields has to match its initialiser lists.
struct Mount {
    Vec3 position{0.f};    ///< m, in the car's frame
    Vec3 angles{0.f};      ///< degrees, in the car's frame
    float height = 0.f;    ///< m
    float distance = 0.f;  ///< m
    float heightDamping = 0.f;
    float rotationDamping = 0.f;
    int fieldOfView = 50;
};

// The chase views trail the car far enough back that, even when the yaw lags in a long
// slide, the camera's near plane stays clear of the body.
Mount MountFor(Views view, const CarCameraMounts::Body& body) {
    // For a body 4.4 m long this is 2.2, which puts the near chase view 5.6 m away and the far one
    // 9 m.
    const float halfLength = body.length * 0.5f;
    // Half the width plus 0.4 m puts the wheel views outside the bodywork; the left view mirrors
    // both the x offset and the yaw of the right.
    const float side = body.width * 0.5f + 0.4f;
    const float wheelEye = body.wheelRadius + 0.2f;
    switch (view) {
        case Views::ExteriorNear:
            return {{0.f, body.height * 0.8f, 0.f}, {}, 1.f, halfLength + 3.4f, 4.f, 3.5f, 55};
        case Views::ExteriorFar:
            return {{0.f, body.height * 0.8f, 0.f}, {}, 2.2f, halfLength + 6.8f, 3.f, 2.5f, 55};
        case Views::WheelRight:
            return {{side, wheelEye, -halfLength * 0.55f}, {2.f, 5.f, 0.f}, 0.f, 0.f, 0.f, 0.f, 62};
        case Views::WheelLeft:
            return {{-side, wheelEye, -halfLength * 0.55f}, {2.f, -5.f, 0.f}, 0.f, 0.f, 0.f, 0.f, 62};
        case Views::Roof:
            // Above and behind the driver's head, looking over it.
            return {{0.f, body.height + 0.45f, body.seatZ - 0.7f}, {8.f, 0.f, 0.f}, 0.f, 0.f, 0.f, 0.f, 60};
        case Views::Interior:
            return {{0.f, body.eyeHeight, body.seatZ}, {3.f, 0.f, 0.f}, 0.f, 0.f, 0.f, 0.f, 65};
        case Views::Hood:
            return {{0.f, body.hoodHeight + 0.15f, halfLength * 0.35f}, {3.f, 0.f, 0.f}, 0.f, 0.f, 0.f, 0.f, 60};
    }
    // Reached only by a value outside the cases above, which gets the defaults of Mount.
    return {};
}

}  // namespace

std::vector<KALDCameraPosition*> CarCameraMounts::Add(platform::SceneObject& car, const Body& body) {
    std::vector<KALDCameraPosition*> mounts;
    // Relies on the views being numbered from 0 without gaps and on Hood being the last; a view
    // added after it would get no mount.
    for (int index = 0; index <= static_cast<int>(Views::Hood); ++index) {
        const auto view = static_cast<Views>(index);
        const Mount settings = MountFor(view, body);
        platform::SceneObject& object = car.GetWorld().CreateObject(std::string(VOQ::Util::Helpers::EnumHelpers::Name(view)), car);
        object.GetTransform().SetLocalPosition(settings.position);
        object.GetTransform().SetLocalRotation(math::Euler(settings.angles));
        auto& mount = object.AddComponent<KALDCameraPosition>();
        mount.height = settings.height;
        mount.distance = settings.distance;
        mount.heightDamping = settings.heightDamping;
        mount.rotationDamping = settings.rotationDamping;
        mount.fieldOfView = settings.fieldOfView;
        // Mounts start inactive, whichever view they are for.
        object.SetActive(false);
        mounts.push_back(&mount);
    }
    // The order follows the enum, so a view's value is also its index here. The pointers do not
    // own the components and are valid only as long as the mount objects exist.
    return mounts;
}

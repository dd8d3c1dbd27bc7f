// Where the wheels are drawn: steered, spun and on their springs.

#include <algorithm>
#include <array>

#include "platform/car_kit/CarKit.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void CarKit::OnLateFrame() {
    PoseWheels();
}

void CarKit::PoseWheels() {
    // Each axle's wheels turn together; the rear ones do not steer (no turn is the identity, to the bit).
    const std::array<Quat, 2> steered = {math::AngleAxis(steerAngle_, math::UP), math::Identity()};
    for (int i = 0; i < WHEEL_COUNT; ++i) {
        SceneObject* wheel = wheelObjects_[i].Get();
        if (!wheel) continue;
        const WheelRecord& record = records_[i];
        Vec3 centre = WheelRestPosition(i);
        const float travel = Suspension(i).travel;
        const float droop = AnchorHeight(i) - travel;
        centre.y = droop + (record.grounded ? std::min(record.compression, travel) : 0.f);
        const Quat rotation = steered[i < 2 ? 0 : 1] * math::AngleAxis(record.spinAngle, math::RIGHT);
        Transform& t = wheel->GetTransform();
        if (wheel->Parent() == &Owner()) {
            t.SetLocalPosition(centre);
            t.SetLocalRotation(rotation);
        } else {
            const Transform& car = GetTransform();
            t.SetPositionAndRotation(car.TransformPoint(centre), car.Rotation() * rotation);
        }
    }
}

}  // namespace platform

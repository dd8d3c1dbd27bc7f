// The AI's gear choice on a car with the racing package's own drivetrain. Up-shifts go
// through the hub's shift request, which a manual gearbox takes and an automatic one leaves
// to its own choice; down-shifts go to the gearbox itself, so either keeps them.
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "ai/driver/DrivingHelpers.h"
#include "platform/scene/World.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"

namespace {
/// Share of a gear's top speed under which the AI shifts down whatever its throttle.
constexpr float LUGGING_SPEED_SHARE = 0.4f;
}  // namespace

void KALDCarControllerAI::ChooseDrivetrainGear(KALDCarControllInput& hub, KALDDrivetrain& engine) {
    const float v = hub.GetCarSpeed();
    const std::vector<float>& S = engine.gearSpeed;
    const int g = engine.gear;
    if (!driving::InRange(S.size(), g)) return;
    const bool rested = float(GetWorld().GetTime().time) - engine.lastTimeShifted > engine.shiftTime;
    const float top = S[std::size_t(g)];
    // Neutral has no top speed, so a car standing in it asks for first. A change already
    // under way is let finish, so that one request moves one gear.
    if (v >= top * shiftUpFactor && g != KALDDrivetrain::REVERSE && g < int(engine.gearRatios.size()) - 1 && rested &&
        engine.gearWanted == g) {
        hub.shiftUp();
    } else if (((hub.GetThrottleInput() < engine.maxThrottleToShiftDown && v <= top * shifFactor) || v <= top * LUGGING_SPEED_SHARE) &&
               g >= KALDDrivetrain::NEUTRAL) {
        int w = g;
        while (w > FIRST_GEAR && v <= S[std::size_t(w)] * shifFactor) --w;
        if (rested) engine.changeGearToTarget(w, engine.shiftTime);
    }
}

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "vehicle/KALDPhysicsMaterials.h"
#include "vehicle/KALDSkidmarks.h"
#include "vehicle/KALDWheel.h"

// A wheel on its own springs reads the ground its ray met; one of the older suspension
// reads its wheel collider's hit, and the two differ only on a material the table lacks.
void KALDWheel::UpdatePhysicsMaterialFactors(const GroundHit& ground) {
    KALDPhysicsMaterials::UpdatePhysicsMaterialFactors(
        *this, skidmarks.Get(), ground.collider.Get(),
        oldSuspension ? KALDPhysicsMaterials::Mode::WheelCollider : KALDPhysicsMaterials::Mode::Ray);
}

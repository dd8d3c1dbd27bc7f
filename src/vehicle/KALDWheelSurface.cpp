#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "vehicle/KALDSkidmarks.h"
#include "vehicle/KALDWheel.h"

namespace {
constexpr int NO_MATCH = -5;
}  // namespace

// The surface table carries the friction of each ground through its physics material;
// its bump, sink and rolling-resistance columns are read here once the table holds them.
void KALDWheel::UpdatePhysicsMaterialFactors(const GroundHit& ground) {
    const platform::Collider* collider = ground.collider.Get();
    currentMaterial = collider ? collider->Material() : nullptr;
    const KALDSkidmarks* table = skidmarks.Get();
    if (table && collider && currentMaterial && currentMaterial != lastMaterial) {
        materialIndex = NO_MATCH;
        lastMaterial = currentMaterial;
        const auto take = [this](const KALDSkidmarks::KALDPhysicsMaterials& entry, int index) {
            materialIndex = index;
            materialFriction = entry.physicsMaterials->friction;
        };
        for (std::size_t i = 0; i < table->physicsMaterials.size(); ++i) {
            if (table->physicsMaterials[i].physicsMaterials == currentMaterial) {
                take(table->physicsMaterials[i], int(i));
                return;
            }
        }
        const KALDSkidmarks::KALDPhysicsMaterials* fixed[] = {&table->trackPhysicMaterial, &table->grassPhysicMaterial,
                                                              &table->sandPhysicMaterial, &table->grassSandPhysicMaterial};
        for (int i = 0; i < 4; ++i)
            if (fixed[i]->physicsMaterials == currentMaterial) take(*fixed[i], -1 - i);
        // An unknown ground keeps the last surface's factors; one that is not plain track
        // is looked up again next step.
        if (materialIndex == NO_MATCH && currentMaterial->friction != 1.f) lastMaterial = nullptr;
        return;
    }
    if (currentMaterial) return;
    lastMaterial = nullptr;
    if (!table) {
        materialFriction = 1.f;
        materialBumpFactor = 0.f;
        materialSinkFactor = 0.f;
        rollingFriction = 0.f;
        return;
    }
    materialIndex = NO_MATCH;
    materialFriction = 1.f;
}

#pragma once

#include <cstddef>
#include <utility>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "vehicle/KALDSkidmarks.h"

/// How a wheel learns the surface under it from the scene's surface table.
///
/// A wheel keeps the factors of the surface it stands on: `materialFriction` (scales the
/// tyre forces; exactly 1 is the track), `materialBumpFactor`, `materialSinkFactor` (m),
/// `rollingFriction` (rolling resistance per N of load), `materialIndex` (0 and up: an
/// entry of the table's own list; the `TRACK` .. `DEFAULT` codes below) and the materials
/// `currentMaterial` and `lastMaterial`. The look-up searches the table only when the
/// wheel moves onto another material, so a wheel on one surface costs nothing.
namespace KALDPhysicsMaterials {

constexpr int TRACK = -1;
constexpr int GRASS = -2;
constexpr int SAND = -3;
constexpr int GRASS_SAND = -4;
constexpr int DEFAULT = -5;  ///< a material the table does not list, or none

/// Which ground report the wheel reads. They differ on a material the table does not
/// know: a wheel-collider wheel takes the table's default entry and searches again next
/// step; a ray wheel keeps the last surface's factors, and searches again next step only
/// when that material's friction is not exactly 1 (one of friction 1 is taken for track).
enum class Mode { WheelCollider, Ray };

namespace detail {
template <class Wheel>
void Take(Wheel& wheel, const KALDSkidmarks::KALDPhysicsMaterials& entry, float friction) {
    wheel.materialBumpFactor = entry.bumpFactor;
    wheel.rollingFriction = entry.rollingResistCoef;
    wheel.materialSinkFactor = entry.sinkFactor;
    wheel.materialFriction = friction;
}
template <class Wheel>
void TakeDefault(Wheel& wheel, const KALDSkidmarks& table) {
    wheel.lastMaterial.reset();
    Take(wheel, table.defaulNoPhysicMaterial, table.defaulNoPhysicMaterial.noMaterialFriction);
}
}  // namespace detail

/// Refreshes `wheel`'s surface factors for the ground `ground` it stands on (null: none)
/// from `table` (null: the wheel has none). Run in every grounded physics step.
template <class Wheel>
void UpdatePhysicsMaterialFactors(Wheel& wheel, const KALDSkidmarks* table, const platform::Collider* ground, Mode mode) {
    wheel.currentMaterial = ground ? ground->Material() : platform::PhysicsMaterialPtr();
    const platform::PhysicsMaterialPtr& current = wheel.currentMaterial;
    if (table && current && current != wheel.lastMaterial) {
        wheel.materialIndex = DEFAULT;
        wheel.lastMaterial = current;
        for (std::size_t i = 0; i < table->physicsMaterials.size(); ++i) {
            const KALDSkidmarks::KALDPhysicsMaterials& entry = table->physicsMaterials[i];
            if (entry.physicsMaterials != current) continue;
            wheel.materialIndex = int(i);
            detail::Take(wheel, entry, current->friction);
            return;
        }
        const std::pair<const KALDSkidmarks::KALDPhysicsMaterials*, int> fixed[] = {{&table->trackPhysicMaterial, TRACK},
                                                                                    {&table->grassPhysicMaterial, GRASS},
                                                                                    {&table->sandPhysicMaterial, SAND},
                                                                                    {&table->grassSandPhysicMaterial, GRASS_SAND}};
        // Every match is taken, so a material listed twice ends with its last entry.
        for (const auto& [entry, code] : fixed) {
            if (entry->physicsMaterials != current) continue;
            wheel.materialIndex = code;
            detail::Take(wheel, *entry, current->friction);
        }
        if (wheel.materialIndex != DEFAULT) return;
        if (mode == Mode::WheelCollider)
            detail::TakeDefault(wheel, *table);
        else if (current->friction != 1.f)
            wheel.lastMaterial.reset();
        return;
    }
    if (current) return;
    wheel.lastMaterial.reset();
    if (!table) {
        wheel.materialFriction = 1.f;
        wheel.materialBumpFactor = 0.f;
        wheel.materialSinkFactor = 0.f;
        wheel.rollingFriction = 0.f;
        return;
    }
    wheel.materialIndex = DEFAULT;
    detail::TakeDefault(wheel, *table);
}

}  // namespace KALDPhysicsMaterials

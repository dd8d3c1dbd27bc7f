#pragma once

#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/scene/Component.h"

namespace platform {
class ParticleSystem;
class Transform;
}  // namespace platform

/// A track scene's surface table: which physics materials are track, grass and sand, and
/// the particle settings the car visuals use on each. Its mark and particle operations
/// draw nothing and hand back what they are given (the tyre marks and dust of the game
/// come from the car kit's wheel records). Only what the car visuals read lives here; the
/// surface factors the racing package's wheel model takes from it come with that model.
class KALDSkidmarks : public platform::Component {
public:
    /// One particle emitter of a surface.
    struct KALDNewParticles {
        platform::Handle<platform::ParticleSystem> shuriken;      ///< the surface's particles
        platform::Handle<platform::ParticleSystem> shurikenTire;  ///< tyre smoke, copied onto each wheel
        bool useLegacy = true;                                    ///< emit through the older particle path
    };

    /// One surface: its physics material (matched by identity) and its particles.
    struct KALDPhysicsMaterials {
        std::vector<KALDNewParticles> newParticlesEmitters;
        platform::PhysicsMaterialPtr physicsMaterials;  ///< empty until set or learned
        bool useGrassParticles = false, useSandParticles = false, useTrackParticles = false;
    };

    std::vector<KALDPhysicsMaterials> physicsMaterials;  ///< extra surfaces, searched first
    KALDPhysicsMaterials trackPhysicMaterial, grassPhysicMaterial, sandPhysicMaterial, grassSandPhysicMaterial;
    KALDPhysicsMaterials defaulNoPhysicMaterial;  ///< ground without a known material

    /// The index of the mark to continue next time: always -1, as no mark is kept.
    int AddSkidMark(const platform::Vec3&, const platform::Vec3&, float, int, float) { return -1; }
    platform::Vec3 addSmoke(const platform::Vec3& pos, const platform::Vec3&, float, const platform::Vec3&, float, const platform::Vec3&,
                            float, float, bool, bool) {
        return pos;
    }
    platform::Vec3 addGrass(const platform::Vec3& pos, const platform::Vec3&, float, const platform::Vec3&, const platform::Transform&,
                            const platform::Vec3&, float, bool) {
        return pos;
    }
    platform::Vec3 addPowder(const platform::Vec3& pos, const platform::Vec3&, float, const platform::Vec3&, const platform::Transform&,
                             const platform::Vec3&, float, bool) {
        return pos;
    }
};

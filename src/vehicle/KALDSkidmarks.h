#pragma once

#include <vector>

#include <memory>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/scene/Component.h"

namespace platform {
class Mesh;
class ParticleSystem;
class Transform;
}  // namespace platform

/// A track scene's surface table: which physics materials are track, grass and sand, the
/// factors the racing package's wheels take from each (friction, rolling resistance,
/// bump and sink) and the particle settings the car visuals use on each. The wheels look
/// their surface up in it (`KALDPhysicsMaterials.h`). Its mark and particle operations
/// draw nothing and hand back what they are given: the tyre marks and dust of the game
/// come from the car kit's wheel records. The table is scene data and does not change
/// while the game runs.
class KALDSkidmarks : public platform::Component {
public:
    /// One particle emitter of a surface.
    struct KALDNewParticles {
        platform::Handle<platform::ParticleSystem> shuriken;      ///< the surface's particles
        platform::Handle<platform::ParticleSystem> shurikenTire;  ///< tyre smoke, copied onto each wheel
        bool useLegacy = true;                                    ///< emit through the older particle path
        platform::Vec3 lastPos{0.f};                              ///< where it last emitted
        float minSizeMaxSmoke = 15.f, maxSizeMaxSmoke = 25.f;     ///< particle size range
        float minEnergyMaxSmoke = 1.f, maxEnergyMaxSmoke = 4.f;   ///< particle energy range
        bool wheelSpin = false;                                   ///< emits while the wheel spins
        bool wheelSpeed = false;                                  ///< emits with the wheel's speed
    };

    /// One surface: its physics material (matched by identity), what a wheel takes from
    /// it and its particles.
    struct KALDPhysicsMaterials {
        std::vector<KALDNewParticles> newParticlesEmitters;
        platform::PhysicsMaterialPtr physicsMaterials;  ///< empty until set or learned
        float rollingResistCoef = 0.006f;               ///< rolling resistance torque per N of load, m
        float bumpFactor = 0.f;                         ///< amplitude of the random bump noise
        float sinkFactor = 0.f;                         ///< m the tyre sinks in
        bool useGrassParticles = false, useSandParticles = false, useTrackParticles = false;
        float noMaterialFriction = 1.f;  ///< friction factor, used by the table's default entry only
    };

    /// One section of the mark strip; the strip stays empty in this game.
    struct MarkSection {
        platform::Vec3 pos{0.f}, normal{0.f};
        platform::Vec4 tangent{0.f};
        platform::Vec3 posl{0.f}, posr{0.f};  ///< the strip's left and right edge points
        float intensity = 0.f;
        int lastIndex = 0;  ///< the previous section
    };

    int maxMarks = 1024;                                 ///< capacity of the mark strip
    float groundOffset = 0.02f;                          ///< m of the marks above the ground
    float minDistance = 0.1f;                            ///< m between mark sections
    std::vector<KALDPhysicsMaterials> physicsMaterials;  ///< extra surfaces, searched first
    KALDPhysicsMaterials trackPhysicMaterial, grassPhysicMaterial, sandPhysicMaterial, grassSandPhysicMaterial;
    KALDPhysicsMaterials defaulNoPhysicMaterial;  ///< ground without a known material
    float minSizeMaxSmoke = 15.f, maxSizeMaxSmoke = 25.f;
    float minEnergyMaxSmoke = 1.f, maxEnergyMaxSmoke = 4.f;
    std::shared_ptr<platform::Mesh> mesh;  ///< the mark strip's mesh; not drawn in this game

    /// The index of the mark to continue next time: always -1, as no mark is kept.
    int AddSkidMark(const platform::Vec3&, const platform::Vec3&, float, int, float) { return markCount - 1; }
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
    platform::Vec3 addParticle(const platform::Vec3& pos, const platform::Vec3&, float, const platform::Vec3&, const platform::Transform&,
                               const platform::Vec3&, float, int, int, bool) {
        return pos;
    }

private:
    int markIndexShift = 0;
    int markCount = 0;  ///< stays 0: no mark is kept
    std::vector<MarkSection> markSections;
};

/*
 * Puts a bare wheel on one ground collider after another and checks which surface factors the
 * lookup leaves on it. The fixture fills a single surface table, and the tests pass that table, or
 * null, to the update together with a collider and a mode. The wheel carries its state from call
 * to call, so the order of grounds within a test is part of what is tested. The last test leaves
 * the wheel aside and calls the table's own mark and particle methods.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "vehicle/KALDPhysicsMaterials.h"
#include "vehicle/KALDSkidmarks.h"

namespace {

using platform::PhysicsMaterial;
using platform::PhysicsMaterialPtr;
namespace Surfaces = KALDPhysicsMaterials;

/// What a wheel keeps of the surface under it.
struct Wheel {
    // The update works on this test-local type, so the member names must match those it reads and
    // writes. The starting values equal the neutral result expected when there is neither a table
    // nor a ground.
    float materialFriction = 1.f, materialBumpFactor = 0.f, materialSinkFactor = 0.f, rollingFriction = 0.f;
    int materialIndex = Surfaces::TRACK;
    // A null `lastMaterial` after an update means the next one searches the table again; a set one
    // means the answer was remembered.
    PhysicsMaterialPtr currentMaterial, lastMaterial;
};

struct SurfaceTableTest : ::testing::Test {
    double now = 0.0;
    // Reads `now` through `this`, and `table` below is made in this world, so the three must stay
    // declared in this order.
    platform::World world{[this] { return now; }};
    KALDSkidmarks& table = world.CreateObject("Skidmarks").AddComponent<KALDSkidmarks>();
    // A wheel's friction is expected from the material itself, 0.7 on grass, while rolling, bump
    // and sink come from the table entry.
    PhysicsMaterialPtr clay = PhysicsMaterial::Make("Clay", 1.f);
    PhysicsMaterialPtr grass = PhysicsMaterial::Make("Grass", 0.7f);
    PhysicsMaterialPtr mud = PhysicsMaterial::Make("Mud", 0.5f);
    PhysicsMaterialPtr paint = PhysicsMaterial::Make("Paint", 1.f);     // not in the table
    PhysicsMaterialPtr gravel = PhysicsMaterial::Make("Gravel", 0.8f);  // not in the table

    SurfaceTableTest() {
        platform::Log::SetEcho(false);
        table.trackPhysicMaterial = Entry(clay, 0.01f, 0.f, 0.f);
        table.grassPhysicMaterial = Entry(grass, 0.05f, 0.2f, 0.03f);
        // Mud is listed as sand and in the table's own list: the list wins.
        table.sandPhysicMaterial = Entry(mud, 0.5f, 0.5f, 0.5f);
        table.physicsMaterials.push_back(Entry(mud, 0.08f, 0.4f, 0.1f));
        table.defaulNoPhysicMaterial = Entry(nullptr, 0.02f, 0.1f, 0.01f);
        // With no material to read a friction from, the default entry carries its own.
        table.defaulNoPhysicMaterial.noMaterialFriction = 0.6f;
    }
    ~SurfaceTableTest() override {
        world.Quit();
        platform::Log::SetEcho(true);
    }

    // Takes rolling, bump and sink in the order `ExpectFactors` takes them after the friction, so
    // the two can be compared by eye.
    static KALDSkidmarks::KALDPhysicsMaterials Entry(PhysicsMaterialPtr material, float rolling, float bump, float sink) {
        KALDSkidmarks::KALDPhysicsMaterials entry;
        entry.physicsMaterials = std::move(material);
        entry.rollingResistCoef = rolling;
        entry.bumpFactor = bump;
        entry.sinkFactor = sink;
        return entry;
    }
    // Makes a new object on each call, so two calls never share a collider; a null material gives
    // ground without one.
    platform::Collider& Ground(PhysicsMaterialPtr material) {
        auto& box = world.CreateObject("Ground").AddComponent<platform::BoxCollider>();
        box.SetMaterial(std::move(material));
        return box;
    }
    static void ExpectFactors(const Wheel& w, int index, float friction, float rolling, float bump, float sink) {
        EXPECT_EQ(w.materialIndex, index);
        EXPECT_FLOAT_EQ(w.materialFriction, friction);
        EXPECT_FLOAT_EQ(w.rollingFriction, rolling);
        EXPECT_FLOAT_EQ(w.materialBumpFactor, bump);
        EXPECT_FLOAT_EQ(w.materialSinkFactor, sink);
    }
};

TEST_F(SurfaceTableTest, AWheelTakesTheFactorsOfTheFirstEntryForItsGroundInEitherMode) {
    for (const Surfaces::Mode mode : {Surfaces::Mode::WheelCollider, Surfaces::Mode::Ray}) {
        // A fresh wheel for each mode. From one ground to the next all four factors change, so a
        // value left over from the previous ground would show.
        Wheel w;
        Surfaces::UpdatePhysicsMaterialFactors(w, &table, &Ground(grass), mode);
        ExpectFactors(w, Surfaces::GRASS, 0.7f, 0.05f, 0.2f, 0.03f);
        Surfaces::UpdatePhysicsMaterialFactors(w, &table, &Ground(mud), mode);
        // The index is mud's place in the table's own list. Had the sand entry been taken,
        // rolling, bump and sink would each read 0.5.
        ExpectFactors(w, 0, 0.5f, 0.08f, 0.4f, 0.1f);
        Surfaces::UpdatePhysicsMaterialFactors(w, &table, &Ground(clay), mode);
        ExpectFactors(w, Surfaces::TRACK, 1.f, 0.01f, 0.f, 0.f);
        // Ground with no material at all takes the default entry in both modes.
        Surfaces::UpdatePhysicsMaterialFactors(w, &table, &Ground(nullptr), mode);
        ExpectFactors(w, Surfaces::DEFAULT, 0.6f, 0.02f, 0.1f, 0.01f);
        EXPECT_EQ(w.lastMaterial, nullptr);
    }
}

TEST_F(SurfaceTableTest, AnUnlistedMaterialGivesTheDefaultToAWheelColliderButARayWheelKeepsItsLastSurface) {
    Wheel collider;
    Surfaces::UpdatePhysicsMaterialFactors(collider, &table, &Ground(grass), Surfaces::Mode::WheelCollider);
    Surfaces::UpdatePhysicsMaterialFactors(collider, &table, &Ground(paint), Surfaces::Mode::WheelCollider);
    ExpectFactors(collider, Surfaces::DEFAULT, 0.6f, 0.02f, 0.1f, 0.01f);
    EXPECT_EQ(collider.lastMaterial, nullptr) << "looked up again next step";

    Wheel ray;
    Surfaces::UpdatePhysicsMaterialFactors(ray, &table, &Ground(grass), Surfaces::Mode::Ray);
    // Friction exactly 1 is taken for track: remembered, so not searched again.
    Surfaces::UpdatePhysicsMaterialFactors(ray, &table, &Ground(paint), Surfaces::Mode::Ray);
    // The index moves to the default while the factors stay the grass's, so in ray mode the index
    // alone does not tell which factors a wheel carries.
    ExpectFactors(ray, Surfaces::DEFAULT, 0.7f, 0.05f, 0.2f, 0.03f);
    EXPECT_EQ(ray.lastMaterial, paint);
    // Any other friction: still the grass's factors, but searched again next step.
    Surfaces::UpdatePhysicsMaterialFactors(ray, &table, &Ground(gravel), Surfaces::Mode::Ray);
    ExpectFactors(ray, Surfaces::DEFAULT, 0.7f, 0.05f, 0.2f, 0.03f);
    // The paint remembered a step earlier is cleared too, not left standing for the gravel.
    EXPECT_EQ(ray.lastMaterial, nullptr);
}

TEST_F(SurfaceTableTest, WithoutATableAWheelKeepsItsFactorsOnAnyMaterialAndIsNeutralOnNone) {
    Wheel w;
    // Unlike the neutral 1 and 0, so that keeping the factors and resetting them can be told
    // apart.
    w.materialFriction = 0.3f;
    w.rollingFriction = 0.2f;
    Surfaces::UpdatePhysicsMaterialFactors(w, nullptr, &Ground(grass), Surfaces::Mode::Ray);
    EXPECT_FLOAT_EQ(w.materialFriction, 0.3f);
    Surfaces::UpdatePhysicsMaterialFactors(w, nullptr, nullptr, Surfaces::Mode::WheelCollider);
    ExpectFactors(w, Surfaces::TRACK, 1.f, 0.f, 0.f, 0.f);
}

TEST_F(SurfaceTableTest, TheTableKeepsNoMarksAndEmitsNothing) {
    const platform::Vec3 at{1.f, 2.f, 3.f};
    // -1 is returned where a mark's index would be; the two calls below hand back the position
    // they were given.
    EXPECT_EQ(table.AddSkidMark(at, platform::math::UP, 1.f, 5, 0.3f), -1);
    EXPECT_EQ(table.addSmoke(at, platform::math::UP, 1.f, {}, 2.f, {}, 0.f, 0.3f, true, false), at);
    EXPECT_EQ(table.addGrass(at, platform::math::UP, 1.f, {}, table.GetTransform(), {}, 0.f, false), at);
}

}  // namespace

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/Physics.h"

using namespace platform;
using namespace platform::testing;

namespace {

// A wide, finely cut surface, as a track is: small casts and bodies on it are
// answered from the cells they touch, wide ones by walking the mesh's tree, and
// both must find the same triangles.
constexpr int QUADS = 48;        // per side
constexpr float QUAD = 2.f;      // m
constexpr float ORIGIN = -48.f;  // m: the surface spans -48..48 in x and z

float Height(float x, float z) {
    return 0.5f * std::sin(x * 0.15f) + 0.3f * std::cos(z * 0.2f);
}

struct MeshSurfaceTest : PhysicsFixture {
    MeshSurfaceTest() {
        std::vector<Vec3> vertices;
        std::vector<std::uint32_t> indices;
        for (int k = 0; k <= QUADS; ++k)
            for (int i = 0; i <= QUADS; ++i) {
                const float x = ORIGIN + QUAD * float(i), z = ORIGIN + QUAD * float(k);
                vertices.push_back({x, Height(x, z), z});
            }
        // Quad (i, k) is triangles 2 (k QUADS + i) and the one after; clockwise from above.
        for (int k = 0; k < QUADS; ++k)
            for (int i = 0; i < QUADS; ++i) {
                const std::uint32_t a = std::uint32_t(k * (QUADS + 1) + i), b = a + 1, c = a + QUADS + 1, d = c + 1;
                indices.insert(indices.end(), {a, c, d, a, d, b});
            }
        Object("Surface", Vec3(0.f)).AddComponent<MeshCollider>().SetMesh(std::move(vertices), std::move(indices));
    }

    /// The triangle under (x, z) and the surface's height there, from the mesh's own corners.
    static int TriangleUnder(float x, float z, float& height) {
        const float u = (x - ORIGIN) / QUAD, v = (z - ORIGIN) / QUAD;
        const int i = int(std::floor(u)), k = int(std::floor(v));
        const float fu = u - float(i), fv = v - float(k);
        const float x0 = ORIGIN + QUAD * float(i), z0 = ORIGIN + QUAD * float(k);
        const float h00 = Height(x0, z0), h10 = Height(x0 + QUAD, z0), h01 = Height(x0, z0 + QUAD), h11 = Height(x0 + QUAD, z0 + QUAD);
        const bool upper = fv > fu;  // the a-c-d half
        height = upper ? h00 + fu * (h11 - h01) + fv * (h01 - h00) : h00 + fu * (h10 - h00) + fv * (h11 - h10);
        return 2 * (k * QUADS + i) + (upper ? 0 : 1);
    }
};

}  // namespace

TEST_F(MeshSurfaceTest, CastsFindTheTriangleUnderThemWhateverTheirLength) {
    // Points inside cells, on quad edges, on shared corners and near the rim.
    const float points[][2] = {{0.3f, 0.7f},   {1.f, 1.f},     {-47.9f, -47.9f}, {47.9f, 47.9f},  {10.f, -3.3f},
                               {-22.4f, 16.f}, {33.25f, 5.5f}, {4.f, 4.f},       {-0.01f, 0.01f}, {46.f, -47.f}};
    for (const auto& point : points) {
        const float x = point[0], z = point[1];
        float height = 0.f;
        const int triangle = TriangleUnder(x, z, height);
        // A wheel's ray, a ray from high above, and one slanting across many cells to the same point.
        const Vec3 target{x, height, z};
        const Vec3 slant = glm::normalize(Vec3(0.6f, -1.f, 0.5f));
        const struct {
            const char* what;
            Vec3 origin;
            Vec3 direction;
        } casts[] = {{"short", target + Vec3(0.f, 0.4f, 0.f), {0.f, -1.f, 0.f}},
                     {"tall", target + Vec3(0.f, 60.f, 0.f), {0.f, -1.f, 0.f}},
                     {"slanting", target - slant * 40.f, slant}};
        for (const auto& cast : casts) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(world, cast.origin, cast.direction, 100.f, hit)) << cast.what << " at " << x << ", " << z;
            EXPECT_NEAR(hit.point.y, height, 2e-3f) << cast.what << " at " << x << ", " << z;
            // On an edge either neighbour may answer; inside a triangle only it.
            const float u = (x - ORIGIN) / QUAD - std::floor((x - ORIGIN) / QUAD);
            const float v = (z - ORIGIN) / QUAD - std::floor((z - ORIGIN) / QUAD);
            const bool onEdge = std::abs(u - v) < 1e-3f || u < 1e-3f || v < 1e-3f;
            if (!onEdge) {
                EXPECT_EQ(hit.triangleIndex, triangle) << cast.what << " at " << x << ", " << z;
            }
        }
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(world, {60.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 100.f, hit)) << "beside the surface";
    EXPECT_FALSE(Physics::Raycast(world, {0.f, -5.f, 0.f}, {0.f, 1.f, 0.f}, 100.f, hit)) << "its back is not hit";
}

TEST_F(MeshSurfaceTest, BodiesComeToRestOnTheSurfaceWhereverTheyLand) {
    // Small boxes settle on the cells they touch; a wide slab spans many cells and
    // rests on the crests, which stand at most 0.8 m high. A car-like body of two boxes
    // rests on its lower one while the upper stays clear of the surface.
    const struct {
        float x, z;
        Vec3 size;
        bool wide;
        bool cabin = false;
    } drops[] = {{0.3f, 0.7f, Vec3(1.f), false},
                 {20.f, -14.f, Vec3(1.f), false},
                 {-40.f, 31.f, {2.f, 0.5f, 4.f}, false},
                 {0.f, 20.f, {30.f, 0.5f, 30.f}, true},
                 {30.f, 10.f, {2.f, 0.5f, 4.f}, false, true}};
    std::vector<Rigidbody*> bodies;
    for (const auto& drop : drops) {
        float height = 0.f;
        TriangleUnder(drop.x, drop.z, height);
        bodies.push_back(&DynamicBox("Box", {drop.x, height + drop.size.y + 0.5f, drop.z}, drop.size));
        if (!drop.cabin) continue;
        SceneObject& cabin = world.CreateObject("Cabin", bodies.back()->Owner());
        cabin.GetTransform().SetLocalPosition({0.f, 0.6f, -0.5f});
        cabin.AddComponent<BoxCollider>().SetSize({1.6f, 0.7f, 2.f});
    }
    Steps(150);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Vec3 at = bodies[i]->GetTransform().Position();
        float height = 0.f;
        TriangleUnder(at.x, at.z, height);
        EXPECT_LT(glm::length(bodies[i]->Velocity()), 0.05f) << "box " << i << " is at rest";
        EXPECT_GT(at.y, height - 0.5f) << "box " << i << " stays above the surface";
        EXPECT_LT(at.y, (drops[i].wide ? 0.8f : height) + drops[i].size.y) << "box " << i << " sits on it";
    }
}

using MeshSlopeTest = PhysicsFixture;

TEST_F(MeshSlopeTest, BoxesLandOnASlopeTurnedAndMovedAwayFromTheOrigin) {
    // Boxes whose bounds reach the slope long before the boxes do, at several
    // attitudes: each must land on the slope, neither short of it nor through it.
    const float slope = 20.f * math::DEG_TO_RAD;
    const Quat meshTurn = math::Euler(0.f, 25.f, 0.f);
    const Vec3 meshAt{3.f, 1.f, -2.f};
    const Vec3 normal = math::Rotate(meshTurn, glm::normalize(Vec3(0.f, 1.f, -std::tan(slope))));
    const float rise = 10.f * std::tan(slope);
    SceneObject& surface = Object("Slope", meshAt);
    surface.GetTransform().SetRotation(meshTurn);
    surface.AddComponent<MeshCollider>().SetMesh({{-30.f, -rise, -10.f}, {-30.f, rise, 10.f}, {30.f, rise, 10.f}, {30.f, -rise, -10.f}},
                                                 {0, 1, 2, 0, 2, 3});
    const struct {
        const char* what;
        float across;  ///< m along the slope's level direction
        Quat rotation;
    } drops[] = {{"flat", -15.f, math::Identity()},
                 {"rolled", 0.f, math::Euler(0.f, 0.f, 40.f)},
                 {"yawed and pitched", 15.f, math::Euler(-35.f, 60.f, 0.f)}};
    const Vec3 size{2.f, 0.6f, 4.f};
    std::vector<Rigidbody*> bodies;
    for (const auto& drop : drops) {
        Rigidbody& body = DynamicBox(drop.what, meshAt + math::Rotate(meshTurn, Vec3(drop.across, 0.f, 0.f)) + normal * 3.f, size);
        body.GetTransform().SetRotation(drop.rotation);
        bodies.push_back(&body);
    }
    Steps(250);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The box's lowest corner along the slope's normal lies on it.
        const Transform& t = bodies[i]->GetTransform();
        float reach = 0.f;
        for (int axis = 0; axis < 3; ++axis) {
            Vec3 unit(0.f);
            unit[axis] = 1.f;
            reach += 0.5f * size[axis] * std::fabs(math::Dot(math::Rotate(t.Rotation(), unit), normal));
        }
        EXPECT_NEAR(math::Dot(t.Position() - meshAt, normal) - reach, 0.f, 0.06f) << drops[i].what;
        EXPECT_LT(glm::length(bodies[i]->Velocity()), 0.1f) << drops[i].what << " is at rest";
    }
}

using MeshEdgeTest = PhysicsFixture;

TEST_F(MeshEdgeTest, ABoxSlidingOverAFlatMeshCrossesItsInnerEdgesWithoutHopping) {
    // A flat floor cut into many small triangles: the edges between them must
    // not kick a box sliding over them, however late the mesh is first touched.
    constexpr int CELLS = 60;
    constexpr float CELL = 0.5f;
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int k = 0; k <= CELLS; ++k)
        for (int i = 0; i <= CELLS; ++i) vertices.push_back({-15.f + CELL * float(i), 0.f, -15.f + CELL * float(k)});
    for (int k = 0; k < CELLS; ++k)
        for (int i = 0; i < CELLS; ++i) {
            const std::uint32_t a = std::uint32_t(k * (CELLS + 1) + i), b = a + 1, c = a + CELLS + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, d, a, d, b});
        }
    auto& floor = Object("Floor", Vec3(0.f)).AddComponent<MeshCollider>();
    floor.SetMesh(std::move(vertices), std::move(indices));
    floor.SetMaterial(PhysicsMaterial::Make("Ice", 0.f));
    Steps(10);

    Rigidbody& box = DynamicBox("Box", {-12.f, 0.25f, -1.3f}, {1.f, 0.5f, 1.f});
    box.Owner().GetComponent<BoxCollider>()->SetMaterial(PhysicsMaterial::Make("Ice", 0.f));
    box.SetVelocity({8.f, 0.f, 3.f});
    float highest = 0.f, fastestUp = 0.f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        highest = std::max(highest, box.GetTransform().Position().y);
        fastestUp = std::max(fastestUp, box.Velocity().y);
    }
    EXPECT_GT(box.GetTransform().Position().x, 0.f) << "the box slid across the floor";
    EXPECT_LT(highest, 0.27f);
    EXPECT_LT(fastestUp, 0.05f);
}

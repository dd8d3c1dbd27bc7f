#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/cars/CarClasses.h"
#include "content/cars/CarModel.h"
#include "content/cars/LiveryLayout.h"
#include "platform/render/LodGroup.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace {

struct Budget {
    std::size_t triangles;
    std::size_t renderers;
};
/// What eleven cars on screen can afford: about 50,000 triangles and 150 draws in all.
constexpr Budget BUDGETS[DETAIL_LEVELS] = {{2'750, 12}, {850, 6}, {220, 1}};

// Each class's levels of detail stay within their budgets, get cheaper level by level, and
// every skinned face samples inside the livery texture.
TEST(CarModel, LevelsOfDetailKeepToTheirBudgets) {
    platform::World world{[] { return 0.0; }};
    for (const CarClass& car : CAR_CLASSES) {
        SCOPED_TRACE(car.name);
        platform::SceneObject& root = world.CreateObject(car.name);
        const CarModel model = BuildCarModel(root, car, {});
        const auto& levels = model.detail->Levels();
        ASSERT_EQ(levels.size(), static_cast<std::size_t>(DETAIL_LEVELS));
        std::size_t previous = SIZE_MAX;
        for (int level = 0; level < DETAIL_LEVELS; ++level) {
            std::size_t triangles = 0;
            for (const auto& renderer : levels[level].renderers) triangles += renderer->GetMesh()->TriangleCount();
            std::printf("%s level %d: %zu triangles, %zu renderers\n", car.name, level, triangles, levels[level].renderers.size());
            EXPECT_LE(triangles, BUDGETS[level].triangles) << level;
            EXPECT_LE(levels[level].renderers.size(), BUDGETS[level].renderers) << level;
            EXPECT_LT(triangles, previous) << level;
            previous = triangles;
            EXPECT_GE(levels[level].screenRelativeHeight, level + 1 < DETAIL_LEVELS ? levels[level + 1].screenRelativeHeight : 0.f);
        }
        for (const platform::MeshRenderer* renderer : model.skinned)
            for (const platform::Vec2& uv : renderer->GetMesh()->Uv0()) {
                ASSERT_GE(uv.x, 0.f);
                ASSERT_LE(uv.x, 1.f);
                ASSERT_GE(uv.y, 0.f);
                ASSERT_LE(uv.y, 1.f);
            }
    }
}

// The skinned body's flanks sample the livery's side canvases, its left flank the left
// canvas, so the painted number lands on the side it was painted for.
TEST(CarModel, FlanksSampleTheirOwnSideCanvas) {
    platform::World world{[] { return 0.0; }};
    for (const CarClass& car : CAR_CLASSES) {
        SCOPED_TRACE(car.name);
        platform::SceneObject& root = world.CreateObject(car.name);
        const CarModel model = BuildCarModel(root, car, {});
        const platform::Mesh& near = *model.skinned.front()->GetMesh();
        int left = 0, right = 0, wrong = 0;
        for (std::size_t i = 0; i < near.Positions().size(); ++i) {
            const platform::Vec3& n = near.Normals()[i];
            if (std::abs(n.x) < 0.95f) continue;
            const float v = near.Uv0()[i].y;
            const bool onLeft = v > LiveryLayout::LEFT_SIDE.min.y, onRight = v > LiveryLayout::RIGHT_SIDE.min.y && !onLeft;
            // Outer flanks face out; inner faces of the same panels read from inside, so only count those that face away from the middle.
            const bool outer = (n.x < 0.f) == (near.Positions()[i].x < 0.f);
            if (!outer) continue;
            if (onLeft) (n.x < 0.f ? left : wrong) += 1;
            if (onRight) (n.x > 0.f ? right : wrong) += 1;
        }
        EXPECT_GT(left, 8);
        EXPECT_GT(right, 8);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace

/*
 * Checks how CarVisuals dresses and moves a car: SetSkin gives it a material of its own,
 * SetDirtOnCar writes into that material, the outline calls swap its shader and hide the cockpit,
 * and AnimateCarBody tilts the body with the throttle. The fixture builds the car from plain
 * objects and wires them into the component's public fields. Dirt takes hold only once a skin
 * exists, and the outline request changes the shader only of a skin already set. The tilt tests
 * call AnimateCarBody after each world step.
 */
#include "presentation/CarVisuals.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../platform/scene/SceneTestSupport.h"
#include "core/ApplicationManager.h"
#include "platform/car_kit/CarKit.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace {

// Seconds per step, so 50 steps make one second. The tilt tests divide durations by it to get
// frame counts.
constexpr float FRAME = 0.02f;

// 4 by 4 pixels of four bytes, 64 bytes in all. Each call makes a new texture, so a test can tell
// the first skin from the second by pointer.
std::shared_ptr<platform::Texture> Livery() {
    return platform::Texture::Deferred({4, 4}, [] { return std::vector<unsigned char>(4 * 4 * 4, 200); });
}

/// A car with two body renderers sharing a paint, an interior, windows and a tilting body.
class CarLooks : public ::testing::Test {
protected:
    CarLooks() {
        application = &world.CreateObject("Managers").AddComponent<ApplicationManager>();
        // Skins and outlines are expected to use the shaders held here, so they are set before a
        // test asks for either.
        application->VOQDirtShader = platform::Shader::Find("VOQDirtShader");
        application->OutlineShader = platform::Shader::Find("OutlineShader");
        car = &world.CreateObject("Sprint #7");
        kit = &car->AddComponent<platform::CarKit>();
        tilt = &world.CreateObject("BodyTilt", *car);
        interior = &world.CreateObject("Interior", *tilt);
        windows = &world.CreateObject("Windows", *tilt);
        visuals = &car->AddComponent<CarVisuals>();
        for (const char* part : {"Hull", "Wing"}) {
            auto& renderer = world.CreateObject(part, *tilt).AddComponent<platform::MeshRenderer>();
            // Both parts start on one shared paint, which lets a test see that a skin replaces it
            // on each of them and leaves the paint itself alone.
            renderer.SetSharedMaterial(paint);
            visuals->MeshRenderers.emplace_back(&renderer);
        }
        visuals->InteriorParentGo = interior;
        visuals->WindowsParentGo = windows;
        visuals->BodyRotationParent = tilt;
        visuals->VehicleControllerRef = kit;
    }

    /// Tilts the body for `frames` frames at `throttle`; the largest share of the remaining
    /// way to full tilt that one frame covered (while more than half a degree remained).
    float Tilt(float throttle, int frames) {
        kit->SetThrottle(throttle);
        float largest = 0.f;
        for (int i = 0; i < frames; ++i) {
            // The rotation before the update is needed to measure what share of the way this one
            // frame covered.
            const platform::Quat before = tilt->GetTransform().LocalRotation();
            stepped.world.Step(FRAME);
            visuals->AnimateCarBody();
            const float remaining = Angle(before, Full());
            // The share is 1 minus the angle left after over the angle left before: going from 4
            // degrees left to 2.8 gives 1 - 0.7 = 0.3. Close to the target rounding would swamp
            // the ratio, so those frames are left out.
            if (remaining > 0.5f) largest = std::max(largest, 1.f - Angle(tilt->GetTransform().LocalRotation(), Full()) / remaining);
        }
        return largest;
    }
    // The rotation expected at full throttle: 4 degrees about x and -4 about z.
    static platform::Quat Full() { return platform::math::Euler(4.f, 0.f, -4.f); }
    static float Angle(const platform::Quat& a, const platform::Quat& b) {
        // The absolute value is taken because q and -q are the same rotation. The cap at 1 is
        // needed because rounding can push the dot product just above it, where acos returns NaN.
        return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
    }

    // Has to come before world, which is a reference into it. The raw pointers further down refer
    // to objects of that world and do not own them.
    platform::testing::SteppedWorld stepped;
    platform::World& world = stepped.world;
    ApplicationManager* application = nullptr;
    std::shared_ptr<platform::Material> paint = platform::Material::Create("Standard");
    platform::SceneObject* car = nullptr;
    platform::SceneObject* tilt = nullptr;
    platform::SceneObject* interior = nullptr;
    platform::SceneObject* windows = nullptr;
    platform::CarKit* kit = nullptr;
    CarVisuals* visuals = nullptr;
};

TEST_F(CarLooks, TheFirstSkinMakesTheCarsOwnDirtMaterialAndLaterSkinsKeepItsDirt) {
    visuals->SetDirtOnCar({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(visuals->SkinMaterial(), nullptr) << "no skin yet, nothing to dirty";

    const auto first = Livery();
    visuals->SetSkin(first);
    const auto skin = visuals->SkinMaterial();
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(skin, paint) << "the shared paint stays clean for other cars";
    EXPECT_EQ(skin->Name(), "Sprint #7_Preset");
    EXPECT_EQ(skin->GetShader(), application->VOQDirtShader);
    EXPECT_EQ(skin->MainTexture(), first);
    for (const auto& renderer : visuals->MeshRenderers) EXPECT_EQ(renderer->SharedMaterial(), skin);
    EXPECT_FALSE(skin->HasProperty(CarVisuals::RED_VALUE)) << "dirt given before the skin is not kept";

    // Three different values, so a mix-up between the channels would show in the checks below.
    visuals->SetDirtOnCar({0.25f, 0.5f, 0.75f});
    const auto second = Livery();
    visuals->SetSkin(second);
    EXPECT_EQ(visuals->SkinMaterial(), skin);
    EXPECT_EQ(skin->MainTexture(), second);
    EXPECT_FLOAT_EQ(skin->GetFloat(CarVisuals::RED_VALUE), 0.25f);
    EXPECT_FLOAT_EQ(skin->GetFloat(CarVisuals::GREEN_VALUE), 0.5f);
    EXPECT_FLOAT_EQ(skin->GetFloat(CarVisuals::BLUE_VALUE), 0.75f);
}

TEST_F(CarLooks, OutlineHidesTheCockpitAndOneRestoreUndoesAnyNumberOfRequests) {
    visuals->SetSkin(Livery());
    visuals->SetOutlineShader();
    // If a second request took the outline shader as the one to go back to, the single restore
    // below would leave the car outlined.
    visuals->SetOutlineShader();
    EXPECT_TRUE(visuals->IsOnOutlineShader());
    EXPECT_FALSE(interior->ActiveSelf());
    EXPECT_FALSE(windows->ActiveSelf());
    EXPECT_EQ(visuals->SkinMaterial()->GetShader(), application->OutlineShader);
    EXPECT_FLOAT_EQ(visuals->SkinMaterial()->GetFloat(CarVisuals::OUTLINE_WIDTH), 0.1f);

    visuals->RestoreShaders();
    EXPECT_FALSE(visuals->IsOnOutlineShader());
    EXPECT_TRUE(interior->ActiveSelf());
    EXPECT_TRUE(windows->ActiveSelf());
    EXPECT_EQ(visuals->SkinMaterial()->GetShader(), application->VOQDirtShader);
}

TEST_F(CarLooks, OutlineWithoutSkinOrGroupsOnlySwitchesTheMode) {
    visuals->InteriorParentGo = nullptr;
    visuals->WindowsParentGo = nullptr;
    // There is no skin and both groups are null, so the call has nothing to hide and no material
    // to change, yet the mode must still switch.
    visuals->SetOutlineShader();
    EXPECT_TRUE(visuals->IsOnOutlineShader());
    visuals->SetSkin(Livery());
    EXPECT_EQ(visuals->SkinMaterial()->GetShader(), application->VOQDirtShader) << "the mode switches the shader only when asked";
}

TEST_F(CarLooks, FullThrottleTiltsTheBodyFullyWithinThreeQuartersOfASecond) {
    // 0.75 / 0.02 is 37.5, which the cast cuts to 37 frames.
    Tilt(1.f, static_cast<int>(0.75f / FRAME));
    EXPECT_LT(Angle(tilt->GetTransform().LocalRotation(), Full()), 0.05f);
    const platform::Vec3 angles = tilt->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(angles.x, 4.f, 0.05f);
    // The angle may come back as 356 instead of -4. The remainder by 360 maps both to -4.
    EXPECT_NEAR(std::remainder(angles.z, 360.f), -4.f, 0.05f);
}

TEST_F(CarLooks, ALightThrottleNeverBlendsMoreThanItsShareInAFrame) {
    // 50 frames are one second at a throttle of 0.3, so one frame may cover at most 30 percent of
    // the way that remains. The bounds 0.29 and 0.31 leave room for rounding.
    const float largest = Tilt(0.3f, 50);
    EXPECT_LE(largest, 0.31f);
    EXPECT_GT(largest, 0.29f) << "held long enough, each frame blends the whole throttle's share";
}

TEST_F(CarLooks, ReleasingTheThrottleBringsTheBodyBackToRestWithinASecond) {
    // The throttle is held for 0.06, 0.4 and 4 seconds, so the release starts from a short, a
    // medium and a long press. The same car is used throughout, and each round begins from the
    // rest that the one before ended in.
    for (const int held : {3, 20, 200}) {
        Tilt(1.f, held);
        // The body must really be tilted first, or coming back to rest would pass without any
        // movement.
        ASSERT_GT(Angle(tilt->GetTransform().LocalRotation(), platform::math::Identity()), 0.5f);
        // One second is 50 frames with the throttle at 0.
        Tilt(0.f, static_cast<int>(1.f / FRAME));
        EXPECT_LT(Angle(tilt->GetTransform().LocalRotation(), platform::math::Identity()), 1e-3f) << "after " << held << " frames";
    }
    visuals->BodyRotationParent = nullptr;
    visuals->AnimateCarBody();  // a car without a tilting part just does nothing
}

}  // namespace

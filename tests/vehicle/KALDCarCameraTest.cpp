/*
 * Puts a car in a world with seven camera mounts and one race camera, drives it round a circle or
 * poses it by hand, and measures where the camera goes. Control runs from the car's pose to the
 * active mount and from there to the camera, which either sits on the mount or trails behind it
 * with damping. The last tests replace the car with a free body that flies along a racing line.
 * The fly-along flag, the log echo and the current input are static state, so the fixture sets and
 * restores them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "core/GameConstants.h"
#include "core/util/EnumHelpers.h"
#include "online/PlayerAPI.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/World.h"
#include "platform/storage/LogCapture.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/CarCameraMounts.h"
#include "vehicle/KALDCameraPosition.h"
#include "vehicle/KALDCarCamera.h"

namespace {

namespace math = platform::math;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;
using Views = GameConstants::CarCameraTypes;

// With the radius below this makes 30 / 35 = 0.857 rad/s, about 49 degrees of yaw each second.
constexpr float SPEED = 30.f;   // m/s along the circle
constexpr float RADIUS = 35.f;  // m: tight enough that the chase views lag well behind in yaw
// Shared by the collider, the mounts and the drawn car, so the measured clearance and the pictures
// describe the same body.
const CarCameraMounts::Body BODY{};

/// Drives its kinematic body anticlockwise round a circle about the origin, one pose per
/// physics step, facing along the path.
class CircleDriver : public platform::Component {
public:
    // Angle 0 is at (35, 0, 0), where the car faces along +z.
    static Vec3 PositionAt(float angle) { return {RADIUS * std::cos(angle), 0.f, RADIUS * std::sin(angle)}; }
    // The look direction is the derivative of the position by the angle, so the car points along
    // its path.
    static Quat RotationAt(float angle) { return math::LookRotation({-std::sin(angle), 0.f, std::cos(angle)}); }

protected:
    void OnPhysicsStep() override {
        // Taken from the physics clock and not summed up, so no error builds up. One step of 0.02
        // s adds 0.6 / 35 = 0.0171 rad.
        const float angle = static_cast<float>(GetWorld().GetTime().physicsTime) * SPEED / RADIUS;
        GetTransform().SetPositionAndRotation(PositionAt(angle), RotationAt(angle));
    }
};

class KALDCarCameraTest : public ::testing::Test {
protected:
    KALDCarCameraTest() {
        platform::Log::SetEcho(false);
        // Without this a new camera would begin with the fly-along and not follow the car. The
        // flag is static, so the destructor turns it back on.
        KALDCarCamera::SetInitialView(false);
    }
    ~KALDCarCameraTest() override {
        // The world goes down while the flag, the input and the quiet log are still as the test
        // had them.
        world->Quit();
        KALDCarCamera::SetInitialView(true);
        platform::Input::SetCurrent(nullptr);
        platform::Log::SetEcho(true);
    }

    /// A car-sized box body with the seven mounts and the player facade, and the race camera.
    void MakeCar(bool interpolate = true, bool driven = true) {
        SceneObject& object = world->CreateObject("Car");
        object.GetTransform().SetPositionAndRotation(CircleDriver::PositionAt(0.f), CircleDriver::RotationAt(0.f));
        auto& box = object.AddComponent<platform::BoxCollider>();
        box.SetSize({BODY.width, BODY.height, BODY.length});
        // The box is lifted by half its height, which puts the car's origin at ground level.
        box.SetCenter({0.f, BODY.height * 0.5f, 0.f});
        body = &object.AddComponent<platform::Rigidbody>();
        // Kinematic, so forces and gravity don't move it and the driver is the one source of its
        // motion.
        body->SetIsKinematic(true);
        body->SetInterpolation(interpolate ? platform::BodyInterpolation::Interpolate : platform::BodyInterpolation::None);
        if (driven) object.AddComponent<CircleDriver>();
        mounts = CarCameraMounts::Add(object, BODY);
        // This is the body the camera takes as its target, as the test that resets it shows.
        object.AddComponent<PlayerAPI>().RigidbodyInstance = body;
        car = &object;

        SceneObject& eye = world->CreateObject("RaceCamera");
        camera = &eye.AddComponent<platform::Camera>();
        carCamera = &eye.AddComponent<KALDCarCamera>();
    }

    // Lets one test run many cases from a clean start. The raw pointers below refer to the old
    // world until MakeCar runs again.
    void NewWorld() {
        world->Quit();
        world = std::make_unique<platform::World>([] { return 0.0; });
    }

    KALDCameraPosition& Show(Views view) {
        // Leaves the chosen mount as the sole active one. The mounts are stored in the order of
        // the view enum, so the view serves as the index.
        for (KALDCameraPosition* mount : mounts) mount->Owner().SetActive(false);
        KALDCameraPosition& mount = *mounts[static_cast<std::size_t>(view)];
        // The camera is told of its mount before the mount is activated.
        carCamera->SetCamera(mount);
        mount.Owner().SetActive(true);
        return mount;
    }

    void Run(float seconds, float frame) {
        // Rounded so that a division ending just under a whole number doesn't lose a frame: 3 s at
        // 1/60 s is 180 frames.
        for (int frames = static_cast<int>(std::lround(seconds / frame)); frames > 0; --frames) world->Step(frame);
    }

    platform::Transform& Eye() const { return camera->GetTransform(); }

    // Held by pointer so that NewWorld can replace it in the middle of a test.
    std::unique_ptr<platform::World> world = std::make_unique<platform::World>([] { return 0.0; });
    SceneObject* car = nullptr;
    platform::Rigidbody* body = nullptr;
    std::vector<KALDCameraPosition*> mounts;
    platform::Camera* camera = nullptr;
    KALDCarCamera* carCamera = nullptr;
};

TEST_F(KALDCarCameraTest, MountsComeInactiveInViewOrderAndOnlyTheChaseViewsTrailWithDamping) {
    MakeCar();
    ASSERT_EQ(mounts.size(), 7u);
    for (std::size_t index = 0; index < mounts.size(); ++index) {
        const auto view = static_cast<Views>(index);
        const KALDCameraPosition& mount = *mounts[index];
        SCOPED_TRACE(VOQ::Util::Helpers::EnumHelpers::Name(view));
        EXPECT_EQ(mount.Owner().Name(), VOQ::Util::Helpers::EnumHelpers::Name(view));
        EXPECT_FALSE(mount.Owner().ActiveSelf());
        const bool chase = view == Views::ExteriorNear || view == Views::ExteriorFar;
        // A distance above zero is what marks a trailing view; these tests use the same condition
        // to decide whether clearance and visibility apply.
        EXPECT_EQ(mount.distance > 0.f, chase);
        EXPECT_EQ(mount.heightDamping > 0.f && mount.rotationDamping > 0.f, chase);
    }
    // Mounts must move before the camera reads them, or the camera would follow last frame's pose.
    EXPECT_LT(KALDCameraPosition::EXECUTION_ORDER, KALDCarCamera::EXECUTION_ORDER);
}

// Every view, at 60 and at 20 frames a second, against a car on 0.02 s physics steps: the
// camera moves smoothly from frame to frame, and in the chase views its near plane never
// enters the car's body.
TEST_F(KALDCarCameraTest, EveryViewMovesSmoothlyAndTheChaseViewsStayClearOfTheCar) {
    // 30 m/s × 0.02 s = 0.6 m.
    constexpr float STEP_TRAVEL = SPEED * platform::Time::PHYSICS_STEP;  // m the car moves in one physics step
    constexpr float STEP_TURN = STEP_TRAVEL / RADIUS;                    // rad it turns in one
    for (const float frame : {1.f / 60.f, 1.f / 20.f}) {
        for (int index = 0; index <= static_cast<int>(Views::Hood); ++index) {
            const auto view = static_cast<Views>(index);
            SCOPED_TRACE(VOQ::Util::Helpers::EnumHelpers::Name(view) + " at " + std::to_string(std::lround(1.f / frame)) + " fps");
            // A fresh world for each case, so no view starts with the damping state of the one
            // before.
            NewWorld();
            MakeCar();
            const KALDCameraPosition& mount = Show(view);
            // The chase views need time to swing in behind the car, and that approach must not
            // count as unsteady motion.
            Run(3.f, frame);  // settle behind the car

            const platform::BoxCollider& box = *car->GetComponent<platform::BoxCollider>();
            std::vector<Vec3> positions, forwards;
            // Starts at the largest float, so views that skip the check keep it and the first
            // measured corner replaces it.
            float worstClearance = math::MAX_FLOAT;
            for (int frames = 0; frames < static_cast<int>(std::lround(3.f / frame)); ++frames) {
                world->Step(frame);
                positions.push_back(Eye().Position());
                forwards.push_back(Eye().Forward());
                // The other views ride on the car itself, so distance from its body means nothing
                // for them.
                if (mount.distance <= 0.f) continue;
                // The pose the car is drawn at, between two physics steps. Measuring against the
                // stepped pose would compare the camera with a car that isn't on screen.
                const platform::BodyPose drawn = body->InterpolatedPose(world->GetTime().physicsAlpha);
                const float near = camera->NearClip();
                // The four corners of the near plane in viewport coordinates. The camera's own
                // position may be clear of the car while a corner already cuts into it.
                for (const Vec3 corner : {Vec3(0.f, 0.f, near), Vec3(1.f, 0.f, near), Vec3(0.f, 1.f, near), Vec3(1.f, 1.f, near)}) {
                    // Turned into the car's own axes, where its box is aligned and the test below
                    // is a plain comparison for each axis.
                    const Vec3 local = math::Rotate(math::Inverse(drawn.rotation), camera->ViewportToWorldPoint(corner) - drawn.position);
                    // Distance beyond the box on each axis, negative within it. A corner is inside
                    // when all three are negative, so the largest decides: (-0.5, -0.3, 0.2) is
                    // outside by 0.2 along z.
                    const Vec3 outside = glm::abs(local - box.Center()) - box.Size() * 0.5f;
                    worstClearance = std::min(worstClearance, std::max({outside.x, outside.y, outside.z}));
                }
            }
            float worstMove = 0.f, worstTurn = 0.f;
            // The second difference is zero for steady motion and grows with jerks. The car's own
            // curve adds about 0.064 m at 20 frames a second, well below the limit of 0.6 / 4 =
            // 0.15 m. A camera that followed whole physics steps would reach about 0.6 m, as some
            // frames cover one step more than others.
            for (std::size_t i = 1; i + 1 < positions.size(); ++i) {
                worstMove = std::max(worstMove, math::Magnitude(positions[i + 1] - 2.f * positions[i] + positions[i - 1]));
                worstTurn = std::max(worstTurn, math::Magnitude(forwards[i + 1] - 2.f * forwards[i] + forwards[i - 1]));
            }
            // Following the stepped pose would jerk by a whole step's travel and turn.
            EXPECT_LT(worstMove, STEP_TRAVEL / 4.f);
            EXPECT_LT(worstTurn, STEP_TURN / 4.f);
            if (mount.distance > 0.f) {
                EXPECT_GT(worstClearance, 0.f);
            }
        }
    }
}

TEST_F(KALDCarCameraTest, AMountWithoutDistanceCarriesTheCameraExactlyWhateverItsDamping) {
    MakeCar(false);
    KALDCameraPosition& hood = Show(Views::Hood);
    // Changed after the mount was shown, so it is handed to the camera again on the next line.
    hood.heightDamping = hood.rotationDamping = 0.f;
    carCamera->SetCamera(hood);
    Run(0.5f, 1.f / 60.f);
    const platform::Transform& target = hood.GetTransform();
    // Position and rotation are compared with the mount itself, so this holds wherever on the
    // circle the car has got to.
    EXPECT_LT(math::Distance(Eye().Position(), target.Position()), 1e-4f);
    EXPECT_LT(math::Angle(Eye().Rotation(), target.Rotation()), 0.01f);
    EXPECT_EQ(camera->FieldOfView(), static_cast<float>(hood.fieldOfView));
}

TEST_F(KALDCarCameraTest, AChaseMountSitsAboveTheCarRootAtItsOwnHeightWhateverThePitch) {
    MakeCar(false, false);
    const KALDCameraPosition& near = Show(Views::ExteriorNear);
    // Read before the car is tilted, since the mount's local position may change to make up for
    // the tilt.
    const float height = near.GetTransform().LocalPosition().y;
    // Pitch, yaw and roll at once: a mount fixed rigidly to the car would swing away from the
    // point straight above the root.
    car->GetTransform().SetRotation(math::Euler(-20.f, 40.f, 15.f));
    world->Step(1.f / 60.f);
    const Vec3 root = car->GetTransform().Position();
    // The offset is along the world's up axis and not the car's.
    EXPECT_LT(math::Distance(near.GetTransform().Position(), root + Vec3(0.f, height, 0.f)), 1e-4f);
}

TEST_F(KALDCarCameraTest, ADampingStepOfOneOrMoreSnapsYawAndHeightInOneFrame) {
    MakeCar(false, false);
    KALDCameraPosition& near = Show(Views::ExteriorNear);
    near.heightDamping = near.rotationDamping = 60.f;  // × 1/60 s = 1
    carCamera->SetCamera(near);
    // Far too high and turned well away, so one frame is enough just when the damping step covers
    // the whole gap.
    Eye().SetPositionAndRotation({0.f, 40.f, 0.f}, math::Euler(0.f, 170.f, 0.f));
    world->Step(1.f / 60.f);
    const platform::Transform& target = near.GetTransform();
    EXPECT_NEAR(Eye().Position().y, target.Position().y + near.height, 1e-3f);
    // DeltaAngle takes the short way round, so 359 and 1 degrees differ by 2 and not by 358.
    EXPECT_NEAR(math::DeltaAngle(Eye().EulerAngles().y, target.EulerAngles().y), 0.f, 0.5f);
    // Multiplying by (1, 0, 1) drops the height, so the mount's distance is checked in the ground
    // plane alone.
    EXPECT_NEAR(math::Distance(Eye().Position() * Vec3(1, 0, 1), target.Position() * Vec3(1, 0, 1)), near.distance, 1e-3f);
}

TEST_F(KALDCarCameraTest, ANewMountChangesTheFieldOfViewAtOnceAndTheViewSwingsRoundDamped) {
    MakeCar(false, false);
    Show(Views::ExteriorNear);
    // The view has to be at rest first, or leftover swing would be added to the turn measured
    // below.
    Run(3.f, 1.f / 60.f);
    const float before = Eye().EulerAngles().y;
    // Multiplied from the left, so the quarter turn is about the world's up axis.
    car->GetTransform().SetRotation(math::Euler(0.f, 90.f, 0.f) * car->GetTransform().Rotation());
    const KALDCameraPosition& far = Show(Views::ExteriorFar);
    world->Step(1.f / 60.f);
    EXPECT_EQ(camera->FieldOfView(), static_cast<float>(far.fieldOfView));
    const float turned = math::DeltaAngle(before, Eye().EulerAngles().y);
    // After one frame the camera must have started on the 90 degree turn but covered less than 10
    // of it, which rules out both a frozen view and a snap.
    EXPECT_GT(std::abs(turned), 0.1f);
    EXPECT_LT(std::abs(turned), 10.f);
}

TEST_F(KALDCarCameraTest, TheChosenMountMakesThePlayersCarTheFollowedOne) {
    MakeCar(false, false);
    auto& driver = car->AddComponent<KALDCarControllerAI>();
    // Set before a mount is shown, because choosing the mount is what passes this driver on as the
    // followed car.
    PlayerAPI::Instance()->CarControllerAiInstance = driver;
    Show(Views::Roof);
    EXPECT_EQ(KALDStatistics::GetCurrentCar(), &driver);
    EXPECT_EQ(carCamera->TargetBody(), body);
}

// The damping follows the player car's squared speed when asked to, and is whole otherwise.
TEST_F(KALDCarCameraTest, SpeedScalingSlowsTheFollowOfASlowCar) {
    struct Case {
        bool scaling;
        float speed;  // m/s
        float multiplier;
    };
    // The scaled cases fit 0.1 + 0.02 × speed², capped at 1: 3 m/s gives 0.1 + 0.18 = 0.28, and 10
    // m/s would give 2.1 and is held at 1.
    for (const Case c : {Case{false, 0.f, 1.f}, Case{true, 0.f, 0.1f}, Case{true, 3.f, 0.28f}, Case{true, 10.f, 1.f}}) {
        SCOPED_TRACE(std::to_string(c.speed) + (c.scaling ? " m/s, scaled" : " m/s"));
        NewWorld();
        MakeCar(false, false);
        // The body has to be dynamic to carry a velocity of its own, and without gravity the speed
        // stays as set.
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        PlayerAPI::Instance()->CarControllerAiInstance = car->AddComponent<KALDCarControllerAI>();
        carCamera->activateDampingSpeed = c.scaling;
        body->SetVelocity({0.f, 0.f, c.speed});
        world->Step(0.01f);
        EXPECT_NEAR(carCamera->currentDampingSpeedMultiplier, c.multiplier, 1e-4f);
    }
}

TEST_F(KALDCarCameraTest, APausedGameFreezesTheCameraUnlessItIgnoresTheTimeScale) {
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignoring the time scale" : "on the game clock");
        NewWorld();
        MakeCar(false, false);
        Show(Views::ExteriorNear);
        carCamera->ignoreTimeScale = ignore;
        Run(1.f, 1.f / 60.f);
        // Stops the game clock after the view has settled. The frames stepped below still pass
        // real time.
        world->SetTimeScale(0.f);
        // Moves the car 35 m, from its place on the circle to the origin, so there is something to
        // follow.
        car->GetTransform().SetPosition({0.f, 0.f, 0.f});
        const Vec3 before = Eye().Position();
        Run(0.5f, 1.f / 60.f);
        // One comparison serves both cases: the camera has moved by more than a metre exactly when
        // it ignores the time scale.
        EXPECT_EQ(math::Distance(Eye().Position(), before) > 1.f, ignore);
    }
}

TEST_F(KALDCarCameraTest, WithoutATargetBodyTheCameraStaysPut) {
    MakeCar(false);
    Show(Views::ExteriorNear);
    // The handle is emptied and the mount shown again, so the camera looks for its target anew and
    // finds none.
    PlayerAPI::Instance()->RigidbodyInstance.Reset();
    Show(Views::ExteriorNear);
    Eye().SetPosition({1.f, 2.f, 3.f});
    Run(0.5f, 1.f / 60.f);
    // Compared exactly, since a camera without a target must not write its position at all.
    EXPECT_EQ(Eye().Position(), Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(carCamera->TargetBody(), nullptr);
}

// The car drawn from each view after a few seconds on the circle. With
// VOSTREL_CAMERA_PICTURES set to a folder, the pictures are saved there to be looked at.
TEST_F(KALDCarCameraTest, EveryViewShowsTheRoadAndTheChaseViewsShowTheWholeCar) {
    REQUIRE_GL();
    // The red that the pixel count below looks for; no other part of the scene uses it.
    const platform::Color paint = platform::Color::FromHex(0xe2231a);
    for (int index = 0; index <= static_cast<int>(Views::Hood); ++index) {
        const auto view = static_cast<Views>(index);
        const std::string name = VOQ::Util::Helpers::EnumHelpers::Name(view);
        SCOPED_TRACE(name);
        NewWorld();
        MakeCar(false);
        // Each part is a cube scaled to its size and placed relative to its parent, so the car's
        // parts move with the car.
        auto add = [&](SceneObject& parent, const char* part, Vec3 centre, Vec3 size, const platform::Color& color) {
            SceneObject& object = world->CreateObject(part, parent);
            object.GetTransform().SetLocalPosition(centre);
            object.GetTransform().SetLocalScale(size);
            auto& renderer = object.AddComponent<platform::MeshRenderer>();
            renderer.SetMesh(platform::Mesh::Cube());
            renderer.SetSharedMaterial(platform::testing::Colored(paint == color ? paint : color));
        };
        add(*car, "Body", {0.f, BODY.height * 0.4f, 0.f}, {BODY.width * 0.8f, BODY.height * 0.5f, BODY.length}, paint);
        add(*car, "Cabin", {0.f, BODY.height * 0.82f, -0.3f}, {0.9f, BODY.height * 0.36f, 1.2f}, platform::Color::FromHex(0xffd64f));
        for (const float x : {-1.f, 1.f})
            for (const float z : {-1.f, 1.f})
                add(*car, "Wheel", {x * (BODY.width * 0.5f - 0.15f), BODY.wheelRadius, z * BODY.length * 0.32f},
                    {0.3f, BODY.wheelRadius * 2.f, BODY.wheelRadius * 2.f}, platform::Color::FromHex(0x202020));
        SceneObject& ground = world->CreateObject("Ground");
        auto& clay = ground.AddComponent<platform::MeshRenderer>();
        clay.SetMesh(platform::Mesh::Plane({400.f, 400.f}, 40));
        clay.SetSharedMaterial(platform::testing::Colored(platform::Color::FromHex(0xa0603a)));
        // One post every 10 degrees, 9 m outside the driven circle, which gives the pictures
        // something upright beyond the road.
        for (int post = 0; post < 36; ++post) {
            const float angle = static_cast<float>(post) * 10.f * math::DEG_TO_RAD;
            add(ground, "Post", {(RADIUS + 9.f) * std::cos(angle), 0.6f, (RADIUS + 9.f) * std::sin(angle)}, {0.4f, 1.2f, 0.4f},
                platform::Color::FromHex(0xf4f4f0));
        }
        SceneObject& sun = world->CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({35.f, 140.f, 0.f});
        sun.AddComponent<platform::Light>().SetType(platform::LightType::Directional);
        // Drawn into a texture of fixed size, so the pixel counts below don't depend on a window.
        auto target = std::make_shared<platform::RenderTexture>(platform::IVec2(480, 270));
        camera->SetTargetTexture(target);
        camera->SetClearMode(platform::ClearMode::Color);
        camera->SetClearColor(platform::Color::FromHex(0x8fb4d8));

        const KALDCameraPosition& mount = Show(view);
        // Two seconds are 60 m of road, or about 98 degrees of the circle, enough for the chase
        // views to trail as they do in a turn.
        Run(2.f, 1.f / 60.f);
        world->GetService<platform::Renderer>().Render(target->Size());
        platform::testing::Picture picture{{}, target->Size()};
        target->ReadPixels(picture.rgba);
        // Saving is optional: without the variable the test just checks the pixels.
        if (const char* folder = std::getenv("VOSTREL_CAMERA_PICTURES")) {
            std::string error;
            EXPECT_TRUE(platform::WritePng(std::string(folder) + "/" + name + ".png", picture.rgba, picture.size, error)) << error;
        }
        int clayRows = 0, paintBelowCentre = 0;
        for (int y = 0; y < picture.size.y; ++y) {
            bool clayHere = false;
            for (int x = 0; x < picture.size.x; ++x) {
                const platform::testing::Rgba pixel = picture.At(x, y);
                // Clay has more red than blue and more green than blue. The sky fails on blue, and
                // the limit of 235 leaves out the fully lit yellow cabin.
                clayHere |= pixel.r > pixel.b + 20 && pixel.g > pixel.b && pixel.r < 235;
                // Counted over the whole picture. The wide thresholds let the paint match in shade
                // as well as in sunlight.
                paintBelowCentre += pixel.r > 120 && pixel.g < 70 && pixel.b < 70 ? 1 : 0;
            }
            // Rows are counted, not pixels, so one row counts once however much clay it shows.
            clayRows += clayHere ? 1 : 0;
        }
        // A fifth of 270 rows is 54.
        EXPECT_GT(clayRows, picture.size.y / 5) << "the road is in view";
        if (mount.distance > 0.f) {
            // 600 of the 129,600 pixels, just under half a percent.
            EXPECT_GT(paintBelowCentre, 600) << "the car is in view";
        }
    }
}

// The opening fly-along over a straight racing line.
class KALDCarCameraFlyAlongTest : public KALDCarCameraTest {
protected:
    // Points lie 2.5 m apart along z with x at 0, so 400 of them reach 997.5 m and the flight
    // can't run out of line within the test.
    void MakeLine(int count) {
        SceneObject& root = world->CreateObject("Race");
        SceneObject& holder = world->CreateObject("WaypointManager", root);
        auto& manager = holder.AddComponent<KALDWPManager>();
        for (int i = 0; i < count; ++i) {
            SceneObject& point = world->CreateObject("W" + std::to_string(i), holder);
            point.GetTransform().SetPosition({0.f, 0.f, 2.5f * static_cast<float>(i)});
            manager.waypointsSerialized.emplace_back(point);
        }
    }

    /// A free body as the camera's target, as the scene supplies before the first frame.
    void MakeTarget() {
        SceneObject& target = world->CreateObject("PreviewTarget");
        auto& targetBody = target.AddComponent<platform::Rigidbody>();
        // With no ground in this world the body would otherwise fall away from the line.
        targetBody.SetUseGravity(false);
        SceneObject& eye = world->CreateObject("RaceCamera");
        camera = &eye.AddComponent<platform::Camera>();
        carCamera = &eye.AddComponent<KALDCarCamera>();
        // Given before the first frame, as there is no car and no mount here to supply a target.
        carCamera->CameraTarget = target;
    }

    platform::Input input;
    platform::testing::LogCapture log;
};

TEST_F(KALDCarCameraFlyAlongTest, FliesAlongTheLineUntilAKeyIsHeldThenRestartsTheRaceClock) {
    platform::Input::SetCurrent(&input);
    MakeLine(400);
    // The fixture's constructor turned the fly-along off, so it is switched on again before the
    // camera exists.
    KALDCarCamera::SetInitialView(true);
    MakeTarget();
    Run(1.f, 1.f / 60.f);
    ASSERT_TRUE(KALDCarCamera::GetInitialView());
    const Vec3 flown = carCamera->GetTarget()->GetTransform().Position();
    EXPECT_GT(flown.z, 20.f);  // along the line
    // The line runs straight along z, so sideways drift means the body isn't following it.
    EXPECT_LT(std::abs(flown.x), 1.f);
    EXPECT_EQ(carCamera->TargetBody(), carCamera->GetTarget()->GetComponent<platform::Rigidbody>());

    // Moves the input on first, so the key press belongs to the frame stepped below.
    input.BeginFrame();
    input.InjectKey(platform::Key::Space, true);
    // Read before the step, as the earliest moment at which the race clock may be restarted.
    const double pressedAt = world->GetTime().time;
    // A frame as long as a whole physics step.
    world->Step(platform::Time::PHYSICS_STEP);
    EXPECT_FALSE(KALDCarCamera::GetInitialView());
    EXPECT_GE(KALDStatistics::startTime1, static_cast<float>(pressedAt));
    EXPECT_TRUE(log.Mentions("Start time!!"));
}

// No waypoints are made here, so a single frame has to be enough to drop the flag; otherwise the
// camera would wait for a flight that can't begin.
TEST_F(KALDCarCameraFlyAlongTest, ATrackWithoutARacingLineEndsTheFlyAlongAtOnce) {
    KALDCarCamera::SetInitialView(true);
    MakeTarget();
    world->Step(1.f / 60.f);
    EXPECT_FALSE(KALDCarCamera::GetInitialView());
}

}  // namespace

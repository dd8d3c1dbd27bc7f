/*
 * Builds track scenes through TrackBuilder and checks how they look, first by inspecting the scene
 * objects and then by rendering them and comparing colours. TrackScene sets the time of day, loads
 * and steps a world, and keeps the Built result whose pointers the tests follow into that world.
 * The first test loops over ALL_TRACKS at night, while the picture suite runs once per track and
 * builds a new scene for each time of day. Nothing in a Built may be used after its TrackScene has
 * gone, because the destructor quits the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackScenery.h"
#include "core/ApplicationManager.h"
#include "core/util/EnumHelpers.h"
#include "platform/base/Log.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Screenshot.h"
#include "race/KALDWPManager.h"
#include "race/MoveOnPath.h"
#include "race/TrackManager.h"
#include "race/TrackPostProcessor.h"
#include "vehicle/KALDCarCamera.h"

namespace {

namespace math = platform::math;
using Tracks = GameConstants::Tracks;
using DayNight = GameConstants::DayNight;
using platform::SceneObject;
using platform::Vec3;

// Feeds both the loop over all tracks and the picture suite, so a track added here is covered by
// both.
constexpr Tracks ALL_TRACKS[] = {Tracks::CushinPushin,   Tracks::VXM,         Tracks::ElbowsUp,
                                 Tracks::Floodplains,    Tracks::TheClip,     Tracks::DownUnderSpeedway,
                                 Tracks::AtomicSpeedway, Tracks::SlideJobCity};

// A track scene as the game builds it, in the race's time of day.
struct TrackScene {
    // The scene callback captures this, so a TrackScene has to stay where it was constructed and
    // is not to be copied or moved. The managers object is marked to outlive loads and given its
    // time of day before LoadScene, so the setting is already in place when the track is built.
    explicit TrackScene(Tracks track, DayNight time = DayNight::Day) : name(VOQ::Util::Helpers::EnumHelpers::Name(track)) {
        platform::Log::SetEcho(false);
        SceneObject& managers = world.CreateObject("Managers");
        managers.KeepAcrossLoads();
        managers.AddComponent<ApplicationManager>().SetCurrentTimeOfDay(time);
        world.RegisterScene(name, 1, [this, track](platform::World& w, platform::Scene& scene) {
            const auto start = std::chrono::steady_clock::now();
            built = TrackBuilder::BuildTrackScene(w, scene, track);
            // Covers the build call alone, without the load around it or the steps after it. It is
            // reported in whole milliseconds, so 0.25 s is recorded as 250.
            buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        world.LoadScene(name);
        world.Step(0.02f);
        world.Step(0.02f);
    }
    // Quit runs while echo is still off, which keeps shutdown messages out of the test output. The
    // members go after this body in reverse order, so built is destroyed before the world it
    // points into.
    ~TrackScene() {
        world.Quit();
        platform::Log::SetEcho(true);
    }

    // The world's clock stands at zero, so no wall time leaks into a scene, and the two steps of
    // 0.02 s are the time it is given.
    platform::World world{[] { return 0.0; }};
    std::string name;
    TrackBuilder::Built built;
    double buildSeconds = 0.0;
};

// Only the track's own surfaces are solid: every collider of the scene belongs to "Track".
TEST(TrackLookTest, TheDressingIsDrawnOnlyAndTheTimeOfDayIsApplied) {
    for (Tracks track : ALL_TRACKS) {
        TrackScene scene(track, DayNight::Night);
        SCOPED_TRACE(scene.name);
        // A failed ASSERT leaves the whole test and not just this pass of the loop, so the tracks
        // after a broken one are not looked at.
        ASSERT_TRUE(scene.built.surface);
        // The solid parent is found through the surface and not by name. Each collider must hang
        // directly beneath it, so one nested a level deeper fails as well.
        const SceneObject* solid = scene.built.surface->Parent();
        for (platform::Collider* collider : scene.world.FindAll<platform::Collider>(true)) {
            // The world also holds objects outside the track's root, such as the managers, and
            // their colliders are not judged here.
            if (collider->Owner().Root() != scene.built.root) continue;
            EXPECT_EQ(collider->Owner().Parent(), solid) << collider->Owner().Name();
        }
        const SceneObject* scenery = scene.built.root->FindChild("Scenery");
        ASSERT_NE(scenery, nullptr);
        // Adds up triangles over all scenery renderers. The count guards against a Scenery object
        // that exists but draws nothing, and it is recorded per track at the end of the loop.
        std::size_t drawn = 0;
        // Comparing the two flags with NE works as an exclusive or: a static renderer without
        // MoveOnPath passes, and so does a moving one with it. A static renderer that has a path
        // fails, as does a loose one without.
        for (auto* renderer : scenery->GetComponentsInChildren<platform::MeshRenderer>(true)) {
            // Everything stands still and merges, but what drifts on a path.
            EXPECT_NE(renderer->IsStatic(), renderer->Owner().GetComponent<MoveOnPath>() != nullptr) << renderer->Owner().Name();
            drawn += renderer->GetMesh()->TriangleCount();
        }
        EXPECT_GT(drawn, 0u);
        EXPECT_TRUE(scenery->FindChild("NightLamps")->ActiveSelf());
        EXPECT_EQ(scene.world.FindFirst<TrackPostProcessor>(true), nullptr);
        // A top-of-sky blue below 0.2 shows that the night setting has reached the renderer's own
        // settings and not just the lamps.
        EXPECT_LT(scene.world.GetService<platform::Renderer>().Settings().skyTop.b, 0.2f);
        ::testing::Test::RecordProperty(scene.name + "_build_ms", std::to_string(static_cast<int>(scene.buildSeconds * 1000.0)));
        ::testing::Test::RecordProperty(scene.name + "_scenery_triangles", std::to_string(drawn));
    }
}

// Tyres mark only the clay of the racing surface: the infield and the land beyond are
// solid too, but no dirt. Under the floodlights each pole glares into the lens.
TEST(TrackLookTest, OnlyTheRacingSurfaceIsDirtAndTheFloodlightsGlare) {
    TrackScene scene(Tracks::VXM, DayNight::Night);
    const auto* emitter = scene.world.FindFirst<platform::TyreParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    const SceneObject* track = scene.built.surface->Parent();
    for (const char* part : {"Surface", "Infield", "Ground"}) {
        const auto* ground = track->FindChild(part)->GetComponent<platform::Collider>();
        ASSERT_NE(ground, nullptr) << part;
        // The part is wrapped in a std::string so that the text is compared and not the pointers.
        // Just "Surface" is expected to be dirt, and the other two must answer false although they
        // carry colliders.
        EXPECT_EQ(emitter->IsDirt(ground), std::string(part) == "Surface") << part;
    }
    const std::vector<platform::ParticleSystem*> halos = scene.world.FindAll<platform::ParticleSystem>();
    // The scene may hold other particle systems, so the halos are picked by their owner's name.
    // There has to be one particle for each pole.
    const auto glare = std::find_if(halos.begin(), halos.end(), [](const auto* system) { return system->Owner().Name() == "LampHalos"; });
    ASSERT_NE(glare, halos.end());
    EXPECT_EQ((*glare)->ParticleCount(), TrackScenery::POLE_COUNT);
}

TEST(TrackLookTest, TheFlagStandShowsGreenUntilTheLeadersLastLaps) {
    TrackScene scene(Tracks::SlideJobCity);
    TrackManager* manager = scene.built.trackManager;
    ASSERT_TRUE(manager->FlagMaterial);
    EXPECT_EQ(manager->FlagMaterial->MainTexture(), manager->GreenFlagTexture);
    const auto* flag = scene.built.root->FindChild("Scenery/StartFlag")->GetComponent<platform::MeshRenderer>();
    // Compares the material's identity, not its look. As the flag shares the manager's
    // FlagMaterial, a texture swapped on that material shows on the flag.
    EXPECT_EQ(flag->SharedMaterial(), manager->FlagMaterial);
}

// Each track at each time of day from the chase view behind pole and from high over the
// first turn. With VOSTREL_SCREEN_PICTURES set to a folder, the pictures are saved there.
class TrackLookPicturesTest : public ::testing::TestWithParam<Tracks> {};

TEST_P(TrackLookPicturesTest, DaySunsetAndNightEachLightTheVenue) {
    REQUIRE_GL();
    constexpr platform::IVec2 SIZE{640, 360};
    // Colour sums per time of day, in loop order: index 0 is day, 1 is sunset and 2 is night. The
    // checks after the loop rely on that order.
    platform::Vec3 whole[3], upper[3];
    int index = 0;
    for (DayNight time : {DayNight::Day, DayNight::SunSet, DayNight::Night}) {
        TrackScene scene(GetParam(), time);
        // The scene's own camera is switched off so that the eye made below is the one that draws.
        scene.built.camera->Owner().SetActive(false);
        // The waypoint list is fetched through a static call, so it has to be read after this
        // pass's scene has been built.
        const auto& line = *KALDWPManager::GetWaypointsList();
        const auto& pole = scene.built.gridPositions->Children().front()->GetTransform();
        const auto target = std::make_shared<platform::RenderTexture>(SIZE);
        SceneObject& eye = scene.world.CreateObject("Eye");
        auto& camera = eye.AddComponent<platform::Camera>();
        camera.SetTargetTexture(target);
        camera.SetFieldOfView(55.f);
        camera.SetNearClip(0.3f);
        camera.SetClearMode(platform::ClearMode::Sky);
        // Both views share one eye and one target, so the pixels are read back before the next
        // call draws over them.
        const auto draw = [&](const Vec3& at, const Vec3& towards, const std::string& view) {
            eye.GetTransform().SetPositionAndRotation(at, math::LookRotation(towards - at));
            auto& renderer = scene.world.GetService<platform::Renderer>();
            renderer.Render(SIZE);
            platform::testing::Picture picture{{}, target->Size()};
            target->ReadPixels(picture.rgba);
            const auto& stats = renderer.Stats();
            ::testing::Test::RecordProperty(scene.name + "_" + std::to_string(index) + view + "_draws", std::to_string(stats.drawCalls));
            ::testing::Test::RecordProperty(scene.name + "_" + std::to_string(index) + view + "_triangles",
                                            std::to_string(stats.triangles));
            if (const char* folder = std::getenv("VOSTREL_SCREEN_PICTURES")) {
                std::string error;
                const std::string file =
                    std::string(folder) + "/track_" + scene.name + "_" + VOQ::Util::Helpers::EnumHelpers::Name(time) + "_" + view + ".png";
                EXPECT_TRUE(platform::WritePng(file, picture.rgba, picture.size, error)) << error;
            }
            return picture;
        };
        // The eye sits 9 behind pole and 2.6 above it and aims at a point 30 ahead at pole's own
        // height. That is a drop of 2.6 over 39, a downward tilt of nearly 4 degrees.
        const Vec3 behind = pole.Position() - pole.Forward() * 9.f + pole.Up() * 2.6f;
        const platform::testing::Picture chase = draw(behind, pole.Position() + pole.Forward() * 30.f, "chase");
        const Vec3 turn = line[line.size() / 4]->GetTransform().Position();
        // The first waypoint and the one half a lap on lie across the loop from each other, so
        // their midpoint serves as the middle of the venue.
        const Vec3 centre = (line.front()->GetTransform().Position() + line[line.size() / 2]->GetTransform().Position()) * 0.5f;
        // The wide picture is not judged. It is drawn for its recorded draw counts and for the
        // saved file.
        draw(centre + (turn - centre) * 1.6f + Vec3(0.f, 45.f, 0.f) + (centre - line.front()->GetTransform().Position()) * 0.4f,
             centre - (turn - centre) * 0.3f, "wide");
        // Summed red, green and blue of rows y0 to y1, top first.
        const auto sum = [&](int y0, int y1) {
            // Samples every fourth pixel both ways, so a full 640 by 360 picture gives 160 times
            // 90 samples. Pixel x 4, y 4 starts at (4 * 640 + 4) * 4 = 10256, as each pixel takes
            // four entries.
            platform::Vec3 total(0.f);
            for (int y = y0; y < y1; y += 4)
                for (int x = 0; x < SIZE.x; x += 4) {
                    const auto i = static_cast<std::size_t>((y * SIZE.x + x) * 4);
                    total += platform::Vec3(chase.rgba[i], chase.rgba[i + 1], chase.rgba[i + 2]);
                }
            return total;
        };
        whole[index] = sum(0, SIZE.y);
        // The top third, rows 0 to 119, stands for the sky in the chase view.
        upper[index] = sum(0, SIZE.y / 3);
        ++index;
    }
    const auto total = [](const Vec3& rgb) { return rgb.r + rgb.g + rgb.b; };
    // Each whole-picture sum has the same number of samples, so sums compare without averaging. A
    // night total of 100 would need a day total above 130.
    EXPECT_GT(total(whole[0]), total(whole[2]) * 1.3f) << "day against night";
    EXPECT_GT(upper[1].r, upper[1].b) << "a warm sunset sky";
    EXPECT_GT(upper[0].b, upper[0].r) << "a blue day sky";
}

// Test names take letters, digits and underscores only and must be unique within the suite, which
// the track names have to satisfy.
INSTANTIATE_TEST_SUITE_P(Tracks, TrackLookPicturesTest, ::testing::ValuesIn(ALL_TRACKS),
                         [](const ::testing::TestParamInfo<Tracks>& info) { return VOQ::Util::Helpers::EnumHelpers::Name(info.param); });

}  // namespace

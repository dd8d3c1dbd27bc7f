/*
 * Clods from a particle system hit a car, and the checks follow each hit into the car's dirt
 * values, its skin material and the splats on the visor. Throw places hits in the car's own space
 * and delivers them as one report, while Splats reads back where they landed on the screen. The x
 * and y dirt values collect hits on the left and right half, and z grows with time on the player's
 * car. Reports closer than half a second are ignored, so tests that throw repeatedly run 0.55 s in
 * between.
 */
#include "presentation/DirtScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "../online/CarFacadeFixture.h"
#include "online/AIAPI.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "presentation/SetRandomTexture.h"

namespace {

using platform::Vec3;

/// Cars in a track-scene stand-in, the visor's splat pool, and clods thrown at chosen points.
class CarDirt : public CarFacadeFixture {
protected:
    // Canvas and splat template have to be in the shell before InitScreenDirtPooler is called,
    // since the pool is built from them.
    CarDirt() {
        platform::SceneObject& canvas = World().CreateObject("ScreenDirtCanvas");
        canvas.AddComponent<platform::Canvas>();
        World().RegisterTemplate("Test/Splat", platform::Template{"Splat", [](platform::SceneObject& root) {
                                                                      auto& splat = root.AddComponent<SetRandomTexture>();
                                                                      // The splat needs its RectRef set here, because the
                                                                      // template's root is made in code and nothing else
                                                                      // links the two components.
                                                                      splat.RectRef = &root.AddComponent<platform::RectTransform>();
                                                                  }});
        shell->DirtOnScreenCanvas = &canvas;
        shell->ScreenDirtTemplate = World().FindTemplate("Test/Splat");
        shell->InitScreenDirtPooler();
        Run(10.2f, FRAME);

        platform::SceneObject& thrower = World().CreateObject("TyreClods");
        clods = &thrower.AddComponent<platform::ParticleSystem>();
        platform::ParticleSettings settings;
        settings.playOnStart = false;
        settings.collides = true;
        settings.lifetimeLoss = 1.f;  // a clod breaks up on what it hits
        clods->SetSettings(settings);
        clods->Stop();  // it throws only what a test throws
    }

    /// The player's car with a body box of 2 m across, 1 m high and 4 m long at the origin.
    DirtScript& Player() {
        SpawnPlayer();
        return Dirt();
    }
    DirtScript& Rival() {
        // The AIAPI component is what makes this car a rival. It is added before Dirt() runs its
        // frame, so the dirt script meets it there.
        SpawnCar();
        car->AddComponent<AIAPI>();
        return Dirt();
    }
    DirtScript& Dirt() {
        // The box size fixes the scale for hit positions: x from -1 to 1 spans the screen's width
        // and y from 0.5 down to -0.5 its height.
        car->GetComponent<platform::BoxCollider>()->SetSize({2.f, 1.f, 4.f});
        // This frame also gives the player's car its first step of dirt over time, so z is already
        // one DIRT_PER_HIT when a test begins.
        Run(FRAME, FRAME);
        return *car->GetComponent<DirtScript>();
    }

    /// One report of clods hitting the car at these points of its own space.
    void Throw(const std::vector<Vec3>& points) {
        platform::SceneObject* target = car;
        // Each clod is reported as hitting the car at the very point it started from, so the hit
        // position is exactly the one asked for. The target is copied into a local because the
        // lambda outlives this call.
        clods->collisionQuery = [target](Vec3 from, Vec3, Vec3& point, Vec3& normal, platform::Object*& hit) {
            point = from;
            normal = {0.f, 0.f, -1.f};
            hit = target;
            return true;
        };
        for (const Vec3& point : points) clods->EmitAt(car->GetTransform().TransformPoint(point), {0.f, 0.f, 1.f});
        // A single short step resolves the emitted clods together, which makes them one report
        // rather than several that the cool-down would cut off.
        clods->Simulate(0.001f);
    }
    std::vector<platform::Vec2> Splats() {
        std::vector<platform::Vec2> at;
        // The lower anchor is the splat's place as a fraction of the canvas, with 0 and 1 at its
        // edges.
        for (const auto& splat : shell->ScreenDirtShown()) at.push_back(splat->AnchorMin());
        return at;
    }

    platform::ParticleSystem* clods = nullptr;
};

TEST_F(CarDirt, EveryHitOfAReportDirtiesItsSideAndTheVisorThenNothingForHalfASecond) {
    DirtScript& dirt = Player();
    CarVisuals& visuals = *car->GetComponent<CarVisuals>();
    auto& body = World().CreateObject("Body", *car).AddComponent<platform::MeshRenderer>();
    body.SetSharedMaterial(platform::Material::Create("Standard"));
    visuals.MeshRenderers = {&body};
    // A 2 by 2 texture at four bytes a pixel needs these 16 bytes. A skin has to be set for
    // SkinMaterial() to have dirt values to show.
    visuals.SetSkin(platform::Texture::Deferred({2, 2}, [] { return std::vector<unsigned char>(16, 255); }));

    // Two on the left half near the top, one on the right low down.
    Throw({{-0.5f, 0.5f, -2.f}, {-0.9f, 0.25f, -2.f}, {0.5f, -0.25f, -2.f}});
    // The hits at x -0.5 and -0.9 count for the left, the one at 0.5 for the right.
    EXPECT_FLOAT_EQ(dirt.DirtValues().x, 2 * DirtScript::DIRT_PER_HIT);
    EXPECT_FLOAT_EQ(dirt.DirtValues().y, DirtScript::DIRT_PER_HIT);
    EXPECT_FLOAT_EQ(visuals.SkinMaterial()->GetFloat(CarVisuals::RED_VALUE), dirt.DirtValues().x) << "the skin shows it";
    EXPECT_FLOAT_EQ(visuals.SkinMaterial()->GetFloat(CarVisuals::GREEN_VALUE), dirt.DirtValues().y);
    // Across from the body's left to its right, down from its top to its bottom.
    const std::vector<platform::Vec2> expected = {{0.05f, 0.25f}, {0.25f, 0.f}, {0.75f, 0.75f}};
    std::vector<platform::Vec2> splats = Splats();
    // The expected places are listed by rising x, so the order in which the pool hands out splats
    // doesn't matter. For example, x -0.5 on a body from -1 to 1 gives 0.25, and y 0.5 at its top
    // gives 0.
    std::ranges::sort(splats, [](platform::Vec2 a, platform::Vec2 b) { return a.x < b.x; });
    ASSERT_EQ(splats.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(splats[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(splats[i].y, expected[i].y, 1e-5f);
    }

    Run(0.25f, FRAME);
    Throw({{-0.5f, 0.f, -2.f}});
    EXPECT_FLOAT_EQ(dirt.DirtValues().x, 2 * DirtScript::DIRT_PER_HIT) << "within the cool-down";
    EXPECT_EQ(Splats().size(), expected.size());
    // Together with the 0.25 s above this makes 0.55 s since the report that counted. The ignored
    // one did not restart the wait.
    Run(0.3f, FRAME);
    Throw({{-0.5f, 0.f, -2.f}});
    EXPECT_FLOAT_EQ(dirt.DirtValues().x, 3 * DirtScript::DIRT_PER_HIT);
    EXPECT_EQ(Splats().size(), expected.size() + 1);

    dirt.CleanScreen();
    EXPECT_TRUE(shell->IsCleaningScreenDirt()) << "the visor button's wipe";
}

TEST_F(CarDirt, TheSidesAreTheCarsOwnWhicheverWayItFaces) {
    DirtScript& dirt = Player();
    car->GetTransform().SetRotation(platform::math::Euler(0.f, 90.f, 0.f));
    Throw({{-0.5f, 0.f, -2.f}});
    EXPECT_FLOAT_EQ(dirt.DirtValues().x, DirtScript::DIRT_PER_HIT);
    Run(0.55f, FRAME);
    car->GetTransform().SetRotation(platform::math::Euler(0.f, 180.f, 0.f));
    // Turned by 180 degrees, the car's right side lies at negative world x. The hit still counts
    // for y, which shows that the side is taken in the car's space.
    Throw({{0.5f, 0.f, -2.f}});
    EXPECT_FLOAT_EQ(dirt.DirtValues().y, DirtScript::DIRT_PER_HIT);
    ASSERT_EQ(Splats().size(), 2u);
    EXPECT_NEAR(Splats()[0].x, 0.25f, 1e-5f);
    EXPECT_NEAR(Splats()[1].x, 0.75f, 1e-5f);
}

TEST_F(CarDirt, HitsOnTheBodysSideEdgesLandALittleInsideTheScreen) {
    Player();
    struct Edge {
        float x;  ///< world, on or beyond the body's side
        float low, high;
    };
    // x -1 lies on the left side and 5 is four metres past the right one, so the second also
    // checks that a point off the body is brought back to the screen. The two ranges mirror each
    // other.
    const Edge edges[] = {{-1.f, 0.f, 0.9f}, {5.f, 0.1f, 1.f}};
    std::set<float> spread;
    for (const Edge& edge : edges) {
        // Splats from the first edge are still shown during the second, so the new ones are those
        // from this index on.
        const std::size_t before = Splats().size();
        Throw(std::vector<Vec3>(30, Vec3{edge.x, 0.f, -2.f}));
        const std::vector<platform::Vec2> splats = Splats();
        ASSERT_EQ(splats.size(), before + 30);
        for (std::size_t i = before; i < splats.size(); ++i) {
            EXPECT_GE(splats[i].x, edge.low - 1e-6f) << edge.x;
            EXPECT_LE(splats[i].x, edge.high + 1e-6f) << edge.x;
            spread.insert(splats[i].x);
        }
        Run(0.55f, FRAME);
    }
    // A fixed inset would give just two distinct values, one for each edge.
    EXPECT_GT(spread.size(), 8u) << "pulled in by different amounts";
}

TEST_F(CarDirt, RivalsCollectCarDirtOnlyAndNoChannelPassesOne) {
    DirtScript& dirt = Rival();
    EXPECT_FALSE(dirt.IsScreenDirtOn());
    // Sixty hits on the left are meant to overshoot the limit, and x has to stop at 1.
    for (int report = 0; report < 6; ++report) {
        Throw(std::vector<Vec3>(10, Vec3{-0.5f, 0.f, -2.f}));
        Run(0.55f, FRAME);
    }
    EXPECT_FLOAT_EQ(dirt.DirtValues().x, 1.f);
    EXPECT_FLOAT_EQ(dirt.DirtValues().y, 0.f);
    EXPECT_TRUE(Splats().empty());
    // Four seconds is longer than the three-second step of the player's dirt over time, so a rival
    // on that routine would show it here.
    Run(4.f, FRAME);
    EXPECT_FLOAT_EQ(dirt.DirtValues().z, 0.f) << "no dirt over time on a rival";
}

TEST_F(CarDirt, WithScreenDirtOffThePlayersCarStillGetsDirtyFromHits) {
    // The preference is changed before the car is spawned, so the dirt script starts with it.
    preferences->Prefs.Settings.IsScreenDirtOn = false;
    DirtScript& dirt = Player();
    Throw({{0.5f, 0.f, -2.f}});
    EXPECT_FLOAT_EQ(dirt.DirtValues().y, DirtScript::DIRT_PER_HIT);
    EXPECT_TRUE(Splats().empty());
    // Seven seconds would hold at least two steps. With the setting off z stays at 0, so dirt over
    // time depends on it while dirt from hits does not.
    Run(7.f, FRAME);
    EXPECT_FLOAT_EQ(dirt.DirtValues().z, 0.f);
}

TEST_F(CarDirt, ThePlayersCarDirtiesAllOverEveryThreeSecondsUntilFull) {
    DirtScript& dirt = Player();
    EXPECT_FLOAT_EQ(dirt.DirtValues().z, DirtScript::DIRT_PER_HIT) << "the first step comes with the first frame";
    Run(2.9f, FRAME);
    EXPECT_FLOAT_EQ(dirt.DirtValues().z, DirtScript::DIRT_PER_HIT);
    // This brings the time to 3.1 s after the first step, just past the second one.
    Run(0.2f, FRAME);
    EXPECT_FLOAT_EQ(dirt.DirtValues().z, 2 * DirtScript::DIRT_PER_HIT);
    // Two minutes hold about 40 steps, and z has to stop at 1 while x, which takes hits, is
    // untouched.
    Run(120.f, 0.05f);
    EXPECT_FLOAT_EQ(dirt.DirtValues().z, 1.f);
    EXPECT_FLOAT_EQ(dirt.DirtValues().x, 0.f);
    World().Destroy(*car);
    Run(6.f, FRAME);  // the routine ends with its car
}

TEST_F(CarDirt, ACarWithoutItsDirtVolumeIsATemplateError) {
    World().RegisterTemplate("Cars/NoVolume",
                             platform::Template{"NoVolume", [](platform::SceneObject& root) { root.AddComponent<DirtScript>(); }});
    // Instantiating is enough to raise the error, which is looked for in the log. Nothing is
    // thrown.
    World().Instantiate(*World().FindTemplate("Cars/NoVolume"), {}, platform::math::Identity());
    EXPECT_TRUE(AnyLineHas("Reference of type")) << "names what is missing";
}

}  // namespace

/*
 * Runs the parts that change a track's surroundings in a stepped world: the flag shown by
 * TrackManager, the time-of-day dressing applied by TrackPostProcessor, and objects moved by
 * MoveOnPath. The fixture keeps an ApplicationManager alive across scene loads, because lap count
 * and time of day are set on it before a scene starts. Materials and textures are shared pointers
 * held by the tests, so they can still be inspected after the component that changed them is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../core/QuietLogTest.h"
#include "core/ApplicationManager.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/car_kit/TyreMarks.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "race/KALDLevelLoadVariables.h"
#include "race/MoveOnPath.h"
#include "race/TrackManager.h"
#include "race/TrackPostProcessor.h"

namespace {

namespace math = platform::math;
using platform::Color;
using platform::SceneObject;
using platform::Vec3;
using DayNight = GameConstants::DayNight;

// A single opaque pixel. The tests compare the pointers, so each call yields a distinct texture
// even for the same red value.
std::shared_ptr<platform::Texture> Swatch(unsigned char red) {
    return std::make_shared<platform::Texture>(platform::IVec2{1, 1}, std::vector<unsigned char>{red, 0, 0, 255});
}

void StepFor(platform::World& world, double seconds) {
    // The small tolerance in the loop keeps rounding in the summed time from adding a step: 6
    // seconds are 120 steps of 0.05. A duration that is no multiple of 0.05 runs over by less than
    // one step.
    const double end = world.GetTime().time + seconds;
    while (world.GetTime().time < end - 1e-6) world.Step(0.05f);
}

class TrackEnvironmentTest : public QuietLogTest {
protected:
    TrackEnvironmentTest() {
        SceneObject& managers = world.CreateObject("Managers");
        managers.KeepAcrossLoads();
        application = &managers.AddComponent<ApplicationManager>();
    }
    ~TrackEnvironmentTest() override { world.Quit(); }

    // A track scene holding only the manager and its flag, wired before it is created.
    TrackManager& LoadFlagScene() {
        // The textures are assigned inside the builder, before the manager starts, so it can show
        // the green flag from the first step on.
        world.RegisterScene("Flags", 1, [this](platform::World& w, platform::Scene& scene) {
            manager = &w.CreateObject("TrackManager", &scene).AddComponent<TrackManager>();
            manager->FlagMaterial = flag;
            manager->GreenFlagTexture = green;
            manager->WhiteFlagTexture = white;
            manager->ChequredFlagTexture = chequered;
        });
        world.LoadScene("Flags");
        world.Step(0.05f);
        return *manager;
    }

    platform::World world{[] { return 0.0; }};
    ApplicationManager* application = nullptr;
    TrackManager* manager = nullptr;
    std::shared_ptr<platform::Material> flag = platform::Material::Create();
    std::shared_ptr<platform::Texture> green = Swatch(1), white = Swatch(2), chequered = Swatch(3);
};

// With 5 laps, lap value 3 asks for white and 4 for chequered, and only from the car in first
// place. The material changes 5 seconds after the call.
TEST_F(TrackEnvironmentTest, TheLeadersLastTwoLapsShowWhiteThenChequeredFiveSecondsLater) {
    application->KALDLoader->laps = 5;
    TrackManager& track = LoadFlagScene();
    EXPECT_EQ(flag->MainTexture(), green);

    track.UpdateFlagStatus(2, 3);  // second place changes nothing
    track.UpdateFlagStatus(1, 2);  // nor does the leader before its last two laps
    // Longer than the 5-second delay, so a change wrongly started by either call above would have
    // shown by now.
    StepFor(world, 6.0);
    EXPECT_EQ(flag->MainTexture(), green);

    track.UpdateFlagStatus(1, 3);
    // The two waits bracket the delay: still green after 4.9 seconds, white after 5.1.
    StepFor(world, 4.9);
    EXPECT_EQ(flag->MainTexture(), green);
    StepFor(world, 0.2);
    EXPECT_EQ(flag->MainTexture(), white);

    track.UpdateFlagStatus(1, 4);
    StepFor(world, 5.1);
    EXPECT_EQ(flag->MainTexture(), chequered);

    // Switched off, the manager shows green again.
    track.SetEnabled(false);
    EXPECT_EQ(flag->MainTexture(), green);
}

// The manager goes 1 second into the delay. The 6 seconds that follow pass the moment the change
// was due, and the shared material must still be green.
TEST_F(TrackEnvironmentTest, AFlagChangeStillWaitingEndsWithItsManager) {
    application->KALDLoader->laps = 5;
    TrackManager& track = LoadFlagScene();
    track.UpdateFlagStatus(1, 3);
    StepFor(world, 1.0);
    world.Destroy(track.Owner());
    StepFor(world, 6.0);
    EXPECT_EQ(flag->MainTexture(), green);
}

TEST_F(TrackEnvironmentTest, TheTimeOfDayDressesTheSceneAndLightsTheWorldThenGoes) {
    // Set before the scene loads, since the processor takes the time of day from here when it
    // starts.
    application->SetCurrentTimeOfDay(DayNight::Night);
    TrackPostProcessor* processor = nullptr;
    SceneObject *daySun = nullptr, *nightLamps = nullptr;
    auto signs = platform::Material::Create();
    auto nightMarks = platform::Material::Create();
    const auto dayTex = Swatch(10), sunsetTex = Swatch(20), nightTex = Swatch(30);
    world.RegisterScene("Track", 1, [&](platform::World& w, platform::Scene& scene) {
        daySun = &w.CreateObject("DaySun", &scene);
        auto& sun = daySun->AddComponent<platform::Light>();
        sun.SetType(platform::LightType::Directional);
        nightLamps = &w.CreateObject("NightLamps", &scene);
        SceneObject& moon = w.CreateObject("Moon", *nightLamps);
        moon.AddComponent<platform::Light>().SetType(platform::LightType::Directional);
        w.CreateObject("Lamp", *nightLamps).AddComponent<platform::Light>();
        processor = &w.CreateObject("PostProcessor", &scene).AddComponent<TrackPostProcessor>();
        TrackPostProcessor::DayNightData day{DayNight::Day, {daySun}, nullptr, {}};
        day.Lighting.ambient = Color{0.5f, 0.5f, 0.5f, 1.f};
        TrackPostProcessor::DayNightData night{DayNight::Night, {nightLamps}, nullptr, {}};
        night.Lighting.ambient = Color{0.05f, 0.06f, 0.1f, 1.f};
        night.Lighting.skyTop = Color{0.01f, 0.02f, 0.05f, 1.f};
        processor->Data = {day, night};
        // The textures are listed in the order day, sunset, night.
        processor->MaterialData = {{signs, {dayTex, sunsetTex, nightTex}}};
        processor->DaySkidMaterial = platform::Material::Create();
        processor->NightSkidMaterial = nightMarks;
        processor->NightVFXColor = Color{0.2f, 0.15f, 0.1f, 0.4f};
        processor->TireMarksRenderer = &w.CreateObject("TyreMarks", &scene).AddComponent<platform::TyreMarksRenderer>();
        processor->TireParticleEmitter = &w.CreateObject("Dust", &scene).AddComponent<platform::TyreParticleEmitter>();
    });
    world.LoadScene("Track");
    world.Step(0.05f);
    world.Step(0.05f);

    EXPECT_FALSE(daySun->ActiveSelf());
    EXPECT_TRUE(nightLamps->ActiveSelf());
    const auto& renderer = world.GetService<platform::Renderer>();
    EXPECT_FLOAT_EQ(renderer.Settings().ambient.r, 0.05f);
    EXPECT_FLOAT_EQ(renderer.Settings().skyTop.b, 0.05f);
    ASSERT_NE(renderer.Sun(), nullptr);
    // The sun is the directional light inside the active night group, its first child Moon. The
    // day's sun is directional too, but its object is off.
    EXPECT_EQ(&renderer.Sun()->Owner(), nightLamps->Children().front());
    EXPECT_EQ(signs->MainTexture(), nightTex);
    // Components are looked up through the world because the processor does its work once and is
    // then gone, as the last check shows, even with inactive objects included in the search.
    EXPECT_EQ(world.FindFirst<platform::TyreMarksRenderer>()->GetMaterial(), nightMarks);
    EXPECT_EQ(world.FindFirst<platform::TyreParticleEmitter>()->Color1, (Color{0.2f, 0.15f, 0.1f, 0.4f}));
    EXPECT_EQ(world.FindFirst<TrackPostProcessor>(true), nullptr);
}

// Every entry's objects are switched off before a match is looked for. Without one, Apply returns
// false and names the missing time in the log, leaving the day objects off and the renderer's
// ambient light unchanged.
TEST_F(TrackEnvironmentTest, ATimeOfDayWithoutDressingIsAnErrorThatLeavesEveryEntryOff) {
    platform::World& w = world;
    SceneObject& day = w.CreateObject("Day");
    auto& processor = w.CreateObject("PostProcessor").AddComponent<TrackPostProcessor>();
    processor.Data = {{DayNight::Day, {&day}, nullptr, {}}};
    const Color before = w.GetService<platform::Renderer>().Settings().ambient;
    EXPECT_FALSE(processor.Apply(DayNight::SunSet));
    EXPECT_FALSE(day.ActiveSelf());
    EXPECT_EQ(w.GetService<platform::Renderer>().Settings().ambient.r, before.r);
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "SunSet"));

    // Sunset picks sunset textures, and the last entry of a time wins.
    auto signs = platform::Material::Create();
    const auto sunsetTex = Swatch(20);
    SceneObject& early = w.CreateObject("Early");
    SceneObject& late = w.CreateObject("Late");
    // Two entries share one time of day: the objects of the first stay off and those of the last
    // are shown.
    processor.Data = {{DayNight::SunSet, {&early}, nullptr, {}}, {DayNight::SunSet, {&late}, nullptr, {}}};
    processor.MaterialData = {{signs, {Swatch(10), sunsetTex, Swatch(30)}}};
    EXPECT_TRUE(processor.Apply(DayNight::SunSet));
    EXPECT_FALSE(early.ActiveSelf());
    EXPECT_TRUE(late.ActiveSelf());
    EXPECT_EQ(signs->MainTexture(), sunsetTex);
}

// Path points are offsets from where the object starts: from (5, 20, 0) the point (10, 0, 0) lies
// at (15, 20, 0).
TEST_F(TrackEnvironmentTest, AMoverGoesRoundItsLoopAtItsSpeedAndSpins) {
    world.RegisterScene("Sky", 1, [&](platform::World& w, platform::Scene& scene) {
        SceneObject& blimp = w.CreateObject("Blimp", &scene);
        blimp.GetTransform().SetPosition(Vec3(5.f, 20.f, 0.f));
        auto& mover = blimp.AddComponent<MoveOnPath>();
        mover.WaypointList = {Vec3(0.f), Vec3(10.f, 0.f, 0.f)};
    });
    world.LoadScene("Sky");
    world.Step(0.05f);
    auto* mover = world.FindFirst<MoveOnPath>();
    ASSERT_NE(mover, nullptr);
    platform::Transform& at = mover->GetTransform();
    EXPECT_NEAR(math::Distance(at.Position(), Vec3(5.f, 20.f, 0.f)), 0.f, 0.01f);
    // Ten metres at 0.1 m/s: about a hundred seconds to the second point.
    const double began = world.GetTime().time;
    while (at.Position().x < 15.f && world.GetTime().time - began < 200.0) world.Step(0.05f);
    // 10 m at 0.1 m/s take 100 seconds; the margin of 0.2 allows for four steps. The loop gives up
    // after 200 seconds, so a mover that stands still fails here instead of hanging the test.
    EXPECT_NEAR(world.GetTime().time - began, 100.0, 0.2);
    // An exact comparison: the mover lands on the point itself and does not step past it.
    EXPECT_EQ(at.Position(), Vec3(15.f, 20.f, 0.f));
    StepFor(world, 1.0);
    // Past the second point it heads back to the first.
    EXPECT_LT(at.Position().x, 15.f);
    EXPECT_EQ(at.Position().y, 20.f);
    // It spins at 5 degrees a second throughout.
    const float before = at.EulerAngles().y;
    StepFor(world, 2.0);
    // Adding 360 before the remainder covers a turn through zero: from 355 to 5 degrees gives -350
    // + 360 = 10, which is 2 seconds at 5 degrees.
    EXPECT_NEAR(std::fmod(at.EulerAngles().y - before + 360.f, 360.f), 10.f, 0.1f);
}

// Added to a running world, the component starts inside AddComponent, before a list could be
// assigned. With fewer than two points it logs an error, disables itself and leaves the object
// where it is.
TEST_F(TrackEnvironmentTest, AMoverWithOnePointStaysPut) {
    SceneObject& post = world.CreateObject("Post");
    post.GetTransform().SetPosition(Vec3(1.f, 0.f, 0.f));
    auto& mover = post.AddComponent<MoveOnPath>();  // created at once, with no points
    StepFor(world, 1.0);
    EXPECT_EQ(post.GetTransform().Position(), Vec3(1.f, 0.f, 0.f));
    EXPECT_FALSE(mover.Enabled());
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "two points"));
}

}  // namespace

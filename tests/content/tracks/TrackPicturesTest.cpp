/*
 * Builds each track in a bare world lit by a single sun, renders it from above and from the road,
 * and checks colours at chosen places. Draw returns the pixels together with the camera that took
 * them, so a world position can be projected into its picture and the colour there read. The
 * waypoints supply both the positions to look from and the points to sample.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackTable.h"
#include "core/util/EnumHelpers.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Screenshot.h"
#include "race/KALDWPManager.h"

namespace {

namespace math = platform::math;
using Tracks = GameConstants::Tracks;
using platform::Vec3;

// Each track drawn from above and from a driver's seat. With VOSTREL_TRACK_PICTURES set to
// a folder, the pictures are saved there to be looked at.
class TrackPicturesTest : public ::testing::TestWithParam<Tracks> {
protected:
    static constexpr platform::IVec2 SIZE{480, 270};

    // The picture and its camera belong together, since a world point finds its pixel only through
    // the camera that drew it.
    struct View {
        platform::testing::Picture picture;
        platform::Camera* camera = nullptr;
    };

    // Makes a fresh eye and target for each call. The returned camera pointer belongs to the
    // world, so a View is of use only while that world lives.
    View Draw(platform::World& world, const Vec3& position, const platform::Quat& rotation, const std::string& name) {
        auto target = std::make_shared<platform::RenderTexture>(SIZE);
        platform::SceneObject& eye = world.CreateObject("Eye");
        eye.GetTransform().SetPositionAndRotation(position, rotation);
        auto& camera = eye.AddComponent<platform::Camera>();
        camera.SetTargetTexture(target);
        camera.SetFarClip(2000.f);
        camera.SetNearClip(0.3f);
        camera.SetClearMode(platform::ClearMode::Color);
        camera.SetClearColor(platform::Color::FromHex(0x8fb4d8));
        world.GetService<platform::Renderer>().Render(SIZE);
        View view{{{}, target->Size()}, &camera};
        target->ReadPixels(view.picture.rgba);
        if (const char* folder = std::getenv("VOSTREL_TRACK_PICTURES")) {
            std::string error;
            EXPECT_TRUE(platform::WritePng(std::string(folder) + "/" + name + ".png", view.picture.rgba, view.picture.size, error))
                << error;
        }
        // Switched off and not destroyed: the next Draw must not render this eye again, yet its
        // camera is still asked to project points.
        eye.SetActive(false);
        return view;
    }
};

TEST_P(TrackPicturesTest, ClayRoadWallsAndInfieldShowFromAboveAndFromTheSeat) {
    REQUIRE_GL();
    const std::string name = VOQ::Util::Helpers::EnumHelpers::Name(GetParam());
    std::string error;
    const auto row = TrackTable::Find(GetParam(), error);
    ASSERT_TRUE(row) << error;
    platform::World world{[] { return 0.0; }};
    // Declared outside the callback, which fills it by reference, so the result is still there
    // after the load.
    TrackBuilder::Built built;
    world.RegisterScene(name, 1, [&](platform::World& w, platform::Scene& scene) {
        built = TrackBuilder::BuildTrackScene(w, scene, GetParam());
        // This world has no managers object, so the test brings its own directional light for the
        // surfaces to show their colours.
        platform::SceneObject& sun = w.CreateObject("Sun", &scene);
        sun.GetTransform().SetEulerAngles({35.f, 140.f, 0.f});
        auto& light = sun.AddComponent<platform::Light>();
        light.SetType(platform::LightType::Directional);
        light.SetIntensity(1.1f);
    });
    world.LoadScene(name);
    world.Step(0.02f);
    ASSERT_TRUE(built.surface);
    const auto& line = built.waypointManager->waypointsSerialized;

    // From above, the whole oval in frame.
    const auto bounds = built.surface->GetComponent<platform::MeshRenderer>()->WorldBounds();
    // Takes the larger need of the two ground axes and adds 15 percent of margin. Half extents of
    // 60 and 130 give max(106.7, 130) * 1.15 = 149.5, and dividing by tan 30 degrees puts the eye
    // about 259 up.
    const float reach = std::max(bounds.extents.x * 16.f / 9.f, bounds.extents.z) * 1.15f;
    const Vec3 centre = bounds.center;
    // Looking straight down, the usual up vector would be parallel to the view, so forward is
    // given as the picture's up.
    const View above = Draw(world, centre + Vec3(0.f, reach / std::tan(30.f * math::DEG_TO_RAD), 0.f),
                            math::LookRotation(-math::UP, math::FORWARD), name + "_above");
    const auto pixelAt = [&](const View& view, const Vec3& point) { return view.picture.At(view.camera->WorldToScreenPoint(point)); };
    // An eighth of the way round the waypoints, a spot on the road itself. Clay must read red over
    // green over blue there.
    const Vec3 road = line[line.size() / 8]->GetTransform().Position();
    const auto clay = pixelAt(above, road);
    EXPECT_GT(clay.r, clay.g) << name;
    EXPECT_GT(clay.g, clay.b) << name;
    const auto infield =
        pixelAt(above, (line.front()->GetTransform().Position() + line[line.size() / 2]->GetTransform().Position()) * 0.5f);
    // The infield's own hue: its green against its red.
    const auto expected = row->infield;
    // The ratio takes brightness out of the comparison, so light and shade matter less. A pixel of
    // green 110 and red 80 gives 1.375, which passes against a row ratio of 1.5. The floor of 1
    // prevents a division by zero on a pixel without red.
    EXPECT_NEAR(static_cast<float>(infield.g) / static_cast<float>(std::max(infield.r, 1)), expected.g / expected.r, 0.25f) << name;

    // From the seat, down the front stretch towards turn one.
    const auto& seat = line[line.size() - 12]->GetTransform();
    const View driver =
        Draw(world, seat.Position() + seat.Up() * 1.1f, math::LookRotation(seat.Forward() - seat.Up() * 0.08f, seat.Up()), name + "_seat");
    const auto ahead = pixelAt(driver, line[3]->GetTransform().Position());
    EXPECT_GT(ahead.r, ahead.b) << name;

    // In the first turn, where the banking shows.
    const auto& turn = line[line.size() / 4]->GetTransform();
    // The eye is raised along the road's own up vector, so it leans with the banking. No colour is
    // checked in this view.
    Draw(world, turn.Position() + turn.Up() * 1.1f, math::LookRotation(turn.Forward() - turn.Up() * 0.05f, turn.Up()), name + "_turn");
    world.Quit();
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackPicturesTest,
                         ::testing::Values(Tracks::CushinPushin, Tracks::VXM, Tracks::ElbowsUp, Tracks::Floodplains, Tracks::TheClip,
                                           Tracks::DownUnderSpeedway, Tracks::AtomicSpeedway, Tracks::SlideJobCity),
                         [](const ::testing::TestParamInfo<Tracks>& info) { return VOQ::Util::Helpers::EnumHelpers::Name(info.param); });

}  // namespace

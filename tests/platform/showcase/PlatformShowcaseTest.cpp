#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ShowcaseScene.h"

namespace platform {
namespace {

using testing::ShowcaseScene;

struct Rgb {
    int r = 0, g = 0, b = 0;
    int DistanceTo(Rgb other) const { return std::abs(r - other.r) + std::abs(g - other.g) + std::abs(b - other.b); }
};

/// Window pixels, addressed like screen points: origin bottom left.
struct Picture {
    std::vector<unsigned char> rgba;  ///< top row first
    IVec2 size{0};

    Rgb At(Vec2 screen) const {
        const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
        const auto i = (static_cast<std::size_t>(size.y - 1 - y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    Rgb At(Vec3 screen) const { return At(Vec2(screen)); }
};

/// Where a value of a slider lies along its track, canvas units.
Vec2 PointOf(const Slider& slider, float value) {
    const CanvasRect track = RectOf(*slider.HandleRect()->Owner().Parent())->Rect();
    const float fraction = (value - slider.MinValue()) / (slider.MaxValue() - slider.MinValue());
    return {track.min.x + fraction * track.Width(), track.Center().y};
}

Vec2 CentreOf(const Component& widget) {
    return RectOf(widget.Owner())->Rect().Center();
}

// A sunset yard with two crates falling onto clay, their dust, and a panel
// with one of each control, played for two seconds of frames by injected
// touches, keys and text, then drawn off-screen and saved for a person to see.
TEST(PlatformShowcase, InjectedInputDrivesTheYardAndItsPanelAndThePictureShowsBoth) {
    ShowcaseScene scene;
    testing::PanelWidgets& ui = scene.panel;

    int clicks = 0;
    ui.start->onClick.Add([&] {
        ++clicks;
        ui.startCaption->SetText("READY");
    });
    std::vector<bool> lights;
    ui.lights->onValueChanged.Add([&](bool on) { lights.push_back(on); });
    std::vector<float> laps;
    ui.laps->onValueChanged.Add([&](float value) { laps.push_back(value); });
    std::vector<std::string> edits, ends;
    ui.name->onValueChanged.Add([&](const std::string& text) { edits.push_back(text); });
    ui.name->onEndEdit.Add([&](const std::string& text) { ends.push_back(text); });
    // Dust may also brush a crate; what lands on the clay must land on its surface.
    struct DustLog {
        int groundHits = 0;
        float worstHeight = 0.f;  ///< m, largest distance of a ground hit from the clay's surface
        float leastUp = 1.f;      ///< smallest y of a ground hit's normal
    };
    SceneObject* clay = scene.world.FindObject("Ground");
    std::vector<DustLog> dust(scene.crates.size());
    for (std::size_t i = 0; i < scene.crates.size(); ++i)
        scene.crates[i].dust->collided.Add([&log = dust[i], clay](const ParticleCollision& hit) {
            if (hit.object != clay) return;
            ++log.groundHits;
            log.worstHeight = std::max(log.worstHeight, std::abs(hit.point.y));
            log.leastUp = std::min(log.leastUp, hit.normal.y);
        });

    constexpr int FRAMES = 120;  // two seconds at 60 fps
    for (int i = 0; i < 8; ++i) scene.Frame();

    scene.Tap(CentreOf(*ui.start));
    scene.Tap(CentreOf(*ui.lights));

    // Drag the knob from 8 laps to 16; a finger that rests or trembles within one lap changes nothing.
    scene.DragHolding(PointOf(*ui.laps, 8.f), PointOf(*ui.laps, 16.f));
    const std::size_t lapEvents = laps.size();
    scene.MoveTo(PointOf(*ui.laps, 16.f));
    scene.MoveTo(PointOf(*ui.laps, 16.f) + Vec2(1.f, 0.f));
    EXPECT_EQ(laps.size(), lapEvents) << "a move within one lap raises nothing";
    scene.Up(PointOf(*ui.laps, 16.f));

    scene.Tap(CentreOf(*ui.name));
    const bool focusedByTap = ui.name->IsFocused();
    scene.Type("mara");
    scene.Type(" voss");
    scene.Press(Key::Return);
    scene.Type("x");  // after the edit ended: goes nowhere

    // Drag the standings up by 40 units: the content follows the finger from where the drag took hold.
    const Vec2 grab = CentreOf(*ui.standings) - Vec2(0.f, 20.f);
    scene.DragHolding(grab, grab + Vec2(0.f, 40.f));
    const float offsetWhileHeld = ui.standings->Offset();
    scene.Up(grab + Vec2(0.f, 40.f));

    while (scene.world.GetTime().frameCount < FRAMES) scene.Frame();

    // The controls, each fired exactly as a player would expect.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.startCaption->GetText(), "READY");
    EXPECT_EQ(lights, std::vector<bool>{true});
    EXPECT_TRUE(ui.lights->IsOn());
    ASSERT_FALSE(laps.empty());
    EXPECT_EQ(laps.back(), 16.f);
    EXPECT_EQ(ui.laps->Value(), 16.f);
    for (std::size_t i = 0; i < laps.size(); ++i) {
        EXPECT_EQ(laps[i], std::round(laps[i])) << "whole laps only";
        EXPECT_GT(laps[i], i == 0 ? 8.f : laps[i - 1]) << "each event is a real change, in the drag's direction";
    }
    EXPECT_EQ(ui.lapsValue->GetText(), "16");
    EXPECT_TRUE(focusedByTap);
    EXPECT_FALSE(ui.name->IsFocused());
    EXPECT_EQ(ui.name->GetText(), "Mara Voss");
    EXPECT_EQ(edits, (std::vector<std::string>{"Mara", "Mara Voss"}));
    EXPECT_EQ(ends, std::vector<std::string>{"Mara Voss"});
    const float slop = scene.world.GetService<CanvasInput>().DragThresholdPixels();
    EXPECT_LE(offsetWhileHeld, 40.f + 0.5f);
    EXPECT_GE(offsetWhileHeld, 40.f - slop);
    EXPECT_GT(ui.standings->Offset(), 30.f) << "the content stays scrolled after the finger lifts";
    EXPECT_LE(ui.standings->Offset(), ui.standings->Range() + 0.5f);

    // The crates, at rest on the clay, flat, having thrown up dust that fell back onto it.
    for (std::size_t i = 0; i < scene.crates.size(); ++i) {
        const testing::Crate& crate = scene.crates[i];
        SCOPED_TRACE(crate.body->Owner().Name());
        EXPECT_NEAR(crate.body->Position().y, crate.size * 0.5f, 0.01f) << "rests half its size above the ground";
        EXPECT_LT(math::Magnitude(crate.body->Velocity()), 0.05f);
        EXPECT_GT(math::Dot(crate.body->Rotation() * math::UP, math::UP), 0.999f) << "landed on a face";
        EXPECT_EQ(crate.impact->bursts, 1) << "one landing, one burst";
        EXPECT_GT(dust[i].groundHits, 0) << "dust fell back onto the clay";
        EXPECT_LT(dust[i].worstHeight, 0.01f) << "dust hits the clay at its surface";
        EXPECT_GT(dust[i].leastUp, 0.999f) << "and is turned back by its upward face";
    }

    if (!scene.hasGl) GTEST_SKIP() << "No GL context on this machine: " << scene.windowError;
    scene.Draw();
    Picture picture;
    ASSERT_TRUE(scene.window.ReadPixels(picture.rgba, picture.size));
    ASSERT_EQ(picture.size, testing::SHOWCASE_SIZE);
    const std::string path = (std::filesystem::current_path() / "platform_showcase.png").string();
    std::string error;
    ASSERT_TRUE(scene.window.Screenshot(path, error)) << error;
    std::printf("showcase picture: %s\n", path.c_str());

    // What lies behind the crates: sky, plain clay and the darker groove they landed in.
    const Rgb backdrops[] = {picture.At(Vec2(600.f, 350.f)), picture.At(scene.camera->WorldToScreenPoint({3.6f, 0.f, 4.f})),
                             picture.At(scene.camera->WorldToScreenPoint({3.6f, 0.f, -1.f}))};
    EXPECT_GT(backdrops[0].DistanceTo(backdrops[1]), 60) << "sky and clay are told apart";
    for (const testing::Crate& crate : scene.crates) {
        SCOPED_TRACE(crate.body->Owner().Name());
        // Above the centre, so that dust about the base does not cover it.
        const Rgb face = picture.At(scene.camera->WorldToScreenPoint(crate.body->Position() + Vec3(0.f, 0.3f * crate.size, 0.f)));
        for (const Rgb& backdrop : backdrops) EXPECT_GT(face.DistanceTo(backdrop), 60);
    }
    const CanvasRect start = RectOf(ui.start->Owner())->Rect();
    const Rgb button = picture.At(Vec2(start.min.x + 10.f, start.Center().y));
    EXPECT_LE(button.DistanceTo({0xff, 0xd6, 0x4f}), 9) << "the start button is yellow";
    const Rgb check = picture.At(CentreOf(*ui.lights->CheckGraphic()));
    EXPECT_LE(check.DistanceTo({0xa6, 0xf0, 0x07}), 9) << "the toggle shows its green check";
}

}  // namespace
}  // namespace platform

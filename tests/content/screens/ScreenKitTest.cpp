/*
 * Draws a small themed panel of buttons and one choice tile into an off-screen target and checks a
 * few pixels for the expected colours. Render hands back the canvas as RGBA bytes, and At picks
 * one canvas point out of them. The widgets are placed at fixed offsets from the panel, and the
 * probe points repeat those offsets by hand, so moving a widget means moving its probe too. The
 * world runs one frame after the last change and before the picture is taken.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/screens/ScreenKit.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/WidgetTestSupport.h"

namespace {

using platform::RectOf;
using platform::Vec2;
using platform::testing::WidgetWorld;

constexpr platform::IVec2 SCREEN{1280, 720};

// The result is empty when the target can't be bound, so callers check for that before indexing
// into it.
std::vector<unsigned char> Render(WidgetWorld& ui) {
    platform::RenderTexture target(SCREEN);
    std::vector<unsigned char> rgba;
    if (!target.Bind()) return rgba;
    glViewport(0, 0, SCREEN.x, SCREEN.y);
    // Scaled to bytes this is about (184, 99, 59). That misses the red and green limits tested
    // below, so bare background can't pass for a button or a frame.
    glClearColor(0.72f, 0.39f, 0.23f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.world.GetService<platform::CanvasRenderer>().Draw(ui.world, SCREEN);
    target.ReadPixels(rgba);
    return rgba;
}

// Red, green and blue at a canvas point of the 1280x720 picture (rows top first).
std::array<int, 3> At(const std::vector<unsigned char>& rgba, Vec2 point) {
    // Canvas y counts up from the bottom while rows count down from the top. The point (250, 148)
    // is row 720 - 1 - 148 = 571, so its red byte is at (571 * 1280 + 250) * 4 = 2,924,520.
    const std::size_t x = static_cast<std::size_t>(point.x), y = static_cast<std::size_t>(SCREEN.y - 1 - static_cast<int>(point.y));
    const std::size_t i = (y * SCREEN.x + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

TEST(ScreenKit, ButtonsAndTilesWearTheThemeAndItsStates) {
    REQUIRE_GL();
    WidgetWorld ui(SCREEN);
    ui.canvas.SetScaling({Theme::REFERENCE});
    ui.Resize(SCREEN);
    platform::SpriteLibrary& art = ui.world.GetService<platform::SpriteLibrary>();
    // The folder is set before the flag is asked for, because the icon is loaded from there.
    art.SetFolder(VOSTREL_ART_DIR, VOSTREL_ART_SCALE);

    platform::Image& panel = ScreenKit::Panel(ui.world, ui.canvasObject, "Panel");
    // Centred on 1280x720, a 900x520 panel leaves (1280 - 900) / 2 = 190 at the left and (720 -
    // 520) / 2 = 100 below.
    RectOf(panel.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, {900.f, 520.f});
    ScreenKit::Label(ui.world, panel.Owner(), "Title", "RACE SETUP", ScreenKit::TextStyle::Title);
    RectOf(*panel.Owner().Children().back())->Place({0.f, 1.f}, {40.f, -30.f}, {600.f, 60.f});

    const ScreenKit::ButtonStyle styles[] = {ScreenKit::ButtonStyle::Primary, ScreenKit::ButtonStyle::Secondary,
                                             ScreenKit::ButtonStyle::Go};
    const char* captions[] = {"CHANGE CAR", "OPTIONS", "START RACE"};
    std::vector<platform::Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        platform::Button& button = ScreenKit::MakeButton(ui.world, panel.Owner(), captions[i], captions[i], styles[i],
                                                         i == 2 ? art.Get("Icons/Flag") : platform::Sprite{});
        // The left edges fall at 40, 320 and 600, which leaves 20 between buttons that are 260
        // wide.
        RectOf(button.Owner())->Place({0.f, 0.f}, {40.f + 280.f * static_cast<float>(i), 40.f}, {260.f, Theme::TOUCH_TARGET});
        buttons.push_back(&button);
    }
    buttons[1]->SetInteractable(false);
    platform::Toggle& tile = ScreenKit::ChoiceTile(ui.world, panel.Owner(), "Tile");
    RectOf(tile.Owner())->Place({0.f, 0.f}, {40.f, 160.f}, {200.f, 200.f});
    tile.SetIsOn(true);
    ui.Frame();

    ASSERT_NE(art.Find("Icons/Flag"), nullptr) << "the baked icon loads from " << VOSTREL_ART_DIR;
    EXPECT_EQ(art.Find("Icons/NoSuchPicture"), nullptr);
    const std::vector<unsigned char> shot = Render(ui);
    ASSERT_FALSE(shot.empty());
    if (const char* folder = std::getenv("VOSTREL_SCREEN_PICTURES")) {
        std::string error;
        platform::WritePng((std::filesystem::path(folder) / "screen_kit.png").string(), shot, SCREEN, error);
    }
    // Panel origin at (190, 100) on the 1280x720 canvas.
    const auto primary = At(shot, {190.f + 60.f, 100.f + 40.f + 8.f});
    // The first button starts at 40, so the probe sits 20 in from its left edge and 8 above its
    // bottom.
    EXPECT_GT(primary[0], 230) << "primary buttons are yellow";
    EXPECT_GT(primary[1], 190);
    // The third button spans 600 to 860, so 830 lies 30 short of its right edge.
    const auto go = At(shot, {190.f + 830.f, 100.f + 40.f + 8.f});
    EXPECT_GT(go[1], 200) << "the start button is green";
    EXPECT_LT(go[2], 60);
    // The tile covers 40 to 240 across and 160 to 360 up, so this point is 2 in from the left edge
    // at half height.
    const auto frame = At(shot, {190.f + 40.f + 2.f, 100.f + 260.f});
    EXPECT_GT(frame[0], 200) << "a tile that is on wears the yellow frame";
}

}  // namespace

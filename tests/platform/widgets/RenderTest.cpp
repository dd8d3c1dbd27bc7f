/*
 * Draws whole widget trees into an offscreen texture and checks chosen pixels against expected
 * colours. Render turns a WidgetWorld into a Shot, which is sampled in canvas units, so tests use
 * the same coordinates for placing widgets and for looking at them. Showcase holds shared sprites
 * and helpers for styled boxes, labels and buttons; one test draws the screen its Build makes,
 * another borrows only the helpers. A test must check the shot's size before it samples, since a
 * failed render leaves the shot empty.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/render/RenderTestSupport.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Window.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "platform/widgets/WidgetTestSupport.h"

namespace platform {
namespace {

using testing::WidgetWorld;

constexpr IVec2 SCREEN{960, 540};  // 1.2 pixels per canvas unit

struct Shot {
    std::vector<unsigned char> rgba;  ///< top row first
    IVec2 size{0};

    /// Pixel at a canvas point, origin bottom left.
    std::array<int, 4> Pixel(Vec2 units, float scale) const {
        // Rows are stored from the top while canvas y grows upward, so y is flipped. At scale 1.2
        // the point (70, 100) is pixel (84, 120), stored in row 540 - 1 - 120 = 419. There is no
        // bounds check: the point must lie on the canvas and the shot must hold pixels.
        const int x = static_cast<int>(units.x * scale), y = static_cast<int>(units.y * scale);
        const auto i = (static_cast<std::size_t>(size.y - 1 - y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    /// Keeps the picture for looking over, in the folder that VOSTREL_SCREEN_PICTURES names.
    void Save(const std::string& name) const {
        const char* folder = std::getenv("VOSTREL_SCREEN_PICTURES");
        // With the variable unset or empty nothing is written, so an ordinary run leaves no files
        // behind.
        if (!folder || !*folder) return;
        std::filesystem::create_directories(folder);
        const std::string path = (std::filesystem::path(folder) / name).string();
        stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4);
        std::printf("widgets picture: %s\n", path.c_str());
    }
};

Shot Render(WidgetWorld& ui, IVec2 size) {
    RenderTexture target(size);
    Shot shot;
    // On failure the shot keeps size 0 and no pixels. The callers' ASSERT_EQ on the size then ends
    // the test before Pixel can index an empty vector.
    if (!target.Bind()) return shot;
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.world.GetService<CanvasRenderer>().Draw(ui.world, size);
    target.ReadPixels(shot.rgba);
    shot.size = size;
    return shot;
}

// Splits 0xRRGGBB into channels, so 0xffd64f becomes 255, 214, 79, and allows each to be off by 3
// for rounding in blending. Alpha is not compared.
void ExpectColor(const std::array<int, 4>& pixel, unsigned rgb, const char* what) {
    const int expected[] = {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xff), static_cast<int>(rgb & 0xff)};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[static_cast<std::size_t>(c)], expected[c], 3) << what << " channel " << c;
}

TEST(CanvasRendering, DrawsInHierarchyOrderWithMasksAndGroupAlpha) {
    REQUIRE_GL();
    WidgetWorld ui(SCREEN);
    // Yellow covers x 50 to 150 and green 100 to 200. The sample at x = 70 is yellow alone; x =
    // 130 lies in the overlap, where the widget created later must win.
    ui.Widget("Yellow", {100.f, 100.f}, {100.f, 100.f}).GetComponent<Image>()->SetColor(Color::FromHex(0xffd64f));
    ui.Widget("Green", {150.f, 100.f}, {100.f, 100.f}).GetComponent<Image>()->SetColor(Color::FromHex(0xa6f007));
    // A white square inside a 50-unit mask: only the mask's part shows.
    SceneObject& window50 = ui.Widget("Mask", {400.f, 100.f}, {50.f, 50.f}, false);
    window50.AddComponent<Mask>();
    // A child's centre is measured from its parent's bottom left corner, so {25, 25} centres the
    // square in the mask. Unmasked it would reach from x = 300 to 500; the mask leaves 375 to 425.
    // The sample at x = 440 is therefore inside the square but must stay black.
    ui.Widget(window50, "Big", {25.f, 25.f}, {200.f, 200.f});
    // Half alpha through a group, over a black background.
    SceneObject& faded = ui.Widget("Faded", {600.f, 100.f}, {80.f, 80.f});
    // White at half alpha over black gives 127.5 per channel, which the tolerance accepts as 0x80.
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);

    const float scale = ui.canvas.ScaleFactor();
    const Shot shot = Render(ui, SCREEN);
    ASSERT_EQ(shot.size, SCREEN);
    ExpectColor(shot.Pixel({70.f, 100.f}, scale), 0xffd64f, "yellow alone");
    ExpectColor(shot.Pixel({130.f, 100.f}, scale), 0xa6f007, "green drawn over yellow");
    ExpectColor(shot.Pixel({400.f, 100.f}, scale), 0xffffff, "inside the mask");
    ExpectColor(shot.Pixel({440.f, 100.f}, scale), 0x000000, "outside the mask");
    ExpectColor(shot.Pixel({600.f, 100.f}, scale), 0x808080, "half alpha");
    // Canvas draws few batches: plain colours share one.
    EXPECT_LE(ui.world.GetService<CanvasRenderer>().LastFrame().Batches().size(), 3u);
}

// The interface's look: dark panels, a leaning display face, yellow and green accents.
struct Showcase {
    static constexpr unsigned PANEL = 0x1d2129;
    static constexpr unsigned FIELD = 0x2b303b;
    static constexpr unsigned YELLOW = 0xffd64f;
    static constexpr unsigned GREEN = 0xa6f007;

    WidgetWorld ui{SCREEN};
    Sprite box = RoundedBoxSprite(10.f);
    Sprite knob = DiscSprite(30.f);

    // Relies on Widget giving the object an Image by default, and dereferences it unchecked. The
    // image is sliced so that one rounded sprite can serve boxes of very different sizes. The
    // object is returned so that callers can nest children in it or add a control.
    SceneObject& Box(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size, unsigned rgb, float alpha = 1.f) {
        SceneObject& object = ui.Widget(parent, name, centre, size);
        Image& image = *object.GetComponent<Image>();
        image.SetSprite(box);
        image.SetType(Image::Type::Sliced);
        image.SetColor(Color::FromHex(rgb, alpha));
        return object;
    }
    // The display flag picks the bold, leaning face used for titles, captions and numbers; without
    // it the text keeps its default font and slant.
    Text& Label(SceneObject& parent, const std::string& value, Vec2 centre, Vec2 size, float fontSize, bool display, unsigned rgb) {
        Text& text = ui.Widget(parent, "Label", centre, size, false).AddComponent<Text>();
        text.SetText(value);
        text.SetFontSize(fontSize);
        text.SetColor(Color::FromHex(rgb));
        if (display) {
            text.SetFont(FONT_SPARTAN_BOLD);
            text.SetSlant(0.2f);
        }
        return text;
    }
    // The caption's centre {75, 28} is half of the box's 150 by 56, in the box's own coordinates.
    // Button goes onto the object that carries the box's Image, so its state colours show on the
    // box itself.
    Button& MakeButton(SceneObject& parent, const std::string& caption, Vec2 centre, unsigned rgb) {
        SceneObject& object = Box(parent, caption, centre, {150.f, 56.f}, rgb);
        Text& text = Label(object, caption, {75.f, 28.f}, {150.f, 56.f}, 22.f, true, 0x15171c);
        text.SetAlignment(Alignment::MiddleCenter);
        return object.AddComponent<Button>();
    }

    // Widgets are drawn in creation order among siblings, so the background has to come first. The
    // panel's bottom left corner is at (120, 25) on the canvas: add that to a position inside the
    // panel to get the point to sample. Moving a button or the toggle means moving the test's
    // sample points too.
    void Build() {
        ui.Widget("Track scene", {400.f, 225.f}, {800.f, 450.f}).GetComponent<Image>()->SetColor(Color::FromHex(0x6b4a35));
        SceneObject& panel = Box(ui.canvasObject, "Panel", {400.f, 225.f}, {560.f, 400.f}, PANEL, 0.96f);
        Text& title = Label(panel, "RACE SETUP", {280.f, 364.f}, {500.f, 50.f}, 40.f, true, 0xffffff);
        title.SetAlignment(Alignment::MiddleCenter);
        Box(panel, "Accent", {280.f, 334.f}, {120.f, 4.f}, YELLOW);
        Text& best = Label(panel, "<b>Best lap</b> <color=#A6F007>1:02.48</color>  <size=14>(Red Clay Oval)</size>", {280.f, 306.f},
                           {500.f, 26.f}, 18.f, false, 0xd0d4dc);
        best.SetAlignment(Alignment::MiddleCenter);

        // Driver name field, being edited.
        Label(panel, "Driver", {90.f, 262.f}, {120.f, 30.f}, 18.f, false, 0x9aa1ad);
        SceneObject& fieldObject = Box(panel, "Name", {330.f, 262.f}, {330.f, 46.f}, FIELD);
        InputField& field = fieldObject.AddComponent<InputField>();
        field.SetTextComponent(&Label(fieldObject, "", {165.f, 23.f}, {300.f, 40.f}, 20.f, false, 0xffffff));
        SceneObject& caret = Box(fieldObject, "Caret", {0.f, 0.f}, {2.f, 20.f}, YELLOW);
        // Box has just set the rounded sprite, which does not suit a bar 2 units wide, so the
        // caret goes back to a plain rectangle.
        caret.GetComponent<Image>()->SetSprite({});
        field.SetCaret(RectOf(caret));
        // The angle brackets are there on purpose: in the saved picture the name should appear as
        // written, not be read as markup.
        field.SetText("Kid <Rowan>");
        field.Focus();

        // Laps slider.
        Label(panel, "Laps", {90.f, 206.f}, {120.f, 30.f}, 18.f, false, 0x9aa1ad);
        SceneObject& track = Box(panel, "Laps", {310.f, 206.f}, {290.f, 12.f}, FIELD);
        SceneObject& fill = Box(track, "Fill", {0.f, 0.f}, {0.f, 0.f}, GREEN);
        // A size delta is added to the span between the anchors, so with zero the fill covers just
        // the part of the track that its anchors mark out.
        RectOf(fill)->SetSizeDelta({0.f, 0.f});
        SceneObject& handle = ui.Widget(track, "Knob", {0.f, 0.f}, {30.f, 30.f});
        handle.GetComponent<Image>()->SetSprite(knob);
        // The 18 is added to the height that the anchors span. Over the track's full 12 units that
        // makes 30, equal to the width, so the knob stays round.
        RectOf(handle)->SetSizeDelta({30.f, 18.f});
        Slider& slider = track.AddComponent<Slider>();
        slider.SetTargetGraphic(handle.GetComponent<Image>());
        slider.SetFillRect(RectOf(fill));
        slider.SetHandleRect(RectOf(handle));
        // The range goes in before the value, so that 8 is judged against 1 to 20. It lies (8 - 1)
        // / (20 - 1), or about 0.37, of the way along the track.
        slider.SetMinValue(1.f);
        slider.SetMaxValue(20.f);
        slider.SetWholeNumbers(true);
        slider.SetValue(8.f);
        // This text is fixed and not tied to the slider, so it has to be changed by hand together
        // with SetValue above.
        Label(panel, "8", {495.f, 206.f}, {50.f, 36.f}, 28.f, true, YELLOW).SetAlignment(Alignment::MiddleCenter);

        // Steering assist toggle.
        Label(panel, "Steering assist", {150.f, 150.f}, {240.f, 30.f}, 18.f, false, 0x9aa1ad);
        SceneObject& toggleBox = Box(panel, "Assist", {330.f, 150.f}, {40.f, 40.f}, FIELD);
        SceneObject& check = Box(toggleBox, "Check", {20.f, 20.f}, {24.f, 24.f}, GREEN);
        Toggle& toggle = toggleBox.AddComponent<Toggle>();
        toggle.SetCheckGraphic(check.GetComponent<Image>());
        // The check mark shows only while the toggle is on. Its centre on the canvas is (120 +
        // 330, 25 + 150) = (450, 175), the point that the test samples for green.
        toggle.SetIsOn(true);

        // Buttons: normal, held down, and disabled.
        MakeButton(panel, "START", {110.f, 60.f}, YELLOW);
        MakeButton(panel, "TUNE", {280.f, 60.f}, YELLOW);
        MakeButton(panel, "ONLINE", {450.f, 60.f}, YELLOW).SetInteractable(false);
    }
};

TEST(CanvasRendering, ThemedScreenLooksRight) {
    REQUIRE_GL();
    Showcase showcase;
    showcase.Build();
    WidgetWorld& ui = showcase.ui;
    // Hold the middle button down so that its pressed look shows.
    const float scale = ui.canvas.ScaleFactor();
    // Touches are given in pixels, hence the scale. The point lies on the TUNE button, which
    // covers x 325 to 475 and y 57 to 113. No Ended follows, so the button is still held when the
    // picture is drawn; the frame after it lets the button take the touch first.
    ui.input.InjectTouch(0, TouchPhase::Began, Vec2(400.f, 95.f) * scale);
    ui.Frame();
    const Shot shot = Render(ui, SCREEN);

    ASSERT_EQ(shot.size, SCREEN);
    shot.Save("widgets_showcase.png");

    // The panel sits at 120..680 x 25..425; the buttons' centres are at y 85.
    ExpectColor(shot.Pixel({170.f, 90.f}, scale), Showcase::YELLOW, "normal button");
    const auto pressed = shot.Pixel({335.f, 90.f}, scale);
    // The yellow's red channel is 255 at rest, so the pressed look must bring it below 215.
    EXPECT_LT(pressed[0], 0xff - 40) << "pressed button is darker";
    const auto disabled = shot.Pixel({505.f, 90.f}, scale);
    EXPECT_LT(disabled[1], pressed[1]) << "disabled button is dimmer still";
    ExpectColor(shot.Pixel({450.f, 175.f}, scale), Showcase::GREEN, "check mark");
}

// An in-race screen on a wide phone: outlined numbers over a bright scene, a
// radial gauge, a masked list scrolled part way, and a pair of tabs.
TEST(CanvasRendering, WideRaceScreenStaysSharpAndClipped) {
    REQUIRE_GL();
    constexpr IVec2 WIDE{2400, 1080};
    // Used only for its helpers and sprites: Build is not called, so the canvas starts without the
    // setup screen.
    Showcase kit;
    WidgetWorld& ui = kit.ui;
    ui.Resize(WIDE);
    // The positions below are written for a canvas 1000 units wide: 1080 / 450 gives scale 2.4,
    // and 2400 / 2.4 gives 1000. At another size they would be wrong, so the test stops here.
    ASSERT_NEAR(ui.canvas.Size().x, 1000.f, 1e-3f);
    ui.Widget("Sky", {500.f, 337.5f}, {1000.f, 225.f}).GetComponent<Image>()->SetColor(Color::FromHex(0x8fc3e8));
    ui.Widget("Clay", {500.f, 112.5f}, {1000.f, 225.f}).GetComponent<Image>()->SetColor(Color::FromHex(0xc8773f));

    // Place uses the anchor as the pivot too, so the position is the gap between matching corners.
    // Anchor {0, 1} with {16, -10} puts the top left corner 16 units in and 10 down from the
    // canvas's own.
    auto anchored = [&](const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) -> SceneObject& {
        SceneObject& object = ui.world.CreateObject(name, ui.canvasObject);
        object.AddComponent<RectTransform>().Place(anchor, position, size);
        return object;
    };
    Text& place = anchored("Place", {0.f, 1.f}, {16.f, -10.f}, {200.f, 70.f}).AddComponent<Text>();
    place.SetText("P2<size=28>/8</size>");
    place.SetFont(FONT_SPARTAN_BOLD);
    place.SetSlant(0.2f);
    place.SetFontSize(64.f);
    place.SetOutline({true, Color::FromHex(0x15171c), 2.5f});
    Text& lap = anchored("Lap", {0.5f, 1.f}, {0.f, -14.f}, {300.f, 40.f}).AddComponent<Text>();
    lap.SetText("LAP <color=#ffd64f>3</color>/5");
    lap.SetFont(FONT_SPARTAN_BOLD);
    lap.SetSlant(0.2f);
    lap.SetFontSize(34.f);
    lap.SetAlignment(Alignment::UpperCenter);
    lap.SetOutline({true, Color::FromHex(0x15171c), 2.f});

    // Boost gauge: a dark disc with a green ring filled two thirds, clockwise from the top.
    SceneObject& gauge = anchored("Gauge", {0.f, 0.f}, {24.f, 24.f}, {110.f, 110.f});
    Image& back = gauge.AddComponent<Image>();
    back.SetSprite(DiscSprite(110.f));
    back.SetColor(Color::FromHex(0x1d2129, 0.9f));
    SceneObject& ring = ui.world.CreateObject("Ring", gauge);
    // Inset by 8 on each side, the ring is 110 - 16 = 94 units across. The 47 given to the frame
    // sprite is half of that, which rounds the frame into a full circle.
    ring.AddComponent<RectTransform>().Stretch(8.f);
    Image& fill = ring.AddComponent<Image>();
    fill.SetSprite(RoundedFrameSprite(47.f, 9.f));
    fill.SetColor(Color::FromHex(Showcase::GREEN));
    fill.SetType(Image::Type::Filled);
    fill.SetFillMethod(Image::FillMethod::Radial360);
    fill.SetFillOrigin(2);
    // 0.66 of a turn is about 238 degrees clockwise from the top, so the ring ends at the lower
    // left. The right-hand sample is at 90 degrees, in the filled part; the left-hand one is at
    // about 289, in the gap.
    fill.SetFillAmount(0.66f);
    Text& boost = kit.Label(gauge, "66", {55.f, 55.f}, {80.f, 50.f}, 34.f, true, 0xffffff);
    boost.SetAlignment(Alignment::MiddleCenter);

    // Standings: eight rows in a masked viewport, scrolled so that one row is cut.
    SceneObject& board = anchored("Standings", {1.f, 0.5f}, {-16.f, -20.f}, {230.f, 250.f});
    board.AddComponent<Image>().SetSprite(kit.box);
    board.GetComponent<Image>()->SetType(Image::Type::Sliced);
    board.GetComponent<Image>()->SetColor(Color::FromHex(Showcase::PANEL, 0.92f));
    board.AddComponent<Mask>();
    SceneObject& rows = ui.world.CreateObject("Rows", board);
    rows.AddComponent<RectTransform>();
    VerticalLayoutSettings layout;
    layout.padding = {8.f, 8.f, 8.f, 8.f};
    // The content is 8 * 40 for the rows, 7 * 6 for the gaps and 16 for the padding, 378 units in
    // all. The board shows 250, which leaves 128 to scroll.
    layout.spacing = 6.f;
    layout.fitHeightToContent = true;
    rows.AddComponent<VerticalLayoutGroup>().SetSettings(layout);
    const char* names[] = {"Kid Rowan", "Mara Voss", "<b>You</b>", "Tibor Hale", "Ines Carro", "Jack Ode", "Lou Pike", "Sam Brand"};
    for (int i = 0; i < 8; ++i) {
        SceneObject& row = ui.world.CreateObject("Row", rows);
        // Only the height counts here: the layout group sets the row's width.
        row.AddComponent<RectTransform>().SetSizeDelta({0.f, 40.f});
        Image& plate = row.AddComponent<Image>();
        plate.SetSprite(kit.box);
        plate.SetType(Image::Type::Sliced);
        plate.SetColor(Color::FromHex(i == 2 ? Showcase::YELLOW : Showcase::FIELD));
        const unsigned ink = i == 2 ? 0x15171c : 0xffffff;
        kit.Label(row, std::to_string(i + 1), {22.f, 20.f}, {30.f, 40.f}, 22.f, true, ink).SetAlignment(Alignment::MiddleCenter);
        Text& name = kit.Label(row, names[i], {130.f, 20.f}, {160.f, 40.f}, 18.f, false, ink);
        name.SetLiteral(i != 2);  // player names come from outside; only our own row uses markup
    }
    ScrollView& scroll = board.AddComponent<ScrollView>();
    scroll.SetContent(RectOf(rows));
    // The bar is a child of the board, not of the rows, so it stays put while they scroll. Being
    // created after them, it is drawn on top.
    SceneObject& bar = ui.world.CreateObject("Bar", board);
    bar.AddComponent<RectTransform>().SetAnchors({1.f, 0.f}, {1.f, 1.f});
    RectOf(bar)->SetSizeDelta({4.f, -8.f});
    RectOf(bar)->SetAnchoredPosition({-4.f, 0.f});
    bar.AddComponent<Image>().SetColor(Color::FromHex(0xffffff, 0.5f));
    scroll.SetScrollbarHandle(RectOf(bar));
    // The content gets its height from the layout pass, so the pass must run before the offset is
    // set.
    ui.canvas.UpdateLayout(WIDE);
    // The top row starts 8 units down, so an offset of 30 pushes 22 of its 40 units above the
    // board. Without the mask it would cover the point 10 units above the board, where the test
    // expects sky.
    scroll.SetOffset(30.f);

    // Camera tabs: one group, one on.
    ToggleGroup& tabs = ui.canvasObject.AddComponent<ToggleGroup>();
    for (int i = 0; i < 2; ++i) {
        // Tabs are 120 wide and set 130 apart, leaving a gap of 10. The first has its right edge
        // 146 units from the canvas's edge, the second 16.
        SceneObject& tab = kit.Box(anchored("Tabs", {1.f, 0.f}, {-16.f - 130.f * static_cast<float>(1 - i), 16.f}, {120.f, 50.f}), "Tab",
                                   {60.f, 25.f}, {120.f, 50.f}, Showcase::FIELD);
        SceneObject& lit = kit.Box(tab, "On", {60.f, 6.f}, {96.f, 4.f}, Showcase::YELLOW);
        lit.GetComponent<Image>()->SetSprite({});
        kit.Label(tab, i == 0 ? "CHASE" : "BUMPER", {60.f, 25.f}, {120.f, 50.f}, 20.f, true, 0xffffff)
            .SetAlignment(Alignment::MiddleCenter);
        Toggle& toggle = tab.AddComponent<Toggle>();
        toggle.SetCheckGraphic(lit.GetComponent<Image>());
        toggle.SetGroup(&tabs);
        toggle.SetIsOn(i == 0);
    }

    const Shot shot = Render(ui, WIDE);
    ASSERT_EQ(shot.size, WIDE);
    shot.Save("widgets_race_wide.png");
    const float scale = ui.canvas.ScaleFactor();
    ExpectColor(shot.Pixel({500.f, 300.f}, scale), 0x8fc3e8, "sky between the widgets");
    // The list's top row is scrolled above the board and clipped by its mask.
    const CanvasRect boardRect = RectOf(board)->Rect();
    ExpectColor(shot.Pixel({boardRect.Center().x, boardRect.max.y + 10.f}, scale), 0x8fc3e8, "above the masked board");
    // The gauge ring is filled on its right (clockwise from the top) and empty on its left.
    const CanvasRect ringRect = RectOf(ring)->Rect();
    ExpectColor(shot.Pixel({ringRect.max.x - 4.f, ringRect.Center().y}, scale), Showcase::GREEN, "filled part of the ring");
    EXPECT_LT(shot.Pixel({ringRect.min.x + 4.f, ringRect.Center().y + 15.f}, scale)[1], 0x80) << "empty part of the ring";
}

}  // namespace
}  // namespace platform

/*
 * Builds a lit yard with falling crates and a themed control panel, then lets a test drive both
 * one frame at a time. The constructor opens the window, connects input and physics, and fills the
 * world, keeping pointers to the crates and widgets a test needs. Input helpers inject an event
 * and run a frame, so the world sees the event in that step. Time moves only through the scene's
 * own clock, and drawing is a separate call that does not advance it. A landing crate's contact
 * moves its dust emitter to the point of impact and fires it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/bridge/PhysicsDrawing.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/VerticalLayoutGroup.h"

namespace platform::testing {

constexpr IVec2 SHOWCASE_SIZE{640, 360};  ///< window pixels, which are also canvas units here

namespace theme {
// Colours are written as 0xRRGGBB. Opacity is not part of the number; it goes to Color::FromHex as
// a separate argument.
constexpr unsigned PANEL = 0x1d2129;
constexpr unsigned FIELD = 0x2b303b;
constexpr unsigned MUTED = 0x9aa1ad;
constexpr unsigned INK = 0x15171c;
constexpr unsigned YELLOW = 0xffd64f;
constexpr unsigned GREEN = 0xa6f007;
}  // namespace theme

/// Sends a burst of dust from the base of its body on the first touch of each landing.
class DustOnImpact : public Component, public ContactListener {
public:
    // Not owned. While it is null, contacts are ignored and not counted.
    ParticleSystem* dust = nullptr;
    float halfHeight = 0.5f;  ///< m from the body's centre to its base
    // Goes up once for each contact that passes the speed test, so a test can count landings
    // without looking at particles.
    int bursts = 0;

    // Contacts slower than 1 m/s along world up are dropped, so settling and sideways scrapes
    // raise no dust. A body falling at 3 m/s onto still ground gives 0 - (-3) = 3 and passes; one
    // sinking at 0.5 m/s gives 0.5 and returns early.
    void OnContactEnter(const Contact& contact) override {
        // The ground's velocity less ours: upwards while we come down onto it.
        if (!dust || math::Dot(contact.relativeVelocity, math::UP) < 1.f) return;
        // The base is taken straight down the world's y axis, whatever the tilt of the body. With
        // the centre at 0.5 and a half height of 0.5 the base is at 0, and the emitter goes to
        // 0.05, just above the floor.
        Vec3 base = GetTransform().Position();
        base.y -= halfHeight;
        dust->GetTransform().SetPosition(base + Vec3(0.f, 0.05f, 0.f));
        dust->Emit(60);
        ++bursts;
    }
};

/// A falling crate: body, box collider, lit mesh and the dust it throws up.
struct Crate {
    // The pointers refer to components that the world holds, so a Crate may be copied freely but
    // must not be used after its world is gone.
    Rigidbody* body = nullptr;
    DustOnImpact* impact = nullptr;
    ParticleSystem* dust = nullptr;
    float size = 1.f;  ///< m, edge of the cube
};

/// The controls of the panel, and the labels that show their values.
struct PanelWidgets {
    // Null until BuildPanel and BuildStandings have run; the objects belong to the world.
    Button* start = nullptr;
    Text* startCaption = nullptr;
    Toggle* lights = nullptr;
    Slider* laps = nullptr;
    Text* lapsValue = nullptr;
    InputField* name = nullptr;
    ScrollView* standings = nullptr;
};

/// A sunset dirt yard under a small themed panel, in one world on a clock the
/// test moves, drawn into an off-screen window. The window and the input
/// outlive the world: its meshes free GL objects, its widgets stop text entry.
struct ShowcaseScene {
    Window window;
    std::string windowError;
    // The yard and panel are built even when this is false, so a test has to look at it before
    // calling Draw. The reason for a failure is in windowError.
    bool hasGl = false;
    Input input;
    double now = 0.0;
    // The clock reads `now` through the captured `this`, so the scene has to stay at the address
    // where it was built. A copied or moved scene would carry a clock tied to the old object.
    World world{[this] { return now; }};
    Camera* camera = nullptr;
    // In the order BuildYard adds them: the 1 m crate first, then the 0.6 m one.
    std::vector<Crate> crates;
    SceneObject* canvasObject = nullptr;
    PanelWidgets panel;

    // Member initialisers have all run by the time this body starts, so BuildPanel can use
    // roundedBox although it is declared last.
    ShowcaseScene() {
        WindowSettings settings;
        settings.title = "Showcase";
        settings.size = SHOWCASE_SIZE;
        settings.offscreen = true;
        settings.vsync = false;
        settings.resizable = false;
        hasGl = window.Open(settings, windowError);
        world.GetService<CanvasInput>().SetInput(&input);
        world.GetService<CanvasInput>().SetDrawableSize(SHOWCASE_SIZE);
        ConnectPhysicsToDrawing(world);
        BuildYard();
        BuildPanel();
    }

    /// One frame at 60 fps: the world steps, then the input turns to the next frame.
    void Frame() {
        constexpr float FRAME = 1.f / 60.f;
        // The clock moves before the step, so whatever reads the time during the step sees the
        // time of this frame.
        now += FRAME;
        world.Step(FRAME);
        // Must come after the step. Events injected before Frame belong to the current input
        // frame, and turning it earlier would end that frame before the world had read them.
        input.BeginFrame();
    }

    // Down, MoveTo and Up all use touch id 0, so together they describe one finger; a test should
    // not start a second press before Up.
    void Down(Vec2 pixels) {
        input.InjectTouch(0, TouchPhase::Began, pixels);
        Frame();
    }
    void MoveTo(Vec2 pixels) {
        input.InjectTouch(0, TouchPhase::Moved, pixels);
        Frame();
    }
    void Up(Vec2 pixels) {
        input.InjectTouch(0, TouchPhase::Ended, pixels);
        Frame();
    }
    // Takes two frames, so the press and the release are seen in separate steps.
    void Tap(Vec2 pixels) {
        Down(pixels);
        Up(pixels);
    }
    /// Presses at `from` and moves to `to` in `steps` even moves, still holding.
    void DragHolding(Vec2 from, Vec2 to, int steps = 6) {
        // The press uses a frame of its own, so a drag with the default 6 steps lasts 7 frames.
        // The caller ends it with Up.
        Down(from);
        // From x = 0 to x = 60 in 6 steps the touch visits 10, 20, 30, 40, 50 and 60. The last
        // ratio is exactly 1, which puts the touch on `to`. With zero steps only the press
        // happens.
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    // Runs one frame with the key down and one with it released, so that pressing the same key
    // again counts as a new press.
    void Press(Key key) {
        input.InjectKey(key, true);
        Frame();
        input.InjectKey(key, false);
        Frame();
    }
    void Type(const std::string& utf8) {
        input.InjectText(utf8);
        Frame();
    }

    // The canvas is drawn second so that the panel lies over the yard. The world is not stepped,
    // so drawing twice shows the same moment.
    void Draw() {
        const IVec2 size = window.DrawableSize();
        world.GetService<Renderer>().Render(size);
        world.GetService<CanvasRenderer>().Draw(world, size);
    }

    // ---- the yard ----

    static std::shared_ptr<Material> Lit(unsigned rgb, float glossiness = 0.f) {
        // Each call makes a new material. To share one among several objects, keep the result and
        // pass it again, as the tyres do.
        auto material = Material::Create("Standard");
        material->SetMainColor(Color::FromHex(rgb));
        material->SetFloat("Glossiness", glossiness);
        return material;
    }

    // Returns the renderer rather than the object; callers reach the object through Owner() to add
    // colliders or a body. No collider is added here, so a bare prop is only scenery.
    MeshRenderer& Prop(const std::string& name, std::shared_ptr<Mesh> mesh, Vec3 position, Vec3 scale, std::shared_ptr<Material> material) {
        SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(std::move(mesh));
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }

    void BuildYard() {
        RenderSettings& air = world.GetService<Renderer>().Settings();
        air.ambient = Color::FromHex(0x5a4a5e);
        air.skyTop = Color::FromHex(0x2c3a78);
        air.skyHorizon = Color::FromHex(0xf49a5a);
        air.skyGround = Color::FromHex(0x7a4a30);
        air.fogMode = FogMode::Linear;
        air.fogColor = Color::FromHex(0xe8966a);
        // The fog thickens evenly from 10 to 60 m, so something 35 m away is half hidden. The
        // camera stands 5.6 m behind the centre of a floor 120 m wide, which puts the far edge
        // 65.6 m ahead, past the end of the fog, where its hard line does not show.
        air.fogStart = 10.f;
        air.fogEnd = 60.f;

        SceneObject& sunObject = world.CreateObject("Sun");
        // Negative pitch points upwards here, as the dust emitters show, so 16 degrees aims the
        // light slightly down, like a sun near the horizon.
        sunObject.GetTransform().SetEulerAngles({16.f, -42.f, 0.f});
        Light& sun = sunObject.AddComponent<Light>();
        sun.SetType(LightType::Directional);
        sun.SetColor(Color::FromHex(0xffc38a));
        sun.SetIntensity(1.25f);

        // The yard's floor: a clay plane with a slab below it for bodies to land on.
        MeshRenderer& ground = Prop("Ground", Mesh::Plane(Vec2(120.f), 12), Vec3(0.f), Vec3(1.f), Lit(0xc47a48));
        ground.SetStatic(true);
        auto& slab = ground.Owner().AddComponent<BoxCollider>();
        // The slab is 1 m thick and centred at -0.5, so its top is at -0.5 + 0.5 = 0, level with
        // the visible plane. Change the thickness and the centre together, or crates will float or
        // sink.
        slab.SetSize({120.f, 1.f, 120.f});
        slab.SetCenter({0.f, -0.5f, 0.f});

        // The oval's racing groove, and tyre stacks along its far edge.
        Prop("Groove", Mesh::Plane(Vec2(1.f)), {0.f, 0.01f, 0.4f}, {120.f, 1.f, 4.f}, Lit(0x8f4c2b)).SetStatic(true);
        // Two materials serve all 24 tyres.
        const auto rubber = Lit(0x202228, 0.3f);
        const auto paint = Lit(0xf2f2ee, 0.3f);
        for (int i = 0; i < 8; ++i)
            for (int layer = 0; layer < 3; ++layer) {
                // Eight stacks run from x = -7 to x = -7 + 2.4 * 7 = 9.8, with layers centred at
                // heights 0.14, 0.42 and 0.70.
                const Vec3 at{-7.f + 2.4f * static_cast<float>(i), 0.14f + 0.28f * static_cast<float>(layer), 6.5f};
                // Only the top tyre of stacks 0, 2, 4 and 6 is painted; the other twenty are
                // rubber.
                Prop("Tyre", Mesh::Cylinder(), at, {0.9f, 0.26f, 0.9f}, layer == 2 && i % 2 == 0 ? paint : rubber).SetStatic(true);
            }

        camera = &world.CreateObject("Camera").AddComponent<Camera>();
        camera->Owner().SetTag("MainCamera");
        camera->SetFieldOfView(50.f);
        camera->SetFarClip(200.f);
        // The position has to be set before LookAt, which works out the rotation from where the
        // camera stands.
        camera->GetTransform().SetPosition({-1.4f, 1.55f, -5.6f});
        camera->GetTransform().LookAt({-0.8f, 0.85f, 0.f});

        // The crates fall from different heights: the large one's base starts at 3 - 0.5 = 2.5 m,
        // the small one's at 3.4 - 0.3 = 3.1 m. The large one therefore lands first. Their centres
        // are about 1.43 m apart seen from above, enough to keep them from touching as they fall.
        AddCrate("Crate", 1.f, {0.2f, 3.f, 0.f}, 25.f, 0xd7263d);
        AddCrate("Small crate", 0.6f, {1.5f, 3.4f, -0.6f}, -20.f, 0x1e88e5);
    }

    // Builds the crate on a Prop, gives it a body and collider, then makes a separate dust object
    // and links the two through DustOnImpact. `start` is the centre of the cube, not its base.
    void AddCrate(const std::string& name, float size, Vec3 start, float yawDegrees, unsigned rgb) {
        MeshRenderer& mesh = Prop(name, Mesh::Cube(), start, Vec3(size), Lit(rgb, 0.5f));
        SceneObject& object = mesh.Owner();
        object.GetTransform().SetEulerAngles({0.f, yawDegrees, 0.f});
        Crate crate;
        crate.size = size;
        crate.body = &object.AddComponent<Rigidbody>();
        // Mass follows volume at 20 kg per cubic metre: 20 kg for the 1 m crate, and 20 * 0.216 =
        // 4.32 kg for the 0.6 m one.
        crate.body->SetMass(20.f * size * size * size);
        crate.body->SetInterpolation(BodyInterpolation::Interpolate);
        object.AddComponent<BoxCollider>();  // 1 m, scaled with the object

        // A root object rather than a child of the crate, so the dust does not turn or tumble with
        // it. Its position is set at each impact.
        SceneObject& dustObject = world.CreateObject(name + " dust");
        dustObject.GetTransform().SetEulerAngles({-90.f, 0.f, 0.f});  // the cone opens upwards
        crate.dust = &dustObject.AddComponent<ParticleSystem>();
        ParticleSettings dust;
        // With no start, no loop and a zero rate, the system emits nothing by itself; particles
        // come from the Emit call in OnContactEnter.
        dust.playOnStart = false;
        dust.looping = false;
        dust.rateOverTime = 0.f;
        // A fixed seed taken from the colour makes the dust repeat from run to run, while the two
        // crates still get different patterns.
        dust.seed = static_cast<std::uint32_t>(rgb);
        dust.shape = ParticleShape::Cone;
        dust.angle = 75.f;
        // A little more than half the crate's edge, 0.55 m against 0.5 m for the large crate, so
        // that dust also starts outside the crate's sides.
        dust.radius = 0.55f * size;
        dust.startSpeed = {0.8f, 2.4f};
        dust.startLifetime = {1.6f, 2.6f};
        dust.startSize = {0.35f * size, 0.8f * size};
        dust.startColorA = Color::FromHex(0xe2b48a, 0.85f);
        dust.startColorB = Color::FromHex(0xc98d60, 0.6f);
        dust.gravityScale = 0.35f;
        dust.drag = 0.9f;
        // Alpha eases from 1 to 0.7 over the first 70% of a particle's life, then drops to 0, so
        // particles fade out instead of vanishing.
        dust.colorOverLife = {{0.f, Color{1.f, 1.f, 1.f, 1.f}}, {0.7f, Color{1.f, 1.f, 1.f, 0.7f}}, {1.f, Color{1.f, 1.f, 1.f, 0.f}}};
        dust.collides = true;
        dust.bounce = 0.15f;
        dust.dampen = 0.4f;
        crate.dust->SetSettings(dust);
        auto look = Material::Create("ParticleLit");
        look->SetMainTexture(Texture::SoftDot());
        crate.dust->SetMaterial(look);
        ConnectParticleCollisions(world, *crate.dust);

        crate.impact = &object.AddComponent<DustOnImpact>();
        // Until this is set the new component ignores contacts, so it has to be filled in before
        // the first step.
        crate.impact->dust = crate.dust;
        crate.impact->halfHeight = 0.5f * size;
        crates.push_back(crate);
    }

    // ---- the panel ----

    /// An object placed by its centre inside `parent`, in canvas units.
    SceneObject& Widget(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
        SceneObject& object = world.CreateObject(name, parent);
        // Place takes the lower left corner, so half the size is subtracted from the centre. The
        // panel at (122, 180) with size (220, 336) starts at (12, 12) and ends at (232, 348), a
        // margin of 12 on a canvas 360 high.
        object.AddComponent<RectTransform>().Place({0.f, 0.f}, centre - size * 0.5f, size);
        return object;
    }
    // Sliced drawing keeps the rounded corners in shape at any box size. Callers that want a plain
    // bar replace the sprite afterwards.
    Image& Box(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size, unsigned rgb, float alpha = 1.f) {
        Image& image = Widget(parent, name, centre, size).AddComponent<Image>();
        image.SetSprite(roundedBox);
        image.SetType(Image::Type::Sliced);
        image.SetColor(Color::FromHex(rgb, alpha));
        return image;
    }
    Text& Label(SceneObject& parent, const std::string& value, Vec2 centre, Vec2 size, float fontSize, unsigned rgb, bool display = false) {
        Text& text = Widget(parent, "Label", centre, size).AddComponent<Text>();
        text.SetText(value);
        text.SetFontSize(fontSize);
        text.SetColor(Color::FromHex(rgb));
        // Labels lie over the controls they describe, and START covers its whole button. As
        // raycast targets they would take the touches meant for the control.
        text.SetRaycastTarget(false);
        if (display) {
            text.SetFont(FONT_SPARTAN_BOLD);
            text.SetSlant(0.2f);
        }
        return text;
    }

    void BuildPanel() {
        canvasObject = &world.CreateObject("Canvas");
        Canvas& canvas = canvasObject->AddComponent<Canvas>();
        canvas.SetScaling({Vec2(SHOWCASE_SIZE)});
        // Positions below are measured from the panel's lower left corner, not the canvas's.
        // Start, at (110, 32) in the panel, is at (122, 44) on the canvas.
        SceneObject& root = Box(*canvasObject, "Panel", {122.f, 180.f}, {220.f, 336.f}, theme::PANEL, 0.94f).Owner();

        // Badge and title.
        Image& badge = Widget(root, "Badge", {28.f, 312.f}, {26.f, 26.f}).AddComponent<Image>();
        badge.SetSprite(DiscSprite(26.f));
        badge.SetColor(Color::FromHex(theme::GREEN));
        Label(root, "7", {28.f, 312.f}, {26.f, 26.f}, 17.f, theme::INK, true).SetAlignment(Alignment::MiddleCenter);
        Label(root, "DIRT YARD", {126.f, 311.f}, {160.f, 34.f}, 27.f, 0xffffff, true);
        Box(root, "Accent", {50.f, 290.f}, {72.f, 3.f}, theme::YELLOW).SetSprite({});

        // Driver name.
        Label(root, "DRIVER", {110.f, 274.f}, {196.f, 16.f}, 12.f, theme::MUTED);
        Image& field = Box(root, "Name", {110.f, 253.f}, {196.f, 28.f}, theme::FIELD);
        panel.name = &field.Owner().AddComponent<InputField>();
        panel.name->SetContentType(InputField::ContentType::Name);
        panel.name->SetCharacterLimit(16);
        panel.name->SetTextComponent(&Label(field.Owner(), "", {98.f, 14.f}, {180.f, 28.f}, 15.f, 0xffffff));
        // The hint uses the same rectangle as the typed text, 8 to 188 across the field, so the
        // two line up.
        Text& hint = Label(field.Owner(), "Your name", {98.f, 14.f}, {180.f, 28.f}, 15.f, theme::MUTED);
        panel.name->SetPlaceholder(&hint);
        Image& caret = Box(field.Owner(), "Caret", {0.f, 0.f}, {2.f, 16.f}, theme::YELLOW);
        caret.SetSprite({});
        panel.name->SetCaret(RectOf(caret.Owner()));

        // Laps.
        Label(root, "LAPS", {110.f, 224.f}, {196.f, 16.f}, 12.f, theme::MUTED);
        // The track covers 12 to 172 across the panel and the number beside it 176 to 212, which
        // leaves a gap of 4.
        Image& track = Box(root, "Laps", {92.f, 206.f}, {160.f, 8.f}, theme::FIELD);
        Image& fill = Box(track.Owner(), "Fill", {0.f, 0.f}, {0.f, 0.f}, theme::GREEN);
        RectOf(fill.Owner())->SetSizeDelta({0.f, 0.f});
        Image& knob = Widget(track.Owner(), "Knob", {0.f, 0.f}, {20.f, 20.f}).AddComponent<Image>();
        knob.SetSprite(DiscSprite(20.f));
        // With anchors stretched over the track's height of 8, a size delta of 12 gives 20,
        // matching the width and the disc sprite. If the track's height changes, this has to
        // change too or the knob becomes oval.
        RectOf(knob.Owner())->SetSizeDelta({20.f, 12.f});
        panel.laps = &track.Owner().AddComponent<Slider>();
        panel.laps->SetTargetGraphic(&knob);
        panel.laps->SetFillRect(RectOf(fill.Owner()));
        panel.laps->SetHandleRect(RectOf(knob.Owner()));
        // The range is set before the value so that 8 is already inside it.
        panel.laps->SetMinValue(1.f);
        panel.laps->SetMaxValue(20.f);
        panel.laps->SetWholeNumbers(true);
        panel.laps->SetValue(8.f);
        // Starts with the same 8 given to the slider. The listener is added after SetValue and so
        // does not run for that first value; change both together.
        panel.lapsValue = &Label(root, "8", {194.f, 207.f}, {36.f, 26.f}, 22.f, theme::YELLOW, true);
        panel.lapsValue->SetAlignment(Alignment::MiddleCenter);
        // Captures `this`, another reason the scene must not move. The cast drops fractions, which
        // loses nothing while the slider keeps to whole numbers.
        panel.laps->onValueChanged.Add([this](float laps) { panel.lapsValue->SetText(std::to_string(static_cast<int>(laps))); });

        // Floodlights.
        Label(root, "Floodlights", {80.f, 172.f}, {136.f, 26.f}, 15.f, 0xffffff);
        Image& box = Box(root, "Lights", {196.f, 172.f}, {26.f, 26.f}, theme::FIELD);
        // Centred in the 26 unit box and 16 wide, the mark spans 5 to 21 and leaves a border of 5.
        Image& check = Box(box.Owner(), "Check", {13.f, 13.f}, {16.f, 16.f}, theme::GREEN);
        panel.lights = &box.Owner().AddComponent<Toggle>();
        panel.lights->SetCheckGraphic(&check);

        BuildStandings(root);

        // Start.
        Image& start = Box(root, "Start", {110.f, 32.f}, {196.f, 36.f}, theme::YELLOW);
        panel.start = &start.Owner().AddComponent<Button>();
        panel.startCaption = &Label(start.Owner(), "START", {98.f, 18.f}, {196.f, 36.f}, 22.f, theme::INK, true);
        panel.startCaption->SetAlignment(Alignment::MiddleCenter);
        // Runs after the last widget is added, so their rectangles are worked out before the first
        // frame.
        canvas.UpdateLayout(SHOWCASE_SIZE);
    }

    /// Six rows in a masked viewport, more than it can show at once.
    void BuildStandings(SceneObject& root) {
        Image& viewport = Box(root, "Standings", {110.f, 100.f}, {196.f, 88.f}, 0x15181e);
        // Mask and ScrollView sit on the same object, the viewport, and Rows is the child that
        // moves beneath it.
        viewport.Owner().AddComponent<Mask>();
        SceneObject& rows = world.CreateObject("Rows", viewport.Owner());
        rows.AddComponent<RectTransform>();
        VerticalLayoutSettings layout;
        layout.padding = {4.f, 10.f, 4.f, 4.f};
        layout.spacing = 4.f;
        // Six rows of 24 with five gaps of 4 already need 164 units against 88 visible. Fitting
        // the height to the rows gives the scroll view its full content to move through.
        layout.fitHeightToContent = true;
        rows.AddComponent<VerticalLayoutGroup>().SetSettings(layout);
        const char* names[] = {"Kid Rowan", "Mara Voss", "Tibor Hale", "Ines Carro", "Lou Pike", "Sam Brand"};
        for (int i = 0; i < 6; ++i) {
            SceneObject& row = world.CreateObject("Row", rows);
            row.AddComponent<RectTransform>().SetSizeDelta({0.f, 24.f});
            Image& plate = row.AddComponent<Image>();
            plate.SetSprite(roundedBox);
            plate.SetType(Image::Type::Sliced);
            // The first row stands out as the leader; its ink turns dark as well, since white
            // would be hard to read on yellow.
            plate.SetColor(Color::FromHex(i == 0 ? theme::YELLOW : theme::FIELD));
            const unsigned ink = i == 0 ? theme::INK : 0xffffff;
            Label(row, std::to_string(i + 1), {14.f, 12.f}, {20.f, 24.f}, 15.f, ink, true).SetAlignment(Alignment::MiddleCenter);
            Label(row, names[i], {100.f, 12.f}, {140.f, 24.f}, 14.f, ink).SetLiteral(true);
        }
        panel.standings = &viewport.Owner().AddComponent<ScrollView>();
        panel.standings->SetContent(RectOf(rows));
        Image& bar = Widget(viewport.Owner(), "Bar", {0.f, 0.f}, {0.f, 0.f}).AddComponent<Image>();
        RectTransform& barRect = *RectOf(bar.Owner());
        // Anchored to the full height of the right edge with the pivot on its right side. The size
        // delta makes the bar 3 wide and 88 - 8 = 80 high, and the offset of -3 places it from 190
        // to 193 across the viewport.
        barRect.SetAnchors({1.f, 0.f}, {1.f, 1.f});
        barRect.SetPivot({1.f, 0.5f});
        barRect.SetSizeDelta({3.f, -8.f});
        barRect.SetAnchoredPosition({-3.f, 0.f});
        bar.SetColor(Color::FromHex(theme::GREEN, 0.8f));
        panel.standings->SetScrollbarHandle(&barRect);
    }

    // Used by Box and by the standings rows. Its initialiser runs before the constructor body, and
    // so before the window is opened.
    Sprite roundedBox = RoundedBoxSprite(6.f);
};

}  // namespace platform::testing

/*
 * Feeds touches and keys to the input manager and checks the commands its handler receives, then
 * covers two small helpers, one for the drag threshold and one that relays pointer events. The
 * manager is stepped by the world, reads the current input and talks to one active handler, which
 * here just records. Key and swipe input each have their own switch, and timing is counted in
 * frames of 0.05 s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RectTransform.h"
#include "vehicle/InputManager.h"
#include "vehicle/KALDUITouchSectorEventHandler.h"
#include "vehicle/Sensitivity.h"

namespace {

using Command = InputManager::Command;
using platform::Key;
using platform::TouchPhase;
using platform::Vec2;

// Stands in for a menu: it names the object it wants selected, null by default, and keeps the
// commands in the order they arrive.
struct RecordingHandler : InputManager::IInputHandler {
    platform::SceneObject* wanted = nullptr;
    std::vector<Command> commands;
    platform::SceneObject* GetSelectedObject() override { return wanted; }
    void SetFocus(bool) override {}
    void OnInputCommand(Command command) override { commands.push_back(command); }
};

struct InputManagerFixture : ::testing::Test {
    static constexpr float FRAME = 0.05f;
    double now = 0.0;
    platform::Input input;
    platform::World world{[this] { return now; }};
    // Member order matters: the world's clock reads the time above, and the manager is created
    // inside the world.
    InputManager& manager = world.CreateObject("Input").AddComponent<InputManager>();
    RecordingHandler handler;

    InputManagerFixture() {
        platform::Input::SetCurrent(&input);
        manager.SetCurrentActiveInputHandler(&handler);
    }
    ~InputManagerFixture() override {
        // The manager holds a pointer to the handler, which is destroyed before the world, so the
        // world quits first.
        world.Quit();
        platform::Input::SetCurrent(nullptr);
    }
    void Frame() {
        now += FRAME;
        world.Step(FRAME);
        input.BeginFrame();
    }
};

// A binding alone is not enough. With both control switches left off, a full press and release
// sends nothing.
TEST_F(InputManagerFixture, StaysIdleUntilItsInputsAreSwitchedOn) {
    manager.KeyBindings = {{Key::Right, Command::Right}};
    input.InjectKey(Key::Right, true);
    Frame();
    input.InjectKey(Key::Right, false);
    Frame();
    EXPECT_TRUE(handler.commands.empty());
}

TEST_F(InputManagerFixture, QuickSwipesSendTheirMainDirection) {
    manager.SwipeControls = true;
    struct Case {
        Vec2 move;
        int frames;  ///< from touch to lift
        std::vector<Command> expected;
    };
    const Case cases[] = {
        {{-60.f, 0.f}, 6, {Command::Left}},  // 0.3 s
        {{-60.f, 0.f}, 12, {}},              // 0.6 s is too slow
        {{45.f, 45.f}, 4, {Command::Up}},    // a diagonal counts as vertical
        {{0.f, -30.f}, 2, {}},               // too short
    };
    for (const Case& c : cases) {
        handler.commands.clear();
        const Vec2 start{400.f, 200.f};
        input.InjectTouch(0, TouchPhase::Began, start);
        // The touch lasts this many frames before it lifts: 6 × 0.05 = 0.3 s counts as a swipe, 12
        // × 0.05 = 0.6 s does not.
        for (int i = 0; i < c.frames; ++i) Frame();
        input.InjectTouch(0, TouchPhase::Ended, start + c.move);
        Frame();
        // A second frame after the lift would expose a command sent twice.
        Frame();
        EXPECT_EQ(handler.commands, c.expected) << c.move.x << ", " << c.move.y << " in " << c.frames << " frames";
    }
}

TEST_F(InputManagerFixture, ATapOfAKeySendsOnReleaseAndAHeldKeyRepeatsAfterEachWait) {
    manager.KeyboardControls = true;
    manager.KeyBindings = {{Key::Down, Command::Down}, {Key::Return, Command::Submit}};
    input.InjectKey(Key::Return, true);
    Frame();
    EXPECT_TRUE(handler.commands.empty());
    input.InjectKey(Key::Return, false);
    Frame();
    EXPECT_EQ(handler.commands, std::vector<Command>{Command::Submit});

    handler.commands.clear();
    // A constant curve makes each wait 0.2 s, which is four frames, however long the key has been
    // held.
    manager.KeyHeldFalloffCurve = platform::Curve::Constant(0.f, 1.f, 0.2f);
    input.InjectKey(Key::Down, true);
    Frame();
    Frame();  // its second frame
    EXPECT_EQ(handler.commands.size(), 1u);
    // Five more frames are 0.25 s: past the first wait but short of a second, so exactly one
    // repeat is due.
    for (int i = 0; i < 5; ++i) Frame();  // past one wait of 0.2 s
    EXPECT_EQ(handler.commands.size(), 2u);
    input.InjectKey(Key::Down, false);
    Frame();
    EXPECT_EQ(handler.commands.size(), 2u) << "a release while waiting sends nothing more";
}

TEST_F(InputManagerFixture, KeyNavigationLeavesATextFieldSelected) {
    manager.KeyboardControls = true;
    platform::SceneObject& button = world.CreateObject("Button");
    platform::SceneObject& field = world.CreateObject("Field");
    field.AddComponent<platform::RectTransform>();
    field.AddComponent<platform::InputField>();
    handler.wanted = &button;
    Frame();
    EXPECT_EQ(manager.CurrentSelection(), &button);
    // The handler still wants the button, so the next frame would move the selection back there if
    // the field did not hold text input.
    manager.SetCurrentSelection(&field);
    Frame();
    EXPECT_EQ(manager.CurrentSelection(), &field);
}

TEST(SensitivityTest, DragThresholdGrowsWithPixelDensityInWholePixels) {
    EXPECT_EQ(Sensitivity::DragThresholdFor(6, 210, 326.f), 9);
    // The result is cut down, not rounded: 6 × 160 / 210 = 4.57 gives 4, and 6 × 326 / 210 = 9.31
    // gives 9.
    EXPECT_EQ(Sensitivity::DragThresholdFor(6, 210, 160.f), 4);
    platform::World world{[] { return 0.0; }};
    auto& events = world.GetService<platform::CanvasInput>();
    events.SetSettings({10.f, 326.7f});
    world.CreateObject("Events").AddComponent<Sensitivity>();
    world.Step(0.02f);
    EXPECT_NEAR(events.DragThresholdPixels(), 9.f, 1e-4f);
}

TEST(KALDUITouchSectorEventHandlerTest, ForwardsDownUpAndDragButNeverClicks) {
    platform::World world{[] { return 0.0; }};
    auto& relay = world.CreateObject("Sector").AddComponent<KALDUITouchSectorEventHandler>();
    using Type = KALDUITouchSectorEventHandler::EventTriggerType;
    std::vector<Type> heard;
    for (Type type : {Type::PointerDown, Type::PointerUp, Type::PointerClick, Type::Drag}) {
        KALDUITouchSectorEventHandler::Entry entry;
        entry.eventID = type;
        // The type is captured by value because the loop variable is gone by the time the event
        // fires.
        entry.callback->Add([&heard, type](const platform::PointerEvent&) { heard.push_back(type); });
        relay.delegates.push_back(entry);
    }
    relay.delegates.push_back({Type::Drag, nullptr});  // skipped
    const platform::PointerEvent event;
    relay.OnPointerDown(event);
    relay.OnDrag(event);
    relay.OnPointerClick(event);
    relay.OnPointerUp(event);
    // The order is that of the calls above. The click is missing although a listener was
    // registered for it.
    EXPECT_EQ(heard, (std::vector<Type>{Type::PointerDown, Type::Drag, Type::PointerUp}));
}

}  // namespace

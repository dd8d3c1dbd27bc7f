#pragma once

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/RectTransform.h"
#include "vehicle/touch/TouchRig.h"
#include "vehicle/touch/TouchRigLayouts.h"
#include "vehicle/touch/TouchWheel.h"
#include "vehicle/touch/VirtualInput.h"

/// The three touch rigs on an 800 x 450 canvas (a pixel is a canvas unit), fed by
/// an injected input on a clock the test moves a frame at a time.
struct TouchRigFixture : ::testing::Test {
    static constexpr platform::IVec2 SCREEN{800, 450};

    double now = 0.0;
    platform::Input input;  // outlives the world
    platform::World world{[this] { return now; }};
    platform::SceneObject& canvasObject = world.CreateObject("Canvas");
    platform::Canvas& canvas = canvasObject.AddComponent<platform::Canvas>();
    VirtualInput& axes = world.GetService<VirtualInput>();
    TouchRig& arrows = TouchRigLayouts::BuildArrows(canvasObject);
    TouchWheel* wheel = nullptr;
    TouchRig& wheelRig = TouchRigLayouts::BuildWheel(canvasObject, wheel);
    TouchRig& tilt = TouchRigLayouts::BuildTilt(canvasObject);
    float frameTime = 1.f / 60.f;

    TouchRigFixture() {
        world.GetService<platform::CanvasInput>().SetInput(&input);
        world.GetService<platform::CanvasInput>().SetDrawableSize(SCREEN);
        axes.SetInput(&input);
        canvas.UpdateLayout(SCREEN);
    }

    void Frame() {
        now += frameTime;
        world.Step(frameTime);
        input.BeginFrame();
    }
    /// Frames until `seconds` have passed (rounded to whole frames).
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / frameTime));
        for (int i = 0; i < frames; ++i) Frame();
    }
    /// Only `shown` of the three rigs on screen.
    void ShowOnly(TouchRig& shown) {
        for (TouchRig* rig : {&arrows, &wheelRig, &tilt}) rig->Show(rig == &shown);
        canvas.UpdateLayout(SCREEN);
    }

    /// The centre of a rig's widget, in pixels.
    platform::Vec2 CentreOf(const TouchRig& rig, const std::string& name) const {
        for (platform::SceneObject* child : rig.Owner().Children())
            if (child->Name() == name) return platform::RectOf(*child)->Rect().Center();
        ADD_FAILURE() << "no widget " << name;
        return {};
    }
    void Touch(int finger, platform::TouchPhase phase, platform::Vec2 at) { input.InjectTouch(finger, phase, at); }

    float Horizontal() const { return axes.GetAxis(VirtualInput::HORIZONTAL); }
    float Vertical() const { return axes.GetAxis(VirtualInput::VERTICAL); }
};

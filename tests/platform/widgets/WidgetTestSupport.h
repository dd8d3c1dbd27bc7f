#pragma once

#include <string>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"

namespace platform::testing {

/// A world with a canvas, driven by injected pointers on a clock the test moves.
/// Pointer positions are window pixels; at the default 800x450 they equal canvas units.
struct WidgetWorld {
    double now = 0.0;
    Input input;  // outlives the world, whose widgets stop text entry as they go
    World world{[this] { return now; }};
    SceneObject& canvasObject = world.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();

    explicit WidgetWorld(IVec2 drawable = {800, 450}) {
        world.GetService<CanvasInput>().SetInput(&input);
        Resize(drawable);
    }

    void Resize(IVec2 drawable) {
        world.GetService<CanvasInput>().SetDrawableSize(drawable);
        canvas.UpdateLayout(drawable);
    }

    /// An object with a RectTransform placed by its centre, and optionally an image.
    SceneObject& Widget(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size, bool withImage = true) {
        SceneObject& object = world.CreateObject(name, parent);
        object.AddComponent<RectTransform>().Place({0.f, 0.f}, centre - size * 0.5f, size);
        if (withImage) object.AddComponent<Image>();
        return object;
    }
    SceneObject& Widget(const std::string& name, Vec2 centre, Vec2 size, bool withImage = true) {
        return Widget(canvasObject, name, centre, size, withImage);
    }

    void Frame(float seconds = 1.f / 60.f) {
        now += seconds;
        world.Step(seconds);
        input.BeginFrame();
    }
    void Down(Vec2 pixels, int finger = 0) {
        input.InjectTouch(finger, TouchPhase::Began, pixels);
        Frame();
    }
    void MoveTo(Vec2 pixels, int finger = 0) {
        input.InjectTouch(finger, TouchPhase::Moved, pixels);
        Frame();
    }
    void Up(Vec2 pixels, int finger = 0) {
        input.InjectTouch(finger, TouchPhase::Ended, pixels);
        Frame();
    }
    void Tap(Vec2 pixels) {
        Down(pixels);
        Up(pixels);
    }
    /// Press, move in `steps` equal moves, release at `to`.
    void Drag(Vec2 from, Vec2 to, int steps = 5) {
        Down(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Up(to);
    }
};

}  // namespace platform::testing

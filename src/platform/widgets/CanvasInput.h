#pragma once

#include <map>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/PointerHandler.h"

namespace platform {

class Canvas;
class Graphic;
class Input;
class World;

struct CanvasInputSettings {
    float dragThreshold = 10.f;  ///< pixels at 160 dpi that a press moves before it becomes a drag
    float dpi = 160.f;           ///< pixels per inch of the screen
};

/// What a pointer hits: the topmost graphic and the canvas it belongs to.
struct CanvasHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vec2 position{0.f};  ///< canvas units
};

/// Turns the world's pointers into widget events (see `PointerHandler`).
///
/// Once a frame, at the frame's end, it reads the touches of `Input` (the
/// mouse is finger 0), lays out every canvas for the drawable size, and
/// delivers events synchronously. Canvases are tried from the highest sort
/// order down, widgets from the last drawn up; masks clip hits, groups that
/// do not block raycasts let them through, and graphics that are not raycast
/// targets are ignored. A disabled control is still hit, so its press goes
/// nowhere else.
class CanvasInput {
public:
    explicit CanvasInput(World& world);
    ~CanvasInput();
    CanvasInput(const CanvasInput&) = delete;
    CanvasInput& operator=(const CanvasInput&) = delete;

    /// The input to read; the running game's by default.
    void SetInput(Input* input) { input_ = input; }
    Input* GetInput() const;
    /// Pixels of the drawable area (the renderer sets it each frame).
    void SetDrawableSize(IVec2 size) { drawableSize_ = size; }
    IVec2 DrawableSize() const { return drawableSize_; }
    const CanvasInputSettings& Settings() const { return settings_; }
    void SetSettings(const CanvasInputSettings& settings) { settings_ = settings; }
    float DragThresholdPixels() const { return settings_.dragThreshold * settings_.dpi / 160.f; }

    /// Reads this frame's pointers and delivers their events (called at each frame's end).
    void Process();
    /// The topmost hit at a window pixel, or an empty hit.
    CanvasHit Raycast(Vec2 screenPixels) const;
    /// Every active canvas, lowest sort order first (the order they were made in breaks ties).
    std::vector<Canvas*> SortedCanvases() const;
    /// Whether any pointer is pressing a widget now (the game ignores such touches).
    bool IsPointerOverWidget(int pointerId) const;

private:
    struct Press {
        Handle<SceneObject> hitObject;  ///< what the press landed on
        Handle<Component> pressed;      ///< its handler, cleared once a drag takes over
        Handle<Component> dragged;
        Handle<Component> canvas;
        bool overWidget = false;
        Vec2 pressPixels{0.f};
        Vec2 lastPixels{0.f};
        bool dragging = false;
    };

    void Begin(int pointerId, Vec2 pixels);
    void Move(int pointerId, Vec2 pixels);
    void End(int pointerId, Vec2 pixels, bool cancelled);
    void Scroll(float amount) const;
    PointerEvent MakeEvent(int pointerId, const Press& press, Vec2 pixels) const;

    World& world_;
    Input* input_ = nullptr;
    IVec2 drawableSize_{800, 450};
    CanvasInputSettings settings_;
    std::map<int, Press> presses_;
    Handle<Component> selected_;
    std::uint64_t frameEndedId_ = 0;
};

}  // namespace platform

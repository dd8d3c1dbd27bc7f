#pragma once

#include "platform/math/Math.h"

namespace platform {

class Canvas;

/// One pointer's state as a widget hears of it.
struct PointerEvent {
    int pointerId = 0;         ///< the finger (the mouse is finger 0)
    Vec2 position{0.f};        ///< canvas units of the canvas that was hit
    Vec2 delta{0.f};           ///< canvas units moved since the last event of this press
    Vec2 pressPosition{0.f};   ///< canvas units where the press began
    Vec2 screenPosition{0.f};  ///< window pixels, origin bottom-left
    Canvas* canvas = nullptr;
};

/// Implemented by components that react to pointers on their object's widgets.
///
/// A press goes to the nearest handler at or above the topmost widget under
/// the pointer. Up follows every down. Click follows an up over the same
/// handler, unless the press turned into a drag. A press that moves further
/// than the drag threshold becomes a drag of the nearest handler that
/// `HandlesDrag`; when that is another handler, the pressed one hears Up and
/// no click. `OnDeselect` tells the last pressed handler that a press began
/// somewhere else (input fields end editing on it).
class PointerHandler {
public:
    virtual void OnPointerDown(const PointerEvent& event) { (void)event; }
    virtual void OnPointerUp(const PointerEvent& event) { (void)event; }
    virtual void OnPointerClick(const PointerEvent& event) { (void)event; }
    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent& event) { (void)event; }
    virtual void OnDrag(const PointerEvent& event) { (void)event; }
    virtual void OnEndDrag(const PointerEvent& event) { (void)event; }
    virtual void OnDeselect() {}
    /// Mouse wheel over the handler: positive (rolled away from the player) shows what lies above.
    virtual bool HandlesScroll() const { return false; }
    virtual void OnScroll(float amount) { (void)amount; }

protected:
    ~PointerHandler() = default;
};

}  // namespace platform

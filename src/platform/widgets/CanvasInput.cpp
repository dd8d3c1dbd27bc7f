/*
 * Turns the touches and scrolling of each frame into calls on the widgets' pointer handlers.
 * Process() runs when the world's frame ends: it lays out the canvases, then passes each touch to
 * Begin(), Move() or End(), which share one Press record per finger in presses_. Raycast() finds
 * the topmost graphic under a point, and FindHandler() climbs from there to the component that
 * reacts.
 */
#include "platform/widgets/CanvasInput.h"

#include <algorithm>
#include <set>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/RectTransform.h"

namespace platform {
namespace {

PointerHandler* AsHandler(Component* component) {
    return ComponentCast<PointerHandler>(component);
}

// The nearest enabled handler at or above `object` (within its canvas) that `accepts`.
template <class F>
Component* FindHandler(SceneObject* object, F&& accepts) {
    for (SceneObject* at = object; at; at = at->Parent()) {
        for (const auto& component : at->Components())
            if (PointerHandler* handler = AsHandler(component.get()); handler && component->IsActiveAndEnabled() && accepts(*handler))
                return component.get();
        // The canvas object's own components have been tried by now; a parent canvas is not
        // searched.
        if (at->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

Component* PressHandler(SceneObject* object) {
    return FindHandler(object, [](PointerHandler&) { return true; });
}

// Walks the tree in drawing order and overwrites the hit as it goes. A nested canvas is skipped
// because Raycast() visits it as a root of its own. A group that does not block raycasts, or a
// mask that the point lies outside, removes the object and everything below it. Without a mask,
// children that reach beyond their parent's rectangle can still be hit.
void CollectHit(SceneObject& object, Vec2 point, CanvasHit& hit, bool isRoot) {
    if (!object.ActiveSelf() || (!isRoot && object.GetComponent<Canvas>())) return;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->Enabled() && !group->BlocksRaycasts()) return;
    const RectTransform* rect = RectOf(object);
    const bool inside = rect && rect->Contains(point);
    if (const Mask* mask = object.GetComponent<Mask>(); mask && mask->Enabled() && !inside) return;
    if (inside)
        for (Graphic* graphic : object.GetComponents<Graphic>())
            if (graphic->Enabled() && graphic->RaycastTarget()) hit.graphic = graphic;  // later siblings draw on top, so the last hit wins
    for (SceneObject* child : object.Children()) CollectHit(*child, point, hit, false);
}

}  // namespace

CanvasInput::CanvasInput(World& world) : world_(world) {
    frameEndedId_ = world_.frameEnded.Add([this] { Process(); });
}

CanvasInput::~CanvasInput() {
    // The listener captured this object, so it must not outlive it.
    world_.frameEnded.Remove(frameEndedId_);
}

Input* CanvasInput::GetInput() const {
    return input_ ? input_ : Input::Current();
}

std::vector<Canvas*> CanvasInput::SortedCanvases() const {
    std::vector<Canvas*> canvases = world_.FindAll<Canvas>();
    // The stable sort keeps canvases of equal order as the world listed them. Raycast() goes
    // through the list backwards, so among equals the later one is hit first.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return canvases;
}

CanvasHit CanvasInput::Raycast(Vec2 screenPixels) const {
    const std::vector<Canvas*> canvases = SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        CanvasHit hit;
        hit.canvas = *it;
        hit.position = (*it)->ScreenToCanvas(screenPixels);
        CollectHit((*it)->Owner(), hit.position, hit, true);
        if (hit.graphic) return hit;
    }
    return {};
}

// Tells where the press began, not where the pointer is now: the flag is set in Begin() and holds
// until End() removes the press. An unknown pointer gives false.
bool CanvasInput::IsPointerOverWidget(int pointerId) const {
    const auto it = presses_.find(pointerId);
    return it != presses_.end() && it->second.overWidget;
}

void CanvasInput::Process() {
    Input* input = GetInput();
    // Layout comes first, and runs even without an input, so that hits are tested against this
    // frame's rectangles and scale.
    for (Canvas* canvas : SortedCanvases()) canvas->UpdateLayout(drawableSize_);
    if (!input) return;
    std::set<int> seen;
    for (const Touch& touch : input->Touches()) {
        seen.insert(touch.fingerId);
        const bool known = presses_.contains(touch.fingerId);
        switch (touch.phase) {
            case TouchPhase::Began:
                // A finger that begins again without having ended has its old press cancelled
                // first, so that handler still gets its OnPointerUp but no click.
                if (known) End(touch.fingerId, touch.position, true);
                Begin(touch.fingerId, touch.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (known) Move(touch.fingerId, touch.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                if (known) End(touch.fingerId, touch.position, touch.phase == TouchPhase::Cancelled);
                break;
        }
    }
    // A press whose finger is no longer reported is cancelled at its last known place. The
    // iterator moves on before End() erases the entry, which would otherwise invalidate it.
    for (auto it = presses_.begin(); it != presses_.end();) {
        const int id = (it++)->first;
        if (!seen.contains(id)) End(id, presses_[id].lastPixels, true);
    }
    if (input->MouseScroll() != 0.f) Scroll(input->MouseScroll());
}

PointerEvent CanvasInput::MakeEvent(int pointerId, const Press& press, Vec2 pixels) const {
    PointerEvent event;
    event.pointerId = pointerId;
    event.screenPosition = pixels;
    event.canvas = static_cast<Canvas*>(press.canvas.Get());
    const float scale = event.canvas ? event.canvas->ScaleFactor() : 1.f;
    event.position = pixels / scale;
    event.pressPosition = press.pressPixels / scale;
    // The change since the last Move(), in canvas units: at scale 2, going from pixel 100 to 110
    // gives 5. This relies on lastPixels being updated only after the handlers ran.
    event.delta = (pixels - press.lastPixels) / scale;
    return event;
}

void CanvasInput::Begin(int pointerId, Vec2 pixels) {
    const CanvasHit hit = Raycast(pixels);
    Press press;
    press.pressPixels = press.lastPixels = pixels;
    press.overWidget = hit.graphic != nullptr;
    press.canvas = hit.canvas;
    Component* target = hit.graphic ? PressHandler(&hit.graphic->Owner()) : nullptr;
    if (hit.graphic) press.hitObject = &hit.graphic->Owner();
    press.pressed = target;
    // Pressing elsewhere, even on nothing, deselects the previous component; pressing the same one
    // again does not.
    if (Component* previous = selected_.Get(); previous && previous != target)
        if (PointerHandler* handler = AsHandler(previous)) handler->OnDeselect();
    selected_ = target;
    presses_[pointerId] = press;
    if (PointerHandler* handler = AsHandler(target)) handler->OnPointerDown(MakeEvent(pointerId, press, pixels));
}

void CanvasInput::Move(int pointerId, Vec2 pixels) {
    Press& press = presses_[pointerId];
    if (!press.dragging && glm::length(pixels - press.pressPixels) > DragThresholdPixels() && press.hitObject) {
        Component* dragTarget = FindHandler(press.hitObject.Get(), [](PointerHandler& handler) { return handler.HandlesDrag(); });
        if (dragTarget) {
            // When another component takes over the drag, such as a parent of the pressed one, the
            // pressed one is released here. Its handle is cleared, so End() sends it neither a
            // second OnPointerUp nor a click.
            if (Component* pressed = press.pressed.Get(); pressed && pressed != dragTarget) {
                press.pressed.Reset();
                AsHandler(pressed)->OnPointerUp(MakeEvent(pointerId, press, pixels));
            }
            press.dragging = true;
            press.dragged = dragTarget;
            AsHandler(dragTarget)->OnBeginDrag(MakeEvent(pointerId, press, pixels));
        }
    }
    if (press.dragging && pixels != press.lastPixels)
        if (PointerHandler* handler = AsHandler(press.dragged.Get())) handler->OnDrag(MakeEvent(pointerId, press, pixels));
    press.lastPixels = pixels;
}

void CanvasInput::End(int pointerId, Vec2 pixels, bool cancelled) {
    // A normal release first counts as a last move, which can still start or continue a drag. A
    // cancelled one skips this.
    if (!cancelled) Move(pointerId, pixels);
    // Copied because the entry is erased before the handlers are called, so they already see the
    // press as over.
    const Press press = presses_[pointerId];
    presses_.erase(pointerId);
    const PointerEvent event = MakeEvent(pointerId, press, pixels);
    if (press.dragging)
        if (PointerHandler* handler = AsHandler(press.dragged.Get())) handler->OnEndDrag(event);
    Component* pressed = press.pressed.Get();
    if (!pressed) return;
    AsHandler(pressed)->OnPointerUp(event);
    if (cancelled || press.dragging || !press.pressed) return;
    const CanvasHit release = Raycast(pixels);
    // A click needs the release to lead to the same component, not the same graphic: pressing a
    // button's label and releasing on its background still counts.
    if (release.graphic && PressHandler(&release.graphic->Owner()) == pressed) AsHandler(pressed)->OnPointerClick(event);
}

// Needs an input to exist, which Process() has checked. Scrolling goes to the nearest handler
// above the graphic under the mouse that wants it, whatever is pressed or selected.
void CanvasInput::Scroll(float amount) const {
    const Input* input = GetInput();
    const CanvasHit hit = Raycast(input->MousePosition());
    if (!hit.graphic) return;
    Component* target = FindHandler(&hit.graphic->Owner(), [](PointerHandler& handler) { return handler.HandlesScroll(); });
    if (PointerHandler* handler = AsHandler(target)) handler->OnScroll(amount);
}

}  // namespace platform

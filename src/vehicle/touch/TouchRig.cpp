/*
 * Routes pointer events to the button or wheel beneath them and remembers in `fingers_` what each
 * finger holds, so that a later drag or lift reaches the same widget. A down event finds a widget
 * and records the hold, a drag moves it between buttons or turns the wheel, and an up event
 * removes it. Hiding and disabling both go through `ReleaseAll`, which empties the map.
 */
#include "vehicle/touch/TouchRig.h"

#include <utility>

#include "platform/scene/SceneObject.h"
#include "platform/widgets/RectTransform.h"
#include "vehicle/touch/TouchButton.h"
#include "vehicle/touch/TouchWheel.h"

namespace {

template <class T>
T* ActiveAt(const platform::SceneObject& root, platform::Vec2 canvasPoint) {
    // Later widgets draw on top, so the last one under the point wins.
    T* found = nullptr;
    for (T* candidate : root.GetComponentsInChildren<T>())
        if (const platform::RectTransform* rect = platform::RectOf(candidate->Owner());
            candidate->IsActiveAndEnabled() && rect && rect->Contains(canvasPoint))
            found = candidate;
    return found;
}

}  // namespace

void TouchRig::Show(bool shown) {
    if (!shown) ReleaseAll();
    Owner().SetActive(shown);
}

bool TouchRig::IsShown() const {
    return Owner().ActiveSelf();
}

TouchButton* TouchRig::ButtonAt(platform::Vec2 canvasPoint) const {
    return ActiveAt<TouchButton>(Owner(), canvasPoint);
}

TouchWheel* TouchRig::WheelAt(platform::Vec2 canvasPoint) const {
    return ActiveAt<TouchWheel>(Owner(), canvasPoint);
}

void TouchRig::OnPointerDown(const platform::PointerEvent& event) {
    OnPointerUp(event);  // a finger id reused without an up
    Hold hold;
    if (TouchButton* button = ButtonAt(event.position)) {
        button->Press();
        hold.button = button;
    } else if (TouchWheel* wheel = WheelAt(event.position); wheel && !wheel->IsHeld()) {
        wheel->Grab(event.pointerId, event.position);
        hold.wheel = wheel;
    } else {
        // A finger that hits nothing, or a wheel already held, gets no entry, yet `OnDrag` can
        // still give it a button later.
        return;
    }
    fingers_[event.pointerId] = hold;
}

void TouchRig::OnDrag(const platform::PointerEvent& event) {
    auto it = fingers_.find(event.pointerId);
    if (it != fingers_.end() && it->second.wheel) {
        it->second.wheel->Drag(event.pointerId, event.position);
        return;
    }
    TouchButton* now = ButtonAt(event.position);
    TouchButton* before = it != fingers_.end() ? it->second.button.Get() : nullptr;
    if (now == before) return;
    if (before) before->Release();
    if (now) {
        now->Press();
        fingers_[event.pointerId].button = now;
    } else if (it != fingers_.end()) {
        fingers_.erase(it);
    }
}

void TouchRig::OnPointerUp(const platform::PointerEvent& event) {
    auto it = fingers_.find(event.pointerId);
    if (it == fingers_.end()) return;
    // Copied because erasing destroys the entry; the finger is forgotten before its widget is
    // told.
    const Hold hold = it->second;
    fingers_.erase(it);
    if (TouchButton* button = hold.button.Get()) button->Release();
    if (TouchWheel* wheel = hold.wheel.Get()) wheel->Release(event.pointerId);
}

void TouchRig::ReleaseAll() {
    // Emptying the map first means a second call, such as one from `OnDisable` after
    // `Show(false)`, finds nothing to release. Two fingers on one button are two entries, so the
    // button gets both releases it counts on.
    const std::map<int, Hold> held = std::exchange(fingers_, {});
    for (const auto& [finger, hold] : held) {
        if (TouchButton* button = hold.button.Get()) button->Release();
        if (TouchWheel* wheel = hold.wheel.Get()) wheel->Release(finger);
    }
}

void TouchRig::OnDisable() {
    ReleaseAll();
}

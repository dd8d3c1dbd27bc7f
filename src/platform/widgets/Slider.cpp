/*
 * Turns a press or drag along a track into a number, and that number into anchors for a fill and a
 * knob. Pointer input becomes a fraction, then a value, and reaches Set, where each change is
 * limited, stored, shown and then announced. Layout places the parts again, so they also follow
 * changes that leave the value alone, such as a new direction.
 */
#include "platform/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/widgets/RectTransform.h"

namespace platform {

int Slider::Axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}
bool Slider::Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

float Slider::Clamped(float value) const {
    // The bounds are sorted first because std::clamp needs low <= high, and the minimum may be set
    // above the maximum.
    float clamped = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers_) clamped = std::round(clamped);
    return clamped;
}

void Slider::Set(float value, bool notify) {
    const float next = Clamped(value);
    // An unchanged value returns before the parts are placed, so a moved bound that leaves it in
    // range shows at the next Layout.
    if (next == value_) return;
    value_ = next;
    PlaceParts();
    if (notify) onValueChanged.Raise(value_);
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero. Swapped bounds still work: minimum 10, maximum 0 and
    // value 4 give -6 / -10 = 0.6.
    return min_ == max_ ? 0.f : std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(min_ + (max_ - min_) * std::clamp(fraction, 0.f, 1.f));
}

void Slider::SetMinValue(float value) {
    min_ = value;
    Set(value_, true);
}

void Slider::SetMaxValue(float value) {
    max_ = value;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    // Asked again on each move, so a slider disabled in the middle of a drag stops following the
    // pointer.
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::SetFromPointer(Vec2 canvasPoint) {
    // The track is the knob's parent when there is a knob, else the slider itself.
    const RectTransform* track = handle_ ? RectOf(*handle_->Owner().Parent()) : RectOf(Owner());
    if (!track) return;
    const CanvasRect rect = track->Rect();
    const int axis = Axis();
    if (rect.Size()[axis] <= 0.f) return;
    float fraction = std::clamp((canvasPoint[axis] - rect.min[axis]) / rect.Size()[axis], 0.f, 1.f);
    // On a track from 100 to 300, a pointer at 150 gives 0.25, or 0.75 when the direction is
    // reversed.
    if (Reversed()) fraction = 1.f - fraction;
    SetNormalizedValue(fraction);
}

void Slider::Layout() {
    Selectable::Layout();
    PlaceParts();
}

void Slider::PlaceParts() const {
    const int axis = Axis();
    const float fraction = NormalizedValue();
    if (RectTransform* fill = fill_.Get()) {
        Vec2 low{0.f}, high{1.f};
        // The fill grows from the direction's start: at 0.25 it spans 0 to 0.25, or 0.75 to 1 when
        // reversed.
        if (Reversed())
            low[axis] = 1.f - fraction;
        else
            high[axis] = fraction;
        fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = handle_.Get()) {
        Vec2 low{0.f}, high{1.f};
        low[axis] = high[axis] = Reversed() ? 1.f - fraction : fraction;
        handle->SetAnchors(low, high);
        Vec2 position = handle->AnchoredPosition();
        // Clears the offset along the track so the knob sits on its anchor; the offset across the
        // track is kept.
        position[axis] = 0.f;
        handle->SetAnchoredPosition(position);
    }
}

}  // namespace platform

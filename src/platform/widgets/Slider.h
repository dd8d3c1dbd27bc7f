#pragma once

#include "platform/base/Event.h"
#include "platform/widgets/Selectable.h"

namespace platform {

class RectTransform;

/// A value between a minimum and a maximum, set by pressing or dragging along
/// the track. `onValueChanged` is raised synchronously and only when the value
/// (after clamping and, with whole numbers, rounding) really changes, whether
/// by pointer or by `SetValue`.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    /// 0..1 along the track, from the direction's start.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    /// Changing a bound clamps the value, and a change notifies.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction) { direction_ = direction; }

    /// The filled part of the track; its anchors follow the value.
    RectTransform* FillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* rect) { fill_ = rect; }
    /// The knob; it sits at the value, and its parent's rectangle is the track.
    RectTransform* HandleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* rect) { handle_ = rect; }

    void OnPointerDown(const PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }
    void OnDrag(const PointerEvent& event) override;
    void Layout() override;

private:
    void Set(float value, bool notify);
    float Clamped(float value) const;
    void SetFromPointer(Vec2 canvasPoint);
    void PlaceParts() const;
    int Axis() const;
    bool Reversed() const;

    float value_ = 0.f;
    float min_ = 0.f;
    float max_ = 1.f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Handle<RectTransform> fill_;
    Handle<RectTransform> handle_;
};

}  // namespace platform

/*
 * Scrolls by moving the content's anchored y position, which itself holds the offset. Drags, the
 * wheel, the position setters and the per-frame motion all go through Move, which raises the
 * change event. A drag also builds up a velocity that OnFrame coasts on after release, and beyond
 * either end OnFrame brings the content back instead. Layout reads the offset to place the
 * scrollbar.
 */
#include "platform/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/RectTransform.h"

namespace platform {
namespace {

constexpr float STOP_SPEED = 1.f;  ///< canvas units per second below which coasting ends

}  // namespace

void ScrollView::SetContent(RectTransform* content) {
    content_ = content;
    if (content) {
        // Anchored to the viewport's top, so a zero offset shows the content's top.
        const float height = content->Size().y;
        // The height is read before this because new anchors change what Size returns. With both y
        // anchors at 1 the size delta is the height itself, and its zero x makes the content as
        // wide as its parent.
        content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
        content->SetPivot({0.5f, 1.f});
        content->SetSizeDelta({0.f, height});
        content->SetAnchoredPosition({0.f, 0.f});
    }
}

float ScrollView::ViewportHeight() const {
    // Without a viewport set, the owner's own rectangle serves as one.
    const RectTransform* viewport = viewport_ ? viewport_.Get() : RectOf(Owner());
    return viewport ? viewport->Size().y : 0.f;
}

float ScrollView::Range() const {
    const RectTransform* content = content_.Get();
    return content ? std::max(0.f, content->Size().y - ViewportHeight()) : 0.f;
}

float ScrollView::Offset() const {
    return content_ ? content_->AnchoredPosition().y : 0.f;
}

void ScrollView::Move(float offset) {
    RectTransform* content = content_.Get();
    if (!content) return;
    content->SetAnchoredPosition({content->AnchoredPosition().x, offset});
    // This value is clamped to 0 to 1, so stretching further past an end moves the content without
    // raising more events.
    const float normalized = VerticalNormalizedPosition();
    if (normalized != lastNormalized_) {
        lastNormalized_ = normalized;
        onValueChanged.Raise(normalized);
    }
}

void ScrollView::SetOffset(float offset) {
    velocity_ = 0.f;
    Move(std::clamp(offset, 0.f, Range()));
}

float ScrollView::VerticalNormalizedPosition() const {
    const float range = Range();
    // Content that fits reports the top, which also avoids dividing by zero. An offset of 75 in a
    // range of 300 gives 0.75.
    return range <= 0.f ? 1.f : 1.f - std::clamp(Offset() / range, 0.f, 1.f);
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    SetOffset((1.f - std::clamp(position, 0.f, 1.f)) * Range());
}

float ScrollView::RubberBand(float raw) const {
    const float clamped = std::clamp(raw, 0.f, Range());
    if (settings_.movement == ScrollSettings::Movement::Clamped || raw == clamped) return clamped;
    // The further past the end, the less each unit of finger movement moves the content.
    const float view = std::max(ViewportHeight(), 1.f);
    const float over = std::abs(raw - clamped);
    // The stretch approaches one view height however far the finger goes: 100 past the end of a
    // 200 high view moves the content about 43.
    const float stretched = (1.f - 1.f / (over * 0.55f / view + 1.f)) * view;
    return clamped + (raw > clamped ? stretched : -stretched);
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = 0.f;
    springVelocity_ = 0.f;
    rawOffset_ = Offset();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!dragging_) return;
    // Finger movement is summed without resistance. Adding it to the current offset instead would
    // apply the rubber band again to an already damped value.
    rawOffset_ += event.delta.y;
    const float before = Offset();
    Move(RubberBand(rawOffset_));
    const float dt = GetWorld().GetTime().unscaledDeltaTime;
    // Blending smooths uneven finger steps: at 60 frames per second a new sample weighs about a
    // sixth, and from 0.1 s upwards it replaces the old speed. The time check guards the division.
    if (dt > 0.f) velocity_ = math::Lerp(velocity_, (Offset() - before) / dt, std::min(1.f, dt * 10.f));
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    if (!settings_.inertia) velocity_ = 0.f;
}

void ScrollView::OnScroll(float amount) {
    velocity_ = 0.f;
    // A positive amount lowers the offset towards the top: from 100, one notch with a step of 40
    // gives 60. SetOffset clamps, so the wheel does not stretch the content.
    SetOffset(Offset() - amount * settings_.wheelStep);
}

void ScrollView::OnFrame() {
    const float dt = GetWorld().GetTime().unscaledDeltaTime;
    // During a drag the finger alone decides the offset, so neither coasting nor the spring may
    // run.
    if (dragging_ || dt <= 0.f || !content_) return;
    float offset = Offset();
    const float clamped = std::clamp(offset, 0.f, Range());
    if (offset != clamped) {
        if (settings_.movement == ScrollSettings::Movement::Clamped) {
            offset = clamped;
        } else {
            // Coasting speed is dropped once the spring takes over, or it would resume when the
            // content is back in range.
            velocity_ = 0.f;
            offset = math::SmoothDamp(offset, clamped, springVelocity_, settings_.elasticity, dt);
            // The spring closes in ever more slowly, so the last 0.1 units are snapped to end the
            // motion.
            if (std::abs(offset - clamped) < 0.1f) offset = clamped;
        }
    } else if (velocity_ != 0.f) {
        // Raising the rate to the frame time makes the slowdown independent of frame rate: two
        // half-second frames leave the same 0.135 of the speed as one full second.
        velocity_ *= std::pow(settings_.decelerationRate, dt);
        if (std::abs(velocity_) < STOP_SPEED) velocity_ = 0.f;
        offset += velocity_ * dt;
        // Elastic content may coast past the end here, and the next frame's range check then
        // starts the spring.
        if (settings_.movement == ScrollSettings::Movement::Clamped) offset = std::clamp(offset, 0.f, Range());
    }
    if (offset != Offset()) Move(offset);
}

void ScrollView::Layout() {
    RectTransform* bar = scrollbar_.Get();
    const RectTransform* content = content_.Get();
    if (!bar || !content) return;
    const float contentHeight = std::max(content->Size().y, 1e-3f);
    const float view = ViewportHeight();
    const float shown = std::clamp(view / contentHeight, 0.f, 1.f);
    // Content 400 high in a view of 100 at offset 100 gives a bar from 0.5 to 0.75 of its parent.
    // The upper clamp keeps the bar inside while the content is stretched.
    const float top = 1.f - std::clamp(Offset() / contentHeight, 0.f, 1.f - shown);
    bar->SetAnchors({bar->AnchorMin().x, top - shown}, {bar->AnchorMax().x, top});
    bar->Owner().SetActive(shown < 1.f);
}

}  // namespace platform

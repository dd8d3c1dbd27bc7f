#pragma once

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "platform/widgets/LayoutClient.h"
#include "platform/widgets/PointerHandler.h"

namespace platform {

class RectTransform;

struct ScrollSettings {
    enum class Movement { Elastic, Clamped };
    Movement movement = Movement::Elastic;
    float elasticity = 0.1f;          ///< s the content takes to spring back inside its range
    bool inertia = true;              ///< keeps moving after a flick
    float decelerationRate = 0.135f;  ///< fraction of the speed left after one second of coasting
    float wheelStep = 40.f;           ///< canvas units per mouse wheel notch
};

/// A viewport that shows part of a taller content, scrolled vertically by
/// dragging (or the wheel). The content is kept anchored to the viewport's
/// top; its offset runs from 0 (top shown) to content height minus viewport
/// height (bottom shown). Past either end it stretches and springs back when
/// elastic, and stops when clamped. Put a `Mask` on the viewport to clip.
class ScrollView : public Component, public PointerHandler, public LayoutClient {
public:
    /// Normalised position: 1 at the top, 0 at the bottom.
    Event<float> onValueChanged;

    RectTransform* Viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content);
    /// A bar whose anchors show the visible part (optional).
    RectTransform* ScrollbarHandle() const { return scrollbar_.Get(); }
    void SetScrollbarHandle(RectTransform* handle) { scrollbar_ = handle; }
    const ScrollSettings& Settings() const { return settings_; }
    void SetSettings(const ScrollSettings& settings) { settings_ = settings; }

    /// Canvas units the content is scrolled up by.
    float Offset() const;
    void SetOffset(float offset);
    /// How far the content can scroll, canvas units (0 when it fits).
    float Range() const;
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    float Velocity() const { return velocity_; }  ///< canvas units per second, up positive
    void StopMovement() { velocity_ = 0.f; }
    bool Dragging() const { return dragging_; }

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool HandlesScroll() const override { return true; }
    void OnScroll(float amount) override;
    void Layout() override;

protected:
    void OnFrame() override;

private:
    float ViewportHeight() const;
    void Move(float offset);
    float RubberBand(float raw) const;

    Handle<RectTransform> viewport_;
    Handle<RectTransform> content_;
    Handle<RectTransform> scrollbar_;
    ScrollSettings settings_;
    bool dragging_ = false;
    float rawOffset_ = 0.f;  ///< where the finger would put the content with no resistance
    float velocity_ = 0.f;
    float springVelocity_ = 0.f;
    float lastNormalized_ = 1.f;
};

}  // namespace platform

#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Alignment.h"
#include "platform/widgets/LayoutClient.h"

namespace platform {

/// Space kept free inside a rectangle, in canvas units.
struct Padding {
    float left = 0.f;
    float right = 0.f;
    float top = 0.f;
    float bottom = 0.f;
};

struct VerticalLayoutSettings {
    Padding padding;
    float spacing = 0.f;  ///< canvas units between neighbours
    Alignment childAlignment = Alignment::UpperLeft;
    /// Children span the width inside the padding.
    bool controlChildWidth = true;
    /// Children take their preferred height (text, nested groups) instead of their own.
    bool controlChildHeight = false;
    /// This object's height follows its content (for scroll view content).
    bool fitHeightToContent = false;
};

/// Something that knows how big it would like to be, in canvas units; a
/// layout group asks it when it controls a child's size.
class PreferredSizeSource {
public:
    virtual Vec2 PreferredSize() const = 0;

protected:
    ~PreferredSizeSource() = default;
};

/// Stacks the active children top to bottom in sibling order. It sets their
/// anchors, pivot and position (and, by its settings, their size) during the
/// canvas's layout pass.
class VerticalLayoutGroup : public Component, public LayoutClient, public PreferredSizeSource {
public:
    const VerticalLayoutSettings& Settings() const { return settings_; }
    void SetSettings(const VerticalLayoutSettings& settings) { settings_ = settings; }

    void Layout() override;
    /// Padding plus children plus spacing.
    Vec2 PreferredSize() const override;

private:
    float ChildHeight(const SceneObject& child) const;

    VerticalLayoutSettings settings_;
};

}  // namespace platform

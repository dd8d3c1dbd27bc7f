#pragma once

#include "platform/base/Event.h"
#include "platform/widgets/Selectable.h"

namespace platform {

/// A control that acts when tapped: `onClick` is raised once per completed
/// tap (press and release over it, without dragging), only while interactable.
class Button : public Selectable {
public:
    Event<> onClick;

    /// Acts as a tap would (does nothing when not interactable).
    void Press();

    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace platform

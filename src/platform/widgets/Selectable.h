#pragma once

#include <optional>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "platform/widgets/LayoutClient.h"
#include "platform/widgets/PointerHandler.h"
#include "platform/widgets/Sprite.h"

namespace platform {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// Tints for each state, multiplied with the target graphic's own colour.
struct SelectableColors {
    Color normal{1.f, 1.f, 1.f, 1.f};
    Color highlighted{1.f, 1.f, 1.f, 1.f};
    Color pressed{0.72f, 0.72f, 0.72f, 1.f};
    Color disabled{0.55f, 0.55f, 0.55f, 0.5f};
};

/// Sprites that replace the target image's in a state (empty keeps the normal one).
struct SelectableSprites {
    std::optional<Sprite> highlighted;
    std::optional<Sprite> pressed;
    std::optional<Sprite> disabled;
};

/// Base of every control: whether it takes input, and how its target graphic
/// shows the state it is in. A control that is not interactable (itself, or
/// through a canvas group above it) still receives presses, so they never
/// reach what lies below it, but it does not act on them.
class Selectable : public Component, public PointerHandler, public LayoutClient {
public:
    enum class Transition { None, ColorTint, SpriteSwap };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Interactable itself and allowed by every canvas group above.
    bool IsInteractable() const;
    SelectionState State() const;

    Graphic* TargetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition transition) { transition_ = transition; }
    const SelectableColors& Colors() const { return colors_; }
    void SetColors(const SelectableColors& colors) { colors_ = colors; }
    const SelectableSprites& Sprites() const { return sprites_; }
    void SetSprites(const SelectableSprites& sprites) { sprites_ = sprites; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    /// Shows the current state (run by the canvas's layout pass).
    void Layout() override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    bool Pressed() const { return pressed_; }

private:
    void ShowState(SelectionState state);

    bool interactable_ = true;
    bool pressed_ = false;
    Transition transition_ = Transition::ColorTint;
    SelectableColors colors_;
    SelectableSprites sprites_;
    Handle<Graphic> target_;
    std::optional<Sprite> normalSprite_;
    std::optional<SelectionState> shown_;
};

}  // namespace platform

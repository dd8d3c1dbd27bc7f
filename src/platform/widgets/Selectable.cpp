/*
 * Shows a control's state on a target graphic, by tint or by swapping its sprite. The state is
 * derived from the interactable flag, the groups around the owner and whether a press is held.
 * Handlers and setters pass it to ShowState, which skips a state already shown. Layout does so
 * again on each pass, which picks up changes that reach no other method here, such as a group
 * being switched off.
 */
#include "platform/widgets/Selectable.h"

#include "platform/scene/SceneObject.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Image.h"

namespace platform {

void Selectable::OnCreate() {
    if (!target_) target_ = Owner().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ShowState(State());
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) pressed_ = false;
    ShowState(State());
}

bool Selectable::IsInteractable() const {
    return interactable_ && GroupsAllowInteraction(Owner());
}

SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old image gets its own sprite back before it is let go. The saved sprite and shown state
    // belong to that target, so both are cleared, which makes ShowState apply even an unchanged
    // state to the new one.
    if (auto* old = dynamic_cast<Image*>(target_.Get()); old && normalSprite_) old->SetSprite(*normalSprite_);
    target_ = graphic;
    normalSprite_.reset();
    shown_.reset();
    ShowState(State());
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ShowState(State());
}

void Selectable::OnPointerUp(const PointerEvent&) {
    // Cleared even when not interactable, so a control whose group was switched off during a press
    // does not come back pressed.
    pressed_ = false;
    ShowState(State());
}

void Selectable::Layout() {
    ShowState(State());
}

void Selectable::ShowState(SelectionState state) {
    Graphic* graphic = target_.Get();
    if (!graphic || shown_ == state) return;
    shown_ = state;
    if (transition_ == Transition::ColorTint) {
        // Indexed by the state's number, so the order here and in the sprite table below must
        // match the SelectionState enumerators.
        const Color tints[] = {colors_.normal, colors_.highlighted, colors_.pressed, colors_.disabled};
        graphic->SetTint(tints[static_cast<int>(state)]);
        return;
    }
    auto* image = dynamic_cast<Image*>(graphic);
    if (transition_ != Transition::SpriteSwap || !image) return;
    // Saved before the first swap, while the image still holds its own sprite; states without a
    // swap sprite fall back to it.
    if (!normalSprite_) normalSprite_ = image->GetSprite();
    const std::optional<Sprite>* swaps[] = {nullptr, &sprites_.highlighted, &sprites_.pressed, &sprites_.disabled};
    const std::optional<Sprite>* swap = swaps[static_cast<int>(state)];
    image->SetSprite(swap && *swap ? **swap : *normalSprite_);
}

}  // namespace platform

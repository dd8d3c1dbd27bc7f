#pragma once

#include "platform/scene/Component.h"

namespace platform {

/// Settings shared by a whole subtree: its alpha multiplies down through
/// nested groups, and either flag switched off holds for everything below.
class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    /// Controls below take no part in input when false (they still block it).
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    /// Nothing below is hit by pointers when false: presses fall through.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

private:
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

/// Product of the alphas of every enabled group from `object` up to its canvas.
float GroupAlpha(const SceneObject& object);
/// False when an enabled group at or above `object` is not interactable.
bool GroupsAllowInteraction(const SceneObject& object);

}  // namespace platform

/*
 * Combines the settings of enabled groups by walking from an object up through all its parents.
 */
#include "platform/widgets/CanvasGroup.h"

#include "platform/scene/SceneObject.h"

namespace platform {

float GroupAlpha(const SceneObject& object) {
    // With no groups the result stays 1; two nested groups at 0.5 give 0.25.
    float alpha = 1.f;
    for (const SceneObject* at = &object; at; at = at->Parent())
        if (const CanvasGroup* group = at->GetComponent<CanvasGroup>(); group && group->Enabled()) alpha *= group->Alpha();
    return alpha;
}

bool GroupsAllowInteraction(const SceneObject& object) {
    for (const SceneObject* at = &object; at; at = at->Parent())
        if (const CanvasGroup* group = at->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->Interactable()) return false;
    return true;
}

}  // namespace platform

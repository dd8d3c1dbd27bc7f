/*
 * Raises onClick for taps and for Press() alike, under the same conditions.
 */
#include "platform/widgets/Button.h"

namespace platform {

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

}  // namespace platform

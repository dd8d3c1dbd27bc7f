/*
 * Two stateless lookups map an action number to pad controls; a number that neither switch lists
 * yields no axis and no buttons. Steering alone appears in both.
 */
#include "vehicle/controller/ControllerActions.h"

using platform::PadAxis;
using platform::PadButton;

std::optional<PadAxis> ControllerActions::AxisOf(int action) {
    switch (action) {
        case THROTTLE:
            return PadAxis::RightTrigger;
        case BRAKE:
            return PadAxis::LeftTrigger;
        case STEERING:
            return PadAxis::LeftX;
        default:
            // An empty result makes ControllerPlayer::GetAxis read the action's buttons instead.
            return std::nullopt;
    }
}

std::vector<PadButton> ControllerActions::ButtonsOf(int action) {
    switch (action) {
        case CHANGE_CAMERA:
            return {PadButton::North};
        case STEERING:
            return {PadButton::DpadLeft, PadButton::DpadRight};
        case CLEAN_VISOR:
            return {PadButton::East};
        case FULL_THROTTLE:
            return {PadButton::South};
        case FULL_BRAKE:
            return {PadButton::West};
        case MENU:
            return {PadButton::Start};
        case BACK:
            return {PadButton::Back};
        default:
            // THROTTLE and BRAKE land here too, so they never read as held buttons.
            return {};
    }
}

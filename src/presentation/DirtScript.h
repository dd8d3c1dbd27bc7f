#pragma once

#include "platform/scene/Component.h"

/// The per-car dirt component: hits and time make the car dirty and, on the player's car,
/// the screen. Declared so far with what the player facade calls; the dirt comes with the
/// car dirt and the screen-dirt overlay.
class DirtScript : public platform::Component {
public:
    /// Wipes the screen dirt of the player's view.
    void CleanScreen() {}
};

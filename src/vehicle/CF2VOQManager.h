#pragma once

#include "core/VOQSingleton.h"
#include "vehicle/StepOrder.h"

/// The manager of the player's input devices during a race. Only what the standard input
/// reads of it lives here so far: whether an external controller is in use and that
/// controller's pedals. The devices come with the touch rigs and the controller layer;
/// its steering writes run after the standard input's (see `StepOrder`).
class CF2VOQManager : public VOQSingleton<CF2VOQManager> {
public:
    int ExecutionOrder() const override { return StepOrder::INPUT_DEVICES; }

    bool IsControllerConnected() const { return isControllerConnected_; }
    float ThrottelInput() const { return throttelInput_; }  ///< 0..1
    float BrakeInput() const { return brakeInput_; }        ///< as the controller gives it

private:
    bool isControllerConnected_ = false;
    float throttelInput_ = 0.f;
    float brakeInput_ = 0.f;
};

#pragma once

#include "platform/car_kit/CarKit.h"

/// Where each of a car's control components runs within one physics step; lower runs
/// first. The chain carries a request from whoever drives to the kit in the same step:
///
/// 1. the AI driver writes its requests into the input hub;
/// 2. the input hub latches them and measures the car;
/// 3. the throttle bands set the standard input's throttle range for this step's speed;
/// 4. the standard input writes the kit's four inputs from the player's axes;
/// 5. the input-devices manager writes tilt or controller steering over the standard
///    input's, so the device's steering is what the kit uses;
/// 6. the kit adapter hands the hub's latched values to the kit; before the start release
///    its driving-aid path has the last word over the standard input;
/// 7. the kit integrates the car.
namespace StepOrder {
constexpr int AI_DRIVER = 100;
constexpr int INPUT_HUB = 200;
constexpr int THROTTLE_BANDS = 300;
constexpr int STANDARD_INPUT = 400;
constexpr int INPUT_DEVICES = 500;
constexpr int KIT_ADAPTER = 600;
constexpr int KIT = platform::CarKit::EXECUTION_ORDER;

static_assert(AI_DRIVER < INPUT_HUB && INPUT_HUB < THROTTLE_BANDS && THROTTLE_BANDS < STANDARD_INPUT && STANDARD_INPUT < INPUT_DEVICES &&
              INPUT_DEVICES < KIT_ADAPTER && KIT_ADAPTER < KIT);
}  // namespace StepOrder

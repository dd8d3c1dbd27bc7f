#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "core/DescribeRecord.h"
#include "platform/input/Input.h"

/// Types the racing package's player controls share with their assignment record; the
/// player controls take them over, so they read as `KALDPlayerControls::ControlType`.
struct KALDPlayerControlsTypes {
    /// The input family a player drives with.
    enum class ControlType : std::int32_t { Old_Previus_Version = 0, Analogue = 1, Keyboard = 2, Mobile = 3, External = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(ControlType, Old_Previus_Version, Analogue, Keyboard, Mobile, External)

    /// Low-pass filter and dead zone over one raw input axis.
    struct KALDAnalogueRawInputs {
        bool analogRawInputs = false;             ///< the filter is on
        float updateInterval = 1.f / 60.f;        ///< s between samples
        float deadZone = 0.01f;                   ///< values at or below it count as 0
        float LowPassKernelWidthInSeconds = 1.f;  ///< s, width of the low-pass kernel
        float sensitivity = 1.f;                  ///< gain on the filtered value
        float LowPassFilterFactor = 0.f;          ///< updateInterval / LowPassKernelWidthInSeconds, set when the controls start filtering
        float lowPassValue = 0.f;                 ///< the filter's running value
    };
};
BOOST_DESCRIBE_STRUCT(KALDPlayerControlsTypes::KALDAnalogueRawInputs, (),
                      (analogRawInputs, updateInterval, deadZone, LowPassKernelWidthInSeconds, sensitivity, LowPassFilterFactor,
                       lowPassValue))

/// One human player's settings for the racing package's own player controls: ramp times,
/// input family, the names of input axes and buttons, keys and raw-axis filters. The grid
/// spawner copies every field into the same-named field of a car's player controls,
/// unless `useCarInputControls` asks it to keep the car's own.
struct KALDControlAsigment {
    using ControlType = KALDPlayerControlsTypes::ControlType;
    using KALDAnalogueRawInputs = KALDPlayerControlsTypes::KALDAnalogueRawInputs;
    using Key = platform::Key;

    float throttleTime = 1.f;                  ///< s, full pedal travel when pressing
    float throttleTimeTraction = 10.f;         ///< s, the same while the drive wheels slip
    float throttleReleaseTime = 0.5f;          ///< s, full travel when releasing
    float throttleReleaseTimeTraction = 0.1f;  ///< s, releasing while the drive wheels slip
    float steerTime = 1.2f;                    ///< s, steering travel away from centre
    float veloSteerTime = 0.1f;                ///< s per m/s, added steering time per unit of speed
    float steerReleaseTime = 0.6f;             ///< s, steering travel back to centre
    float veloSteerReleaseTime = 0.f;          ///< s per m/s, added return time per unit of speed
    float steerCorrectionFactor = 4.f;         ///< gain of the drift correction of the steering rate
    ControlType controlType = ControlType::Old_Previus_Version;
    std::string steeringAxis = "Horizontal";
    std::string steeringButtonLeft = "Horizontal";
    std::string steeringButtonRight = "Horizontal";
    std::string throttleAxis = "Vertical1";
    bool overrideThrottleAxis = false;  ///< the throttle axis is not read
    std::string throttleButton = "Vertical1";
    std::string brakeAxis = "Vertical2";
    bool overrideBrakeAxis = false;  ///< the brake axis is not read
    std::string brakeButton = "Vertical2";
    std::string shiftUpButton = "ShiftUp";
    std::string shiftDownButton = "ShiftDown";
    std::string handbrakeButton = "Jump";
    std::string clutchAxis = "Clutch";
    std::string clutchButton = "Clutch";
    Key throttleKey = Key::Up;
    Key altThrottleKey = Key::LeftShift;
    Key brakesKey = Key::Down;
    Key leftKey = Key::Left;
    Key rightKey = Key::Right;
    Key handbrakeKey = Key::Space;
    Key shiftUpKey = Key::A;
    Key shiftDownKey = Key::Z;
    Key clutchKey = Key::S;
    float clutchTime = 1.f;            ///< s, pressing the clutch
    float clutchReleaseTime = 0.5f;    ///< s, releasing it
    float handbrakeTime = 1.f;         ///< s, pulling the handbrake
    float handbrakeReleaseTime = 1.f;  ///< s, releasing it
    Key startEngineKey = Key::Q;
    std::string startEngineButton = "StartEngine";
    Key nitroKey = Key::LeftControl;
    std::string nitroButton = "Nitro";
    Key activateSirenKey = Key::E;
    std::string activateSirenButton = "Siren";
    KALDAnalogueRawInputs steerRawInput;
    KALDAnalogueRawInputs throttleRawInput;
    KALDAnalogueRawInputs brakeRawInput;
    KALDAnalogueRawInputs clutchRawInput;
    std::int32_t mobileControlSelected = 0;       ///< index of the mobile layout
    std::vector<std::string> gearShifterButtons;  ///< H-pattern gear buttons, the first for reverse
    bool useGearShifter = false;                  ///< gears are chosen by `gearShifterButtons`
    bool useCarInputControls = false;             ///< the car keeps its own control settings
    bool combinedAxisPedals = false;              ///< throttle and brake axes run 0..1 instead of -1..1
};
VOQ_DESCRIBE_RECORD2(KALDControlAsigment,
                     (throttleTime, throttleTimeTraction, throttleReleaseTime, throttleReleaseTimeTraction, steerTime, veloSteerTime,
                      steerReleaseTime, veloSteerReleaseTime, steerCorrectionFactor, controlType, steeringAxis, steeringButtonLeft,
                      steeringButtonRight, throttleAxis, overrideThrottleAxis, throttleButton, brakeAxis, overrideBrakeAxis, brakeButton,
                      shiftUpButton, shiftDownButton, handbrakeButton, clutchAxis, clutchButton, throttleKey, altThrottleKey),
                     (brakesKey, leftKey, rightKey, handbrakeKey, shiftUpKey, shiftDownKey, clutchKey, clutchTime, clutchReleaseTime,
                      handbrakeTime, handbrakeReleaseTime, startEngineKey, startEngineButton, nitroKey, nitroButton, activateSirenKey,
                      activateSirenButton, steerRawInput, throttleRawInput, brakeRawInput, clutchRawInput, mobileControlSelected,
                      gearShifterButtons, useGearShifter, useCarInputControls, combinedAxisPedals))

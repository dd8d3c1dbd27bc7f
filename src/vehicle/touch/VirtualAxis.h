#pragma once

#include <optional>
#include <string>

/// One named control value, -1..1, fed by the touch rigs and the keyboard.
///
/// Digital sources (arrow buttons, pedals, keys) push the value toward +1 or -1
/// over the ramp-up time and let it fall back to rest over the ramp-down time;
/// pushing the other way first falls back to rest, then ramps up again. An
/// analogue source (a wheel) sets the value outright while no digital source
/// pushes. Presses are counted, so two fingers on one button are one press and
/// lifting one of them keeps it held.
class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    float Value() const { return value_; }

    /// s from rest to full under a held press; 0 jumps.
    float RampUpTime() const { return rampUp_; }
    /// s from full back to rest once released; 0 jumps.
    float RampDownTime() const { return rampDown_; }
    void SetRampTimes(float rampUp, float rampDown);

    /// `direction` +1 or -1.
    void Press(int direction);
    void Release(int direction);
    /// Digital direction the touch presses ask for now: -1, 0 or +1.
    int PressedDirection() const;

    std::optional<float> Analogue() const { return analogue_; }
    void SetAnalogue(float value) { analogue_ = value; }
    void ClearAnalogue() { analogue_.reset(); }

    /// Drops every press and analogue value and returns to rest at once.
    void ReleaseAll();

    /// Moves the value over `seconds`; `keyDirection` is the keyboard's push (-1, 0, +1).
    void Update(float seconds, int keyDirection);

private:
    std::string name_;
    float value_ = 0.f;
    float rampUp_ = 0.f;
    float rampDown_ = 0.f;
    int positive_ = 0;  ///< presses toward +1
    int negative_ = 0;  ///< presses toward -1
    std::optional<float> analogue_;
};

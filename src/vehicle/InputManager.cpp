/*
 * Turns held keys and swipes into commands for the one active handler. In a frame the keys are
 * handled before the touches, and both work on the same selection. Holding a key is tracked across
 * frames by the held command, a countdown and the last wait; a swipe by its start time, start
 * position and a flag. Without a handler or an input source the frame does nothing and that state
 * stays as it was.
 */
#include "vehicle/InputManager.h"

#include <cmath>

#include <fmt/format.h>

#include "core/log/VOQDebug.h"
#include "platform/scene/World.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RectTransform.h"

using VOQ::Log::VOQDebug;

// Switches both kinds of input off, so values given to these two fields before creation are lost;
// set them afterwards.
void InputManager::OnCreate() {
    VOQSingleton<InputManager>::OnCreate();
    SwipeControls = false;
    KeyboardControls = false;
}

void InputManager::SetCurrentActiveInputHandler(IInputHandler* handler) {
    // The pointer is not owned and is called through each frame, so a handler must be replaced or
    // set to null here before it is destroyed.
    activeInputHandler_ = handler;
    if (DebugLogs) VOQDebug::Log(handler ? fmt::format("{}", static_cast<const void*>(handler)) : std::string("NULL"));
}

void InputManager::OnFrame() {
    const platform::Input* input = platform::Input::Current();
    if (!activeInputHandler_ || !input) return;
    if (KeyboardControls) {
        KeyHighlighting();
        KeyCommands(*input);
    }
    if (SwipeControls && input->TouchCount() > 0) {
        SwipeHighlighting();
        SwipeCommands(*input);
    }
}

bool InputManager::IsInputField(platform::SceneObject* object) {
    if (!object) return false;
    InputFieldEntry& entry = isInputField_[object];
    // A new entry holds an empty handle, so the component is looked up on first sight and the
    // answer is reused. A text field added to the object later is not noticed.
    if (entry.object != object) entry = {object, object->GetComponent<platform::InputField>() != nullptr};
    return entry.isInputField;
}

void InputManager::KeyHighlighting() {
    platform::SceneObject* wanted = activeInputHandler_->GetSelectedObject();
    platform::SceneObject* current = selection_.Get();
    if (current == wanted) return;
    if (wanted && !current) {
        selection_ = wanted;
        return;
    }
    if (IsInputField(current)) return;  // typing is not interrupted
    // A null wanted object clears the selection here.
    selection_ = wanted;
}

void InputManager::KeyCommands(const platform::Input& input) {
    const float frameTime = GetWorld().GetTime().deltaTime;
    for (const CommandKey& binding : KeyBindings) {
        if (binding.Command == currentlyHeldCommand_ && input.GetKeyUp(binding.Key)) {
            // The countdown is still zero only if the key went up before the held branch ran, so a
            // very short tap sends its command here. After a repeat it is above zero and the
            // release adds nothing.
            if (timerBetweenHeldCommands_ <= 0.f) activeInputHandler_->OnInputCommand(binding.Command);
            timerBetweenHeldCommands_ = 0.f;
            currentTimeToWait_ = KeyHeldFalloffCurve.Evaluate(1.f);
            currentlyHeldCommand_ = Command::None;
        } else if (input.GetKeyDown(binding.Key)) {
            // The first key down owns the hold. Another key pressed meanwhile is ignored, and has
            // to be pressed again once the first is released.
            if (currentlyHeldCommand_ == Command::None) currentlyHeldCommand_ = binding.Command;
        } else if (input.GetKey(binding.Key) && binding.Command == currentlyHeldCommand_) {
            timerBetweenHeldCommands_ -= frameTime;
            if (timerBetweenHeldCommands_ <= 0.f) {
                // The default curve gives 0.05 + 0.9 * the last wait, so the first hold waits
                // 0.95, 0.905, then 0.8645 s, closing in on 0.5 s. A release sets the last wait to
                // 0.95, so later holds begin at 0.905 s.
                const float wait = KeyHeldFalloffCurve.Evaluate(currentTimeToWait_);
                timerBetweenHeldCommands_ = wait;
                currentTimeToWait_ = wait;
                activeInputHandler_->OnInputCommand(binding.Command);
            }
        }
    }
}

void InputManager::SwipeHighlighting() {
    if (platform::SceneObject* current = selection_.Get(); current && !IsInputField(current)) selection_.Reset();
}

void InputManager::SwipeCommands(const platform::Input& input) {
    const float now = static_cast<float>(GetWorld().GetTime().time);
    for (const platform::Touch& touch : input.Touches()) {
        switch (touch.phase) {
            case platform::TouchPhase::Cancelled:
                // A cancelled touch must not count as a swipe; the flag stays down until a touch
                // begins.
                isSwipe_ = false;
                break;
            case platform::TouchPhase::Began:
                isSwipe_ = true;
                fingerStartTime_ = now;
                fingerStartPos_ = touch.position;
                break;
            case platform::TouchPhase::Ended:
                SwipeTest(now - fingerStartTime_, glm::length(touch.position - fingerStartPos_), touch.position);
                break;
            default:
                break;
        }
    }
}

void InputManager::SwipeTest(float duration, float distance, platform::Vec2 end) {
    // The limits are strict: exactly 50 pixels or exactly 0.5 s sends nothing.
    if (!(distance > MIN_SWIPE_DIST && duration < MAX_SWIPE_TIME && isSwipe_)) return;
    const platform::Vec2 d = end - fingerStartPos_;
    constexpr float NEAR_ZERO = 1e-5f;
    Command command = Command::None;
    // A move of (60, -40) is about 72 pixels long and gives Right, as x is the larger part. Equal
    // parts go to the vertical branch.
    if (std::abs(d.x) > std::abs(d.y)) {
        if (std::abs(d.x) > NEAR_ZERO) command = d.x > 0.f ? Command::Right : Command::Left;
    } else if (std::abs(d.y) > NEAR_ZERO) {
        command = d.y > 0.f ? Command::Up : Command::Down;
    }
    if (command != Command::None) activeInputHandler_->OnInputCommand(command);
}

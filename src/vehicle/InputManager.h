#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/VOQSingleton.h"
#include "platform/base/Object.h"
#include "platform/input/Input.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"

/// Menu navigation by keys and swipes, for whichever screen registers as the active
/// handler.
///
/// Each frame, while a handler is set: with `KeyboardControls`, the handler's wanted
/// selection is selected (unless a text field holds the selection, so typing goes on),
/// and a bound key sends its command on release after a short press, or repeats it
/// while held, each wait taken from `KeyHeldFalloffCurve` at the last wait. With
/// `SwipeControls`, a quick swipe (over `MIN_SWIPE_DIST` pixels within
/// `MAX_SWIPE_TIME` s) sends the command of its main direction; a swipe clears a
/// selection that is not a text field. Both are off from creation and nothing in the
/// game registers a handler, so the manager sits idle. Main thread only.
class InputManager : public VOQSingleton<InputManager> {
public:
    enum class Command : std::int32_t { None = 0, Up = 1, Down = 2, Right = 3, Left = 4, Submit = 5, Escape = 6 };

    struct CommandKey {
        platform::Key Key = platform::Key::None;
        InputManager::Command Command = InputManager::Command::None;
    };

    /// A screen that takes navigation commands.
    class IInputHandler {
    public:
        virtual platform::SceneObject* GetSelectedObject() = 0;
        virtual void SetFocus(bool state) = 0;
        virtual void OnInputCommand(Command command) = 0;

    protected:
        ~IInputHandler() = default;
    };

    static constexpr float TIME_BETWEEN_HELD_COMMAND = 1.f;  ///< s
    static constexpr float TIME_REDUCTION_PERCENTAGE = 0.05f;
    static constexpr float MIN_TIME_BETWEEN_HOLD_COMMANDS = 0.05f;  ///< s
    static constexpr float MIN_SWIPE_DIST = 50.f;                   ///< pixels
    static constexpr float MAX_SWIPE_TIME = 0.5f;                   ///< s

    bool DebugLogs = false;
    bool SwipeControls = false;
    bool KeyboardControls = false;
    std::vector<CommandKey> KeyBindings;
    /// The next wait between repeats of a held key, from the current one (s).
    platform::Curve KeyHeldFalloffCurve =
        platform::Curve::Linear(0.f, MIN_TIME_BETWEEN_HOLD_COMMANDS, 1.f, 1.f - TIME_REDUCTION_PERCENTAGE);

    IInputHandler* CurrentActiveInputHandler() const { return activeInputHandler_; }
    void SetCurrentActiveInputHandler(IInputHandler* handler);

    /// The selected object of the menus, which key navigation moves.
    platform::SceneObject* CurrentSelection() const { return selection_.Get(); }
    void SetCurrentSelection(platform::SceneObject* object) { selection_ = object; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void KeyHighlighting();
    void KeyCommands(const platform::Input& input);
    void SwipeHighlighting();
    void SwipeCommands(const platform::Input& input);
    void SwipeTest(float duration, float distance, platform::Vec2 end);
    bool IsInputField(platform::SceneObject* object);

    bool isSwipe_ = false;
    float fingerStartTime_ = 0.f;
    platform::Vec2 fingerStartPos_{0.f};
    Command currentlyHeldCommand_ = Command::None;
    float timerBetweenHeldCommands_ = 0.f;
    float currentTimeToWait_ = 1.f;
    /// Whether an object is a text field, by object; the handle tells a destroyed
    /// object from a new one made at the same address.
    struct InputFieldEntry {
        platform::Handle<platform::SceneObject> object;
        bool isInputField = false;
    };
    std::map<const platform::SceneObject*, InputFieldEntry> isInputField_;
    IInputHandler* activeInputHandler_ = nullptr;
    platform::Handle<platform::SceneObject> selection_;
};

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

#include "platform/base/Object.h"
#include "ui/UIScreen.h"

namespace platform {
class Button;
class Image;
class InputField;
class SceneObject;
class Text;
}  // namespace platform

/// The driver name popup, opened from the settings screen.
///
/// The name is checked as it is typed: only ASCII letters, digits and blanks may be
/// typed (anything else puts the field back to the last text that passed), and the
/// trimmed name must have `MIN_PLAYER_NAME_LENGTH` to `MAX_PLAYER_NAME_LENGTH` - 1
/// characters, hold no bad word and not be a roster driver's real name (same letter
/// case). Apply asks the backend to change the account's display name; only a
/// success stores it in the preferences (the backend front does that). Without a
/// backend session the field is locked. A tap beside the popup closes it.
/// Main thread only.
class NameEntryUI : public UIScreen {
public:
    enum class NameState : std::int32_t { Valid = 0, Processing = 1, NotLoggedIn = 2, TooLong = 3, TooShort = 4, Inappropriate = 5 };
    BOOST_DESCRIBE_NESTED_ENUM(NameState, Valid, Processing, NotLoggedIn, TooLong, TooShort, Inappropriate)

    static constexpr int MIN_PLAYER_NAME_LENGTH = 5;   ///< characters after trimming
    static constexpr int MAX_PLAYER_NAME_LENGTH = 25;  ///< the first length refused
    static constexpr std::string_view NEED_LOGIN_TEXT = "Need to login before changing name.";
    static constexpr std::string_view TOO_SHORT_TEXT = "Name too short";
    static constexpr std::string_view TOO_LONG_TEXT = "Name is too long";
    static constexpr std::string_view INAPPROPRIATE_TEXT = "Name not appropriate";
    static constexpr std::string_view UPDATING_TEXT = "Updating player name...";
    static constexpr std::string_view NOT_AVAILABLE_TEXT = "Name not available. Try another one.";
    static constexpr std::string_view FAILED_TEXT = "Failed upating player name";

    platform::Handle<platform::Button> CloseButton;
    platform::Handle<platform::Button> ApplyButton;
    platform::Handle<platform::Image> ProfilePictureImage;
    platform::Handle<platform::Text> PlayerNameFeedbackText;
    platform::Handle<platform::SceneObject> PlayerNameFeedbackPanel;  ///< the strip behind the feedback line
    platform::Handle<platform::InputField> DriverNameInputField;

    /// Nothing when `state` is the shown state; showing starts from the saved name.
    void Show(bool state);

    NameState CurrentNameState() const { return _nameState; }
    /// The trimmed name that Apply sends.
    const std::string& CurrentPlayerName() const { return _currentPlayerName; }

    /// The field's change handler: checks `text` and sets the state and feedback.
    void OnNameChanged(const std::string& text);
    void OnApplyButtonClicked();
    void OnCloseButtonClicked();
    /// The backend's answer: "Success", else its message.
    void OnNameChangeResult(const std::string& result);

    /// Whether `text` holds only ASCII letters, digits and blanks.
    static bool HasOnlyAllowedCharacters(std::string_view text);
    /// `text` without leading and trailing blanks.
    static std::string TrimBlanks(std::string_view text);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Prepare();
    void SetFeedback(std::string_view text);
    /// Open exactly while the name is valid.
    void UpdateApplyButton();
    static bool IsLoggedIn();
    static bool IsRosterName(const std::string& name);

    NameState _nameState = NameState::Valid;
    std::string _currentPlayerName;
};

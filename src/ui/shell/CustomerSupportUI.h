#pragma once

#include <string>

#include "platform/base/Object.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class Button;
class InputField;
class SceneObject;
class Text;
}  // namespace platform

class AppSettingsUI;

namespace VOQ::Log::Responses {
struct LogsServiceSubmissionResponse;
}

/// The player support form, a panel over the settings screen.
///
/// The player gives a contact name, an e-mail address and a comment; Submit sends the
/// game's log with a request built from them to the configured log service, and the form
/// shows a success or an error panel. Submit can be pressed only while the backend is
/// verified reachable and both the e-mail and the comment are filled in. The contact name
/// and e-mail are kept in the preferences, so the form is filled in next time. The form
/// opens and closes with the settings screen's `onCustomerSupportShown`; every open and
/// close resets it.
///
/// A reply the log service files without complaint counts as success; one that carries an
/// error message, cannot be read or never arrives takes the failure path. After a success
/// the contact button stays locked for `CONTACT_LOCK_TIME` s, whatever the player does
/// meanwhile. Main thread only.
class CustomerSupportUI : public platform::Component {
public:
    static constexpr float SEND_DELAY = 1.5f;         ///< s of game time between Submit and the send
    static constexpr float CONTACT_LOCK_TIME = 15.f;  ///< s the contact button stays locked after a success
    static constexpr const char* SENDING_TEXT = "Sending...";

    // The form's widgets, set by its layout.
    platform::Handle<platform::SceneObject> CustomerSupportBackgroundScreen;     ///< the scrim behind the form
    platform::Handle<platform::SceneObject> CustomerSupportSendLogsScreen;       ///< the form itself
    platform::Handle<platform::SceneObject> CustomerSupportOnSuccessBackground;  ///< shown after a success
    platform::Handle<platform::SceneObject> CustomerSupportOnErrorBackground;    ///< shown after a failure
    platform::Handle<platform::InputField> CustomerSupportNameField;
    platform::Handle<platform::InputField> CustomerSupportEmailField;
    platform::Handle<platform::InputField> CustomerSupportCommentsField;
    platform::Handle<platform::Button> CustomerSupportSubmitButton;
    platform::Handle<platform::Text> SendingLogsText;  ///< shown in Submit's place while sending
    // The four ways to close the form.
    platform::Handle<platform::Button> CustomerSupportQuitButton;
    platform::Handle<platform::Button> FailedSendCloseButton;
    platform::Handle<platform::Button> SuccessSendCloseButton;
    platform::Handle<platform::Button> CloseCSBackgroundButton;
    /// Opens a mail to the support address with the comment as its body.
    platform::Handle<platform::Button> EmailButtonClicked;

    /// Resets the form, then opens it (with its backdrop, Submit ready once the form is
    /// valid) or closes it and every panel of it. The settings screen calls it through its
    /// own `ShowCustomerSupport`, whose event the form follows.
    void ShowCustomerSupport(bool state);

    bool IsOpen() const;
    /// Whether the e-mail and the comment are both filled in (and no send is under way).
    bool IsFormValid() const { return _isFormValid; }
    bool IsSending() const { return submit_.IsRunning() || sending_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    void Listen(bool on);
    /// Follows the settings screen once it exists; true while it does.
    bool FollowSettings(bool on);
    void ResetForm();
    void UpdateValidity(const std::string& ignored);
    void OnNameEdited(const std::string& text);
    void OnEmailEdited(const std::string& text);
    void OnSubmit();
    void OnClose();
    void OnEmailButton();
    platform::Routine Submit();
    void OnSuccessSendingLogs(const VOQ::Log::Responses::LogsServiceSubmissionResponse& response);
    void OnFailedSendingLogs(const VOQ::Log::Responses::LogsServiceSubmissionResponse& response);

    bool _isFormValid = false;
    bool listening_ = false;
    bool sending_ = false;                      ///< from the send until its answer
    platform::Handle<AppSettingsUI> settings_;  ///< the screen followed; empty while none
    platform::RoutineHandle submit_;
    platform::RoutineHandle contactUnlock_;
};

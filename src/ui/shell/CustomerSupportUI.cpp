/*
 * Runs the support form from its opening to the answer of the log service. Opening and closing
 * both refill the fields from the saved preferences, and edits flow back into the validity flag
 * and those preferences. Submit logs the preferences, waits in a routine, builds a request from
 * the fields and gives it to the log manager with two callbacks, which lead to the success or the
 * failure panel. `submit_` and `sending_` together span the time from the click to the answer,
 * while `_isFormValid` and the connection decide whether Submit can be pressed.
 */
#include "ui/shell/CustomerSupportUI.h"

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/PersistentData.h"
#include "core/PlayerPreferencesManager.h"
#include "core/SoundNames.h"
#include "core/log/VOQDebug.h"
#include "core/log/VOQDebugManager.h"
#include "platform/device/LinkOpener.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/CustomerSupportRequest.h"
#include "ui/shell/UIManager.h"

using VOQ::Log::VOQDebug;
using VOQ::Log::VOQDebugManager;
using VOQ::Log::Responses::LogsServiceSubmissionResponse;

namespace {

void Play(SoundNames sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

void Send(std::string_view event, std::optional<AnalyticsData> data = std::nullopt) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendCustomEvent(event, data);
}

void SetActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (platform::SceneObject* target = object.Get()) target->SetActive(active);
}

// Switches the object that owns the widget, so the whole widget disappears and not just its
// component.
template <class T>
void SetShown(const platform::Handle<T>& widget, bool shown) {
    if (T* target = widget.Get()) target->Owner().SetActive(shown);
}

void SetInteractable(const platform::Handle<platform::Button>& button, bool interactable) {
    if (platform::Button* target = button.Get()) target->SetInteractable(interactable);
}

// A missing field reads as empty text, so a layout without an e-mail or comment field never makes
// the form valid.
std::string TextOf(const platform::Handle<platform::InputField>& field) {
    const platform::InputField* target = field.Get();
    return target ? target->GetText() : std::string();
}

void SetText(const platform::Handle<platform::InputField>& field, const std::string& text) {
    if (platform::InputField* target = field.Get()) target->SetText(text);
}

PlayerPreferencesManager* Preferences() {
    return PlayerPreferencesManager::Instance();
}

// Without an application manager this answers false, which keeps Submit locked.
bool HasInternet() {
    const ApplicationManager* application = ApplicationManager::Instance();
    return application && application->HasInternet();
}

}  // namespace

// ---- wiring ----

void CustomerSupportUI::OnEnable() {
    Listen(true);
    FollowSettings(true);
}

void CustomerSupportUI::OnDisable() {
    Listen(false);
    FollowSettings(false);
}

void CustomerSupportUI::OnFirstFrame() {
    // The settings screen may be built after the form.
    FollowSettings(true);
}

// Can be called repeatedly: once a screen is followed, a further call with true returns early and
// adds no second subscription. That lets both `OnEnable` and `OnFirstFrame` try.
bool CustomerSupportUI::FollowSettings(bool on) {
    if (!on) {
        if (AppSettingsUI* settings = settings_.Get())
            settings->onCustomerSupportShown.Remove(this, &CustomerSupportUI::ShowCustomerSupport);
        // Emptied so that the next enable looks the screen up afresh instead of taking the early
        // return below.
        settings_.Reset();
        return false;
    }
    if (settings_) return true;
    const UIManager* shell = UIManager::Instance();
    AppSettingsUI* settings = shell ? shell->AppSettingsUIInstance.Get() : nullptr;
    if (!settings) return false;
    settings->onCustomerSupportShown.Add(this, &CustomerSupportUI::ShowCustomerSupport);
    // Kept so that the handler is later removed from the very screen it was added to, whatever the
    // shell then offers.
    settings_ = settings;
    return true;
}

// Adds or removes all widget handlers through one list, so the two directions cannot drift apart.
// A new widget needs one entry here.
void CustomerSupportUI::Listen(bool on) {
    // A repeated call with the same value does nothing, which keeps additions and removals paired.
    if (on == listening_) return;
    listening_ = on;
    const auto click = [&](const platform::Handle<platform::Button>& button, void (CustomerSupportUI::*handler)()) {
        if (platform::Button* target = button.Get()) {
            if (on)
                target->onClick.Add(this, handler);
            else
                target->onClick.Remove(this, handler);
        }
    };
    const auto text = [&](platform::Event<const std::string&>& event, void (CustomerSupportUI::*handler)(const std::string&)) {
        if (on)
            event.Add(this, handler);
        else
            event.Remove(this, handler);
    };
    // The e-mail needs both events: every change can alter validity, but only a finished edit is
    // saved to the preferences.
    if (platform::InputField* email = CustomerSupportEmailField.Get()) {
        text(email->onValueChanged, &CustomerSupportUI::UpdateValidity);
        text(email->onEndEdit, &CustomerSupportUI::OnEmailEdited);
    }
    if (platform::InputField* comment = CustomerSupportCommentsField.Get())
        text(comment->onValueChanged, &CustomerSupportUI::UpdateValidity);
    // The name plays no part in validity, so only its finished edit matters.
    if (platform::InputField* name = CustomerSupportNameField.Get()) text(name->onEndEdit, &CustomerSupportUI::OnNameEdited);
    click(CustomerSupportSubmitButton, &CustomerSupportUI::OnSubmit);
    for (const auto* close : {&CustomerSupportQuitButton, &FailedSendCloseButton, &SuccessSendCloseButton, &CloseCSBackgroundButton})
        click(*close, &CustomerSupportUI::OnClose);
    click(EmailButtonClicked, &CustomerSupportUI::OnEmailButton);
}

// ---- showing ----

bool CustomerSupportUI::IsOpen() const {
    const platform::SceneObject* background = CustomerSupportBackgroundScreen.Get();
    return background && background->ActiveSelf();
}

// The reset comes first in both directions. It hides the backdrop and both result panels, so
// closing needs only the form itself hidden besides, and opening has to show the backdrop again
// afterwards.
void CustomerSupportUI::ShowCustomerSupport(bool state) {
    ResetForm();
    SetActive(CustomerSupportSendLogsScreen, state);
    if (!state) return;
    SetActive(CustomerSupportBackgroundScreen, true);
    // At once the rule every frame applies, so an empty form never shows Submit ready.
    SetInteractable(CustomerSupportSubmitButton, HasInternet() && _isFormValid);
}

// Brings back Submit and hides the sending text, which neither outcome of a send does. It does not
// touch `sending_`, so a form reopened before the answer still counts as sending.
void CustomerSupportUI::ResetForm() {
    SetShown(CustomerSupportSubmitButton, true);
    SetShown(SendingLogsText, false);
    if (const PlayerPreferencesManager* preferences = Preferences()) {
        const auto& settings = preferences->Prefs.Settings;
        const std::string contact = settings.PlayerContactName.value_or("");
        // The account name stands in for a contact name that is unset or blank: with no contact
        // name and the player name "Ann", the field shows "Ann".
        SetText(CustomerSupportNameField, contact.empty() ? settings.PlayerName : contact);
        SetText(CustomerSupportEmailField, settings.PlayerContactEmail.value_or(""));
    }
    // The comment is not kept between openings. With it empty, the validity worked out next is
    // false, so a fresh form waits for a comment even when the e-mail is filled in.
    SetText(CustomerSupportCommentsField, "");
    // Setting a field to the text it holds raises nothing, so validity is worked out here too.
    UpdateValidity({});
    SetActive(CustomerSupportBackgroundScreen, false);
    SetActive(CustomerSupportOnSuccessBackground, false);
    SetActive(CustomerSupportOnErrorBackground, false);
}

// Serves both fields, so it ignores the text it is handed and reads the two of them: an e-mail
// with no comment gives false, as does a comment with no e-mail.
void CustomerSupportUI::UpdateValidity(const std::string&) {
    _isFormValid = !TextOf(CustomerSupportEmailField).empty() && !TextOf(CustomerSupportCommentsField).empty();
}

// The connection can come and go without any edit, so the button is set again every frame. Code
// that wants Submit locked for longer than a frame has to clear `_isFormValid`, as `Submit` does.
void CustomerSupportUI::OnLateFrame() {
    SetInteractable(CustomerSupportSubmitButton, HasInternet() && _isFormValid);
}

// ---- the player's entries ----

void CustomerSupportUI::OnNameEdited(const std::string& text) {
    if (PlayerPreferencesManager* preferences = Preferences()) preferences->SetContactUsFormName(text);
}

void CustomerSupportUI::OnEmailEdited(const std::string& text) {
    if (PlayerPreferencesManager* preferences = Preferences()) preferences->SetContactUsFormEmail(text);
}

void CustomerSupportUI::OnClose() {
    // Through the screen, so that it knows the form is closed.
    if (AppSettingsUI* settings = settings_.Get())
        settings->ShowCustomerSupport(false);
    else
        ShowCustomerSupport(false);
    Play(SoundNames::close);
}

void CustomerSupportUI::OnEmailButton() {
    const PersistentData* data = PersistentData::Current();
    const std::string address = data ? data->Configuration().supportMail : std::string();
    if (address.empty()) {
        VOQDebug::LogWarning("Support mail: no address is configured, so no mail is opened.");
        return;
    }
    const PlayerPreferencesManager* preferences = Preferences();
    const ApplicationManager* application = ApplicationManager::Instance();
    // The mail's subject carries the player id, where the submitted request carries the device
    // name. An unknown id goes in as empty text.
    const std::string subject =
        CustomerSupportRequest::Subject(application ? application->AppVersion() : std::string(),
                                        preferences ? preferences->Prefs.Settings.PlayFabId.value_or("") : std::string());
    const std::string comment = TextOf(CustomerSupportCommentsField);
    VOQDebug::LogFormat("Sending email to {0} with subject: {1} and Body: {2}", address, subject, comment);
    const std::string link = CustomerSupportRequest::MailLink(address, subject, comment);
    if (!platform::OpenLink(link)) VOQDebug::LogWarningFormat("Support mail: the address {0} cannot be opened.", address);
}

// ---- sending ----

void CustomerSupportUI::OnSubmit() {
    // Covers the delay as well as the wait for the answer. The button state alone is not enough,
    // since an edit during the send makes the form valid again and the next frame unlocks Submit.
    if (IsSending()) return;
    // Logged before the send so that the preferences are in the log when it is submitted. The text
    // is passed as an argument because the braces of its JSON would otherwise be read as
    // placeholders.
    if (PlayerPreferencesManager* preferences = Preferences())
        VOQDebug::LogFormat("{0}", CustomerSupportRequest::PreferencesForLog(preferences->SaveToDisk()));
    submit_ = GetWorld().GetScheduler().Run(*this, Submit());
}

platform::Routine CustomerSupportUI::Submit() {
    SetShown(CustomerSupportSubmitButton, false);
    SetShown(SendingLogsText, true);
    Play(SoundNames::click);
    SetInteractable(CustomerSupportSubmitButton, false);
    SetInteractable(CustomerSupportQuitButton, false);
    // Without this the next `OnLateFrame` would unlock Submit again.
    _isFormValid = false;
    co_await platform::Seconds(SEND_DELAY);

    // The managers are looked up after the wait, so no pointer to them has to stay valid across
    // it. The fields are read here too, so the request holds their text at the end of the delay.
    const PlayerPreferencesManager* preferences = Preferences();
    ApplicationManager* application = ApplicationManager::Instance();
    // A copy, so the body and the request are built from the same values; without a preferences
    // manager the defaults stand in.
    const PlayerPreferences prefs = preferences ? preferences->Prefs : PlayerPreferences();
    const std::string body = CustomerSupportRequest::Body(TextOf(CustomerSupportNameField), prefs.Settings.PlayFabId.value_or(""),
                                                          TextOf(CustomerSupportEmailField), TextOf(CustomerSupportCommentsField));
    const std::string subject = application ? CustomerSupportRequest::Subject(application->AppVersion(), application->DeviceName())
                                            : CustomerSupportRequest::Subject({}, {});
    auto request = CustomerSupportRequest::Build(prefs, CustomerSupportRequest::ServiceUrl(), subject, body);
    // The form names the player exactly as saved, empty before a first login; the body's
    // name line says the same.
    request.playerId = prefs.Settings.PlayFabId.value_or("");
    request.playerDisplayName = prefs.Settings.PlayerName;

    // The answer may arrive after the form is gone, so the callbacks hold a handle and check it
    // instead of keeping `this`.
    const platform::Handle<CustomerSupportUI> self(this);
    // Makes the two callbacks, which differ only in where they lead. Both clear `sending_` first,
    // so `IsSending` no longer counts the request when the result is shown.
    const auto answer = [self](bool filed) {
        return [self, filed](const LogsServiceSubmissionResponse& response) {
            CustomerSupportUI* form = self.Get();
            if (!form) return;
            form->sending_ = false;
            if (filed)
                form->OnSuccessSendingLogs(response);
            else
                form->OnFailedSendingLogs(response);
        };
    };
    VOQDebugManager* logs = VOQDebugManager::Instance();
    // Ends in the same error panel as a failed send. `sending_` has not been set yet, so nothing
    // is left to clear.
    if (!logs) {
        VOQDebug::LogError("Support: there is no log manager to send the request.");
        OnFailedSendingLogs(LogsServiceSubmissionResponse{"no log manager", request});
        co_return;
    }
    // Set before the call, because an answer given during `SendLogs` would clear it first and a
    // later assignment would leave the form sending for good. It also takes over from `submit_`,
    // which stops running when this routine ends.
    sending_ = true;
    logs->SendLogs(request, answer(true), answer(false));
}

void CustomerSupportUI::OnSuccessSendingLogs(const LogsServiceSubmissionResponse& response) {
    // The service says what went wrong in its answer; only an empty message means it filed the report.
    if (!response.errorMessage.empty()) {
        VOQDebug::LogErrorFormat("Support: the log service refused the request: {0}", response.errorMessage);
        OnFailedSendingLogs(response);
        return;
    }
    // Only the form is hidden. The backdrop is left alone, so `IsOpen` stays true behind the
    // result panel until the player closes it.
    SetActive(CustomerSupportSendLogsScreen, false);
    // `Submit` locked Quit and `ResetForm` does not unlock it, so each outcome has to.
    SetInteractable(CustomerSupportQuitButton, true);
    SetActive(CustomerSupportOnSuccessBackground, true);
    if (platform::Button* contact = settings_ ? settings_->ContactUsButton.Get() : nullptr) {
        contact->SetInteractable(false);
        // An earlier timer would end the new lock too soon: with successes at 0 s and 10 s it
        // would unlock at 15 s, where the lock should last until 25 s.
        GetWorld().GetScheduler().Kill(contactUnlock_);
        // The settings screen may be gone when the timer fires, so the callback holds a handle and
        // not the pointer.
        const platform::Handle<platform::Button> button(contact);
        contactUnlock_ = GetWorld().GetScheduler().CallDelayed(*this, CONTACT_LOCK_TIME, [button] {
            if (platform::Button* target = button.Get()) target->SetInteractable(true);
        });
    }
    Play(SoundNames::success);
    Send(AnalyticsConstants::ContactCS, AnalyticsData{{"State", std::string("Success")}});
}

// Reached in three ways: no log manager, the failure callback, and an answer that carries an error
// message.
void CustomerSupportUI::OnFailedSendingLogs(const LogsServiceSubmissionResponse& response) {
    VOQDebug::LogWarningFormat("Support: the request was not sent: {0}", response.errorMessage);
    // `Submit` cleared the flag for the send, not because a field was empty. The next reset works
    // it out anew from the fields.
    _isFormValid = true;
    SetActive(CustomerSupportSendLogsScreen, false);
    SetInteractable(CustomerSupportQuitButton, true);
    SetActive(CustomerSupportOnErrorBackground, true);
    Play(SoundNames::error);
    Send(AnalyticsConstants::ContactCS, AnalyticsData{{"State", std::string("Failed")}});
}

#pragma once

#include <cstdint>
#include <string>

#include <boost/describe/enum.hpp>

#include "platform/base/Object.h"
#include "ui/UIScreen.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

/// The warning popup: a title, a text and, for the two career confirmations, Yes and No;
/// a notice has OK, which closes it as a tap beside the panel does.
///
/// While it shows, the top bar's Home, Back and Statistics buttons are locked; the next
/// navigation unlocks them. A notice (away, generic, banned, failed join) ends on a fresh
/// home screen, unless it was opened over the settings or career screen, where closing
/// goes back there. Closing a career confirmation only ever goes back: only Yes resets
/// the career, and Yes stays locked until the career has been loaded (and, for the reset,
/// while the player is logged out).
class GenericWarningUI : public UIScreen {
public:
    enum class GenericWarningType : std::int32_t {
        ResetCareerMode = 0,
        FailedCareer = 1,
        RestartCareer = 2,
        FailedJoinMPRoom = 3,
        BannedWarning = 4,
        GenericWarning = 5,
        AFK = 6,
    };
    BOOST_DESCRIBE_NESTED_ENUM(GenericWarningType, ResetCareerMode, FailedCareer, RestartCareer, FailedJoinMPRoom, BannedWarning,
                               GenericWarning, AFK)

    platform::Handle<platform::Text> TitleText;
    platform::Handle<platform::Text> CentreText;
    platform::Handle<platform::Button> NoButton;
    platform::Handle<platform::Button> YesButton;
    platform::Handle<platform::Text> YesButtonText;
    platform::Handle<platform::Button> OkButton;  ///< shown while Yes and No are not

    /// With `state` false it hides the popup, whatever kind it shows.
    void ShowAFK(bool state);
    void ShowGenericWarning();
    void ShowFailedCareerSeries();
    void ShowBannedScreen();
    void ShowFailedJoinRoom();
    void ShowResetCareerModeScreen();
    void ShowRestartCareerModeScreen();

    /// The kind last shown.
    GenericWarningType CurrentWarning() const { return currentWarningShown_; }
    /// The device back key while the popup shows: the same as No or a tap outside.
    void OnBackKey() { OnCloseButtonClicked(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool state);
    void ShowActionButtons(bool state);
    void SetTexts(const char* title, const std::string& centre);
    void OnYesButtonClicked();
    void OnCloseButtonClicked();
    void OnDismissWarningScreen();

    GenericWarningType currentWarningShown_ = GenericWarningType::AFK;
};

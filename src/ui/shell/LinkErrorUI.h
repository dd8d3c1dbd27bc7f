#pragma once

#include "platform/base/Object.h"
#include "ui/UIScreen.h"

namespace platform {
class Button;
}

/// The account-link conflict: the social account the player logged in with belongs to
/// another game account. The player moves it to this account, or switches to the other
/// one. Both choices go to a fresh home screen at once; the login runs on after that.
class LinkErrorUI : public UIScreen {
public:
    platform::Handle<platform::Button> ForceLinkButton;
    platform::Handle<platform::Button> LoginWithOldAccountButton;

    void Show(bool state) { ApplyShow(state); }
    void OnForceLinkClicked();
    /// The statistics record starts empty for the other account; a failed login puts the
    /// player's own record back before falling back to a guest login.
    void LoginWithOldFacebookAccount();

protected:
    void OnCreate() override;
};

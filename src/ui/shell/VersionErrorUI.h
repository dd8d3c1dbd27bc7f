#pragma once

#include "platform/base/Object.h"
#include "ui/UIScreen.h"

namespace platform {
class Button;
}

/// The forced-update screen, shown when the backend refuses this version of the game.
/// It only offers the store page, and once shown it stays over every later screen.
class VersionErrorUI : public UIScreen {
public:
    platform::Handle<platform::Button> DownloadButton;

    void Show(bool state);
    /// Opens the game's store page.
    void OnDownloadClicked();

protected:
    void OnCreate() override;
};

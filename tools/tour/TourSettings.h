#pragma once

// The tour's visit to the settings screen's panels and the driver name popup: the other
// options and the credits, a name refused as too short, and a new name that the tour's
// own server takes and the settings screen then shows.

#include <cstdio>
#include <functional>
#include <string>

// First: the widget headers below keep handles to it.
#include "platform/widgets/RectTransform.h"

#include "harness/ShellRun.h"
#include "platform/input/Input.h"
#include "platform/services/BackendClient.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/NameEntryUI.h"
#include "ui/shell/UIManager.h"

namespace TourSettings {

/// From the home screen; `picture` saves the frame under a name. Whatever cannot be
/// reached is said on stderr and skipped.
inline void Visit(ShellRun& run, const std::function<void(const std::string&)>& picture) {
    using Screen = UIManager::UIScreen;
    const UIManager* ui = UIManager::Instance();
    if (!ui || !ui->AppSettingsUIInstance || !ui->NameEntryUIInstance) return;
    const AppSettingsUI& settings = *ui->AppSettingsUIInstance;
    NameEntryUI& popup = *ui->NameEntryUIInstance;
    if (!run.TapToReach(Screen::AppSettingsScreen)) {
        std::fprintf(stderr, "vostrel-tour: the settings screen did not open from the home screen\n");
        return;
    }
    if (run.Tap("OtherOptionsButton")) {
        run.Frames(3);
        picture("AppSettingsScreen-other-options");
        if (run.Tap("CreditsButton")) {
            run.Frames(3);
            picture("AppSettingsScreen-credits");
            run.Tap("CreditsCloseButton");
        }
        run.Tap("OtherOptionsCloseButton");
    }

    if (!run.Tap("ChangeNameButton") || !run.RunUntil([&] { return run.Screen() == Screen::NameEntry; }, 2.f)) {
        std::fprintf(stderr, "vostrel-tour: the name popup did not open from the settings screen\n");
        return;
    }
    // Typed as the player types: the old name erased key by key.
    const auto type = [&](const std::string& name) {
        for (std::size_t i = popup.DriverNameInputField->GetText().size(); i > 0; --i) run.PressKey(platform::Key::Backspace);
        run.GetInput().InjectText(name);
        run.Frames(2);
    };
    type("Kit");
    picture("NameEntry-too-short");
    type("Wes Calloway");
    run.Frames(3);
    picture("NameEntry");
    platform::BackendClient& client = run.GetWorld().GetService<platform::BackendClient>();
    if (!run.Tap("ApplyButton")) {
        std::fprintf(stderr, "vostrel-tour: the name popup would not apply a valid name\n");
        return;
    }
    // Without a window a frame takes far less real time than the server needs for a reply.
    for (int i = 0; i < 3000 && run.Screen() != Screen::AppSettingsScreen; ++i) {
        run.Frame();
        client.WaitForActivity(0.02f);
    }
    if (settings.PlayerNameText->GetText() != "Wes Calloway") {
        std::fprintf(stderr, "vostrel-tour: the server did not take the new name: %s\n", popup.PlayerNameFeedbackText->GetText().c_str());
        return;
    }
    run.Frames(3);
    picture("AppSettingsScreen-renamed");
    run.BackTo(Screen::HomeScreen);
}

}  // namespace TourSettings

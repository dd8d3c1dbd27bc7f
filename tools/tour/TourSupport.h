#pragma once

// The tour's visit to the player support form and the testers' panel: a request sent to
// the tour's own server and its success notice, then the panel and the frame-rate read-out.

#include <cstdio>
#include <functional>
#include <string>

#include "harness/ShellRun.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/BackendClient.h"
#include "platform/widgets/Button.h"
#include "ui/debug/DebugUIManager.h"
#include "ui/shell/CustomerSupportUI.h"
#include "ui/shell/UIManager.h"

namespace TourSupport {

/// From the home screen; `picture` saves the frame under a name. Whatever cannot be
/// reached is said on stderr and skipped.
inline void Visit(ShellRun& run, const std::function<void(const std::string&)>& picture) {
    const UIManager* ui = UIManager::Instance();
    if (!ui || !ui->CustomerSupportUIInstance || !ui->AppSettingsUIInstance) return;
    CustomerSupportUI& form = *ui->CustomerSupportUIInstance;
    platform::BackendClient& client = run.GetWorld().GetService<platform::BackendClient>();
    // Without a window a frame takes far less real time than the server needs for a reply.
    const auto wait = [&](const std::function<bool()>& done, float seconds) {
        const double end = run.Now() + seconds;
        while (!done() && run.Now() < end) {
            run.Frame();
            client.WaitForActivity(0.02f);
        }
        return done();
    };
    const auto type = [&](const std::string& field, const std::string& text) {
        if (!run.Tap(field)) return;
        run.GetInput().InjectText(text);
        run.Frame();
        run.PressKey(platform::Key::Return);
    };

    if (!run.TapToReach(UIManager::UIScreen::AppSettingsScreen) || !run.Tap("ContactUsButton") || !form.IsOpen()) {
        std::fprintf(stderr, "vostrel-tour: the support form did not open from the settings screen\n");
        return;
    }
    type("CustomerSupportEmailField", "dusty.ortega@example.org");
    type("CustomerSupportCommentsField", "The lap counter stopped at lap three during a night race at the Motorplex.");
    run.Frames(5);
    picture("CustomerSupport");
    if (!wait([&] { return form.CustomerSupportSubmitButton->IsInteractable(); }, 10.f) || !run.Tap("CustomerSupportSubmitButton")) {
        std::fprintf(stderr, "vostrel-tour: the support form could not be sent\n");
        return;
    }
    run.Frames(3);
    picture("CustomerSupport-sending");
    if (!wait([&] { return form.CustomerSupportOnSuccessBackground->ActiveInHierarchy(); }, 60.f)) {
        std::fprintf(stderr, "vostrel-tour: the server never filed the support request\n");
        return;
    }
    run.Frames(3);
    picture("CustomerSupport-sent");
    run.Tap("CustomerSupportSuccessCloseButton");

    run.PressKey(DebugUIManager::OPEN_KEY);
    DebugUIManager* panel = run.GetWorld().FindFirst<DebugUIManager>(true);
    if (!panel || !panel->IsShown()) {
        std::fprintf(stderr, "vostrel-tour: the debug panel did not open on its key\n");
        return;
    }
    run.Frames(3);
    picture("DebugPanel");
    run.Tap("DebugUI_Close");
    run.BackTo(UIManager::UIScreen::HomeScreen);
}

}  // namespace TourSupport

#pragma once

#include "ui/UIScreen.h"

/// The career screen. So far it shows and hides for the registry and keeps what the
/// shell hands it; its content comes with the career screens.
class CareerUI : public UIScreen {
public:
    /// Whether the next showing animates the last career race's results.
    bool CanAnimateResults = false;

    void Show(bool state) { ApplyShow(state); }
    /// Which of the next-race and restart buttons the screen offers.
    void ShowCareerButtons(bool showNextRace, bool showRestart) {
        showsNextRace_ = showNextRace;
        showsRestart_ = showRestart;
    }
    bool ShowsNextRaceButton() const { return showsNextRace_; }
    bool ShowsRestartButton() const { return showsRestart_; }

private:
    bool showsNextRace_ = true;
    bool showsRestart_ = false;
};

#pragma once

#include "platform/base/Object.h"
#include "ui/UIScreen.h"

namespace platform {
class Button;
}

/// The first screen: six tiles that set the race mode and open the next screen.
class HomeScreenUI : public UIScreen {
public:
    platform::Handle<platform::Button> SinglePlayerButton;
    platform::Handle<platform::Button> MultiplayerButton;
    platform::Handle<platform::Button> HotLapsButton;
    platform::Handle<platform::Button> CareerButton;
    platform::Handle<platform::Button> LeaderboardsButton;
    platform::Handle<platform::Button> SettingsButton;

    void Show(bool state) { ApplyShow(state); }

    void OnSinglePlayerButtonClicked();
    void OnMultiplayerButtonClicked();
    void OnHotLapsButtonClicked();
    void OnCareerButtonClicked();
    void OnLeaderboardsButtonClicked();
    void OnSettingsButtonClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The track selection opens for the boards or for the race setup.
    static void SetTrackSelectionForLeaderboards(bool leaderboards);
};

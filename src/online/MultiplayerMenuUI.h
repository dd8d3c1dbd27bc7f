#pragma once

#include "platform/base/Object.h"
#include "ui/UIScreen.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

/// The multiplayer menu: a line on the room service (players online, races in progress),
/// refreshed once a second, with a way into the lobby and one to create a race on the race
/// setup screen. Main thread only.
class MultiplayerMenuUI : public UIScreen {
public:
    static constexpr float TIME_TO_WAIT_BETWEEN_LOBBY_REFRESH = 1.f;  ///< s between two summary lines

    platform::Handle<platform::Text> CurrentLobbyStatsText;
    platform::Handle<platform::Button> JoinGameButton;
    platform::Handle<platform::Button> CreateNewGameButton;

    /// Nothing when `state` is the shown state; showing fills the summary line at once.
    void Show(bool state);
    void RefreshLobbyStats();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    void OnJoinGameButtonClicked();
    void OnCreateNewGameButtonClicked();

    float _elapsedTimeSinceLastLobbyRefresh = 0.f;
};

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/VOQRaceRoom.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/World.h"
#include "protocol/RoomProtocol.h"
#include "ui/UIScreen.h"

class LobbyElementHandler;

namespace platform {
class Button;
class CanvasGroup;
class InputField;
class SceneObject;
class ScrollView;
class Text;
}  // namespace platform

/// The online lobby: the races of the room service's lobby as rows, refreshed once a
/// second, with join random, a create-race shortcut while the lobby is empty, and a
/// password popup for a private race.
///
/// The password is checked by the service, never here: the lobby lists a private race
/// only with a marker in place of its password. The popup sends what was typed with the
/// join and stays until the waiting room replaces the screen; a refused one shows the
/// wrong-password line and lets the player try again. The content is dimmed and untouchable for the first
/// two refreshes after showing, so a player does not tap a row that is about to change.
/// Main thread only.
class MultiPlayerLobbyUI : public UIScreen {
public:
    // Texts shared with the lobby's rows and the waiting room.
    static constexpr const char* LOBBY_STATS_FORMAT = "{0} ONLINE {1}  /  {2} {3} IN PROGRESS";
    static constexpr const char* VARIABLE_TEXT_COLOR_HEX = "#A6F007FF";  ///< the variable parts of rich texts
    static constexpr const char* SERVER_ID_FORMAT = "<color={0}>RACE {1}</color>";
    static constexpr const char* SERVER_NAME_AND_ID_FORMAT = "{0} : {1}";
    static constexpr const char* LAP_COUNTER_TEXT = "<color={0}>{1}</color> LAPS";
    static constexpr const char* NUMBER_OF_PLAYERS_FORMAT = "<color={0}>{1} / {2}</color> PLAYERS";
    static constexpr const char* RACE_FULL_TEXT = "RACE FULL";
    static constexpr const char* RACE_IN_PROGRESS_TEXT = "RACE IN PROGRESS";
    static constexpr const char* CONNECTING_TEXT = "Connecting";
    static constexpr const char* NO_RACES_TEXT = "No races available right now.";
    static constexpr const char* PASSWORD_PROMPT_TEXT = "Please enter the password to join this race.";
    static constexpr const char* WRONG_PASSWORD_TEXT = "The password entered is incorrect. Please try again.";
    static constexpr float TIME_TO_WAIT_BETWEEN_LOBBY_REFRESH = 1.f;  ///< s
    static constexpr float DIMMED_CONTENT_ALPHA = 0.5f;
    /// The refresh count after which the content can be touched (the one on showing counts).
    static constexpr int REFRESHES_BEFORE_CONTENT = 2;
    /// The longest password the popup takes; the service refuses a wrong one, whatever its length.
    static constexpr int PASSWORD_FIELD_LIMIT = 32;

    // ---- wiring, set by the layout ----
    platform::Handle<platform::Text> CurrentLobbyStatsText;
    /// "Connecting..." while not in the lobby, the empty-lobby line, else empty.
    platform::Handle<platform::Text> LobbyStatusText;
    platform::Handle<platform::Button> JoinRandomGameButton;
    platform::Handle<platform::Button> CreateRaceShortcutButton;
    platform::Handle<platform::ScrollView> LobbyElementsScrollView;
    platform::Handle<platform::CanvasGroup> ContentGroup;  ///< dims the list and its buttons
    platform::Handle<platform::SceneObject> LobbyContentParent;
    /// Builds one row; its root carries a `LobbyElementHandler`.
    platform::Template LobbyElementTemplate;
    /// The pool of rows: it only grows; rows past the current room count hide and keep the
    /// room they showed last.
    std::vector<platform::Handle<LobbyElementHandler>> LobbyElements;
    // The password popup.
    platform::Handle<platform::SceneObject> PasswordPopupBg;
    platform::Handle<platform::Text> PasswordMessageText;
    platform::Handle<platform::InputField> PasswordField;
    platform::Handle<platform::Button> ClosePasswordPopupButton;
    platform::Handle<platform::Button> ConfirmPasswordButton;
    platform::Handle<platform::Button> CancelButton;

    /// Nothing when `state` is the shown state. Showing restarts the refresh count, dims the
    /// content, closes the popup and refreshes at once.
    void Show(bool state);
    /// Fills the rows from the lobby, or shows the connecting line while not in it.
    void RefreshLobbyUI();
    /// Opens the popup for `room` (or closes it) and locks the top bar's navigation while
    /// it is open. The typed text stays.
    void ShowPasswordPopup(bool show, const std::optional<VOQRaceRoom>& room);
    /// The service refused the password last sent: the popup (open again for that race, if
    /// it was closed) shows the wrong-password line and keeps what was typed.
    void ShowWrongPassword();

    // Summary texts, read from the room service each time; the multiplayer menu shows them too.
    /// "PLAYER" for exactly one player online, else "PLAYERS".
    static std::string PlayerText();
    /// "RACE" for exactly one room, else "RACES".
    static std::string RaceText();
    /// "-" for none, else the count.
    static std::string PlayerCountText();
    static std::string RoomCountText();
    /// `LOBBY_STATS_FORMAT` with the counts above.
    static std::string LobbyStatsText();

    const std::optional<VOQRaceRoom>& SelectedRaceRoom() const { return _selectedRaceRoom; }
    int LobbyRefreshCount() const { return _lobbyRefreshCount; }

    /// Joins one public race that waits for players and has room, at random among the rows
    /// of the pool.
    void OnJoinRandomGameButtonClicked();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    void SetContentVisibility(bool state);
    void ShowEmptyLobby(bool empty);
    void RefreshJoinRandomButton();
    LobbyElementHandler& Row(std::size_t index);

    void OnCreateRaceShortcutButtonClicked();
    void OnConfirmPasswordButtonClicked();
    void OnClosePasswordPopupButtonClicked();
    void OnJoinFailed(protocol::RoomError error);
    /// The popup's line; a wrong password's in the warning colour.
    void SetPasswordMessage(const char* message, bool wrong);

    int _lobbyRefreshCount = 0;
    float _elapsedTimeSinceLastLobbyRefresh = 0.f;
    std::optional<VOQRaceRoom> _selectedRaceRoom;
    /// The race whose password was last sent, for a refusal that arrives after the popup closed.
    std::optional<VOQRaceRoom> _passwordJoinRoom;
    platform::Color passwordMessageColour_{1.f, 1.f, 1.f, 1.f};  ///< the line's own colour
};

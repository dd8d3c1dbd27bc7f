/*
 * Keeps the online lobby screen in step with the room service and turns its buttons into join
 * requests. A timer in OnLateFrame and the service's refresh event both lead to RefreshLobbyUI,
 * which refills a reused pool of rows, and the join-random choice then reads those same rows. For
 * a private race the popup remembers the selected room, confirming sends a copy carrying the typed
 * password, and a refusal comes back through the join-failed event to reopen the popup. Button and
 * service handlers are attached in OnEnable and must be taken off again in OnDisable.
 */
#include "online/MultiPlayerLobbyUI.h"

#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/log/VOQDebug.h"
#include "online/LobbyElementHandler.h"
#include "online/PhotonManager.h"
#include "platform/base/Format.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Text.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"
#include "ui/theme/Theme.h"

using State = VOQRaceRoom::State;
using VOQ::Log::VOQDebug;

namespace {

void Play(SoundNames sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

void SetText(const platform::Handle<platform::Text>& text, const std::string& value) {
    if (platform::Text* label = text.Get()) label->SetText(value);
}

// A scene object is switched itself, while for a component its owning object is switched, so the
// whole widget disappears and not just that component. An empty handle is ignored.
template <class T>
void SetShown(const platform::Handle<T>& handle, bool shown) {
    if (T* target = handle.Get()) {
        if constexpr (std::is_same_v<T, platform::SceneObject>)
            target->SetActive(shown);
        else
            target->Owner().SetActive(shown);
    }
}

// Without a room manager the count is 0, which the summary texts then show as "-".
int PlayersOnline() {
    const PhotonManager* rooms = PhotonManager::Instance();
    return rooms ? rooms->PlayersOnline() : 0;
}

int RoomsListed() {
    const PhotonManager* rooms = PhotonManager::Instance();
    return rooms ? rooms->RoomsCount() : 0;
}

std::string CountText(int count) {
    return count <= 0 ? std::string("-") : std::to_string(count);
}

// The result is a view into the argument, so the text must outlive it. For " ab " the first kept
// index is 1 and the last 2, giving a length of 2 - 1 + 1 = 2; blank text gives an empty view.
std::string_view TrimmedSpaces(std::string_view text) {
    constexpr std::string_view SPACES = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(SPACES);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(SPACES) - first + 1);
}

}  // namespace

std::string MultiPlayerLobbyUI::PlayerText() {
    return PlayersOnline() == 1 ? "PLAYER" : "PLAYERS";
}

std::string MultiPlayerLobbyUI::RaceText() {
    return RoomsListed() == 1 ? "RACE" : "RACES";
}

std::string MultiPlayerLobbyUI::PlayerCountText() {
    return CountText(PlayersOnline());
}

std::string MultiPlayerLobbyUI::RoomCountText() {
    return CountText(RoomsListed());
}

// With one player online and no rooms this reads "1 ONLINE PLAYER  /  - RACES IN PROGRESS": zero
// takes the plural word but a dash for its number.
std::string MultiPlayerLobbyUI::LobbyStatsText() {
    return platform::Format(LOBBY_STATS_FORMAT, PlayerCountText(), PlayerText(), RoomCountText(), RaceText());
}

void MultiPlayerLobbyUI::OnCreate() {
    // Row cannot build anything without the template, so a missing one stops here instead of at
    // the first listed race.
    if (!LobbyElementTemplate.build) throw std::runtime_error("Reference of type 'LobbyElementHandler' is missing");
    if (platform::InputField* field = PasswordField.Get()) field->SetCharacterLimit(PASSWORD_FIELD_LIMIT);
    // The colour has to be saved before a wrong password first recolours the line, because
    // SetPasswordMessage restores it from this copy.
    if (const platform::Text* message = PasswordMessageText.Get()) passwordMessageColour_ = message->GetColor();
}

void MultiPlayerLobbyUI::SetPasswordMessage(const char* message, bool wrong) {
    platform::Text* text = PasswordMessageText.Get();
    if (!text) return;
    text->SetText(message);
    text->SetColor(wrong ? Theme::DANGER : passwordMessageColour_);
}

// The reset and the first refresh run before the screen is marked as showing, so it appears
// already filled. Hiding leaves the popup and selection alone; the next showing clears them.
void MultiPlayerLobbyUI::Show(bool state) {
    if (state == IsShowing()) return;
    if (state) {
        _elapsedTimeSinceLastLobbyRefresh = 0.f;
        _lobbyRefreshCount = 0;
        SetContentVisibility(false);
        ShowPasswordPopup(false, std::nullopt);
        RefreshLobbyUI();
    }
    SetShowing(state);
}

void MultiPlayerLobbyUI::OnLateFrame() {
    if (!IsShowing()) return;
    _elapsedTimeSinceLastLobbyRefresh += GetWorld().GetTime().deltaTime;
    if (_elapsedTimeSinceLastLobbyRefresh < TIME_TO_WAIT_BETWEEN_LOBBY_REFRESH) return;
    RefreshLobbyUI();
    // Showing makes the count 1, the first timed refresh 2 and the second 3, so the content
    // normally unlocks after about two seconds. Refreshes from the service event or the
    // join-random button raise the count too and can bring this forward, but the unlocking itself
    // waits for a timed one.
    if (_lobbyRefreshCount > REFRESHES_BEFORE_CONTENT) SetContentVisibility(true);
    // Restarting from zero instead of subtracting the interval means a long frame causes one
    // refresh, not a burst to catch up.
    _elapsedTimeSinceLastLobbyRefresh = 0.f;
}

void MultiPlayerLobbyUI::SetContentVisibility(bool state) {
    platform::CanvasGroup* group = ContentGroup.Get();
    if (!group) return;
    group->SetAlpha(state ? 1.f : DIMMED_CONTENT_ALPHA);
    group->SetInteractable(state);
}

// Grows the pool until the index exists: with three rows, asking for index 4 builds rows 3 and 4.
// The returned reference is to the handler itself, so it stays good when the vector reallocates.
LobbyElementHandler& MultiPlayerLobbyUI::Row(std::size_t index) {
    while (LobbyElements.size() <= index) {
        platform::SceneObject& object =
            GetWorld().Instantiate(LobbyElementTemplate, {}, platform::math::Identity(), LobbyContentParent.Get());
        LobbyElementHandler* row = object.GetComponent<LobbyElementHandler>();
        if (!row) throw std::runtime_error("Component of type 'LobbyElementHandler' is missing");
        LobbyElements.emplace_back(row);
    }
    return *LobbyElements[index];
}

void MultiPlayerLobbyUI::RefreshLobbyUI() {
    ++_lobbyRefreshCount;
    // All rows are hidden first and the listed ones shown again. With five rows and three races,
    // rows 0 to 2 come back while 3 and 4 stay hidden with their earlier rooms.
    for (auto& entry : LobbyElements)
        if (LobbyElementHandler* row = entry.Get()) row->Owner().SetActive(false);

    PhotonManager* rooms = PhotonManager::Instance();
    if (rooms && rooms->InLobby()) {
        const std::vector<VOQRaceRoom> listed = rooms->GetRooms();
        for (std::size_t i = 0; i < listed.size(); ++i) {
            LobbyElementHandler& row = Row(i);
            row.Setup(listed[i]);
            row.Owner().SetActive(true);
        }
        // This must follow the row loop, since it reads which rows are active and whether their
        // join buttons can be pressed.
        RefreshJoinRandomButton();
        SetText(CurrentLobbyStatsText, LobbyStatsText());
        ShowEmptyLobby(listed.empty());
        return;
    }
    std::string connecting = CONNECTING_TEXT;
    if (const ApplicationManager* application = ApplicationManager::Instance()) connecting += application->GetEllipse();
    SetText(LobbyStatusText, connecting);
    SetShown(CreateRaceShortcutButton, false);
    SetShown(JoinRandomGameButton, false);
    SetShown(LobbyElementsScrollView, false);
    // Outside the lobby both counts are dashes whatever the manager reports; just the choice
    // between singular and plural still follows it.
    SetText(CurrentLobbyStatsText, platform::Format(LOBBY_STATS_FORMAT, "-", PlayerText(), "-", RaceText()));
}

void MultiPlayerLobbyUI::ShowEmptyLobby(bool empty) {
    SetShown(LobbyElementsScrollView, !empty);
    SetShown(JoinRandomGameButton, !empty);
    SetText(LobbyStatusText, empty ? NO_RACES_TEXT : "");
    SetShown(CreateRaceShortcutButton, empty);
}

// Enables the random join if at least one visible public row can itself be joined. It relies on
// the state of the row's button, whereas the click handler tests the room's status and player
// count and also considers hidden rows.
void MultiPlayerLobbyUI::RefreshJoinRandomButton() {
    bool joinable = false;
    for (auto& entry : LobbyElements) {
        const LobbyElementHandler* row = entry.Get();
        if (!row || !row->Owner().ActiveSelf() || !row->RaceRoom || row->RaceRoom->IsPrivate()) continue;
        const platform::Button* join = row->JoinRoomButton.Get();
        if (join && join->Interactable()) joinable = true;
    }
    if (platform::Button* button = JoinRandomGameButton.Get()) button->SetInteractable(joinable);
}

void MultiPlayerLobbyUI::OnJoinRandomGameButtonClicked() {
    RefreshLobbyUI();
    // Hidden rows count too: they hold races that were listed a moment ago, which the
    // join checks again against the lobby. A full race is no choice: joining it can only fail.
    std::vector<VOQRaceRoom> candidates;
    for (auto& entry : LobbyElements) {
        const LobbyElementHandler* row = entry.Get();
        if (!row || !row->RaceRoom) continue;
        const VOQRaceRoom& room = *row->RaceRoom;
        if (!room.IsPrivate() && room.Status == State::WaitingRoom && room.PlayersInRoom < room.MaxPlayersInRoom)
            candidates.push_back(room);
    }
    // With no candidate the click ends silently: no join, no sound and no analytics event.
    if (candidates.empty()) return;
    ApplicationManager* application = ApplicationManager::Instance();
    // The pick is used as an unchecked index, so it must stay below the candidate count: 0, 1 or 2
    // for three races. Without an application manager the first candidate is taken.
    const int pick = application ? application->GetNextRandom(0, static_cast<int>(candidates.size())) : 0;
    if (PhotonManager* rooms = PhotonManager::Instance()) rooms->JoinRoom(candidates[static_cast<std::size_t>(pick)]);
    Play(SoundNames::click);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendCustomEvent(AnalyticsConstants::ClickedJoinRandomRace);
}

void MultiPlayerLobbyUI::OnCreateRaceShortcutButtonClicked() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI(UIManager::UIScreen::RaceSetup);
    Play(SoundNames::click);
}

// Each call puts back the neutral prompt, so an error line has to be set afterwards. Passing no
// room clears the selection, which makes a later confirm cancel.
void MultiPlayerLobbyUI::ShowPasswordPopup(bool show, const std::optional<VOQRaceRoom>& room) {
    SetShown(PasswordPopupBg, show);
    SetPasswordMessage(PASSWORD_PROMPT_TEXT, false);
    if (UIManager* ui = UIManager::Instance())
        if (TopBarUI* bar = ui->TopBarUIInstance.Get()) bar->EnableNavigationAndStatisticsButtons(!show, !show, false);
    _selectedRaceRoom = room;
}

void MultiPlayerLobbyUI::ShowWrongPassword() {
    if (!_passwordJoinRoom) return;
    // The room last sent is used because closing the popup clears the selected one, and a refusal
    // can arrive after that.
    ShowPasswordPopup(true, _passwordJoinRoom);
    SetPasswordMessage(WRONG_PASSWORD_TEXT, true);
}

void MultiPlayerLobbyUI::OnConfirmPasswordButtonClicked() {
    if (!_selectedRaceRoom) {
        ShowPasswordPopup(false, std::nullopt);
        VOQDebug::Log("Selected room is null. Cancel.");
        return;
    }
    const platform::InputField* field = PasswordField.Get();
    // The trimmed view points into a temporary string that dies at the end of this statement, so
    // the text is copied into a string of its own.
    const std::string typed(TrimmedSpaces(field ? field->GetText() : std::string()));
    Play(SoundNames::click);
    // A private race always has a password, so an empty entry is wrong without asking.
    if (typed.empty()) {
        SetPasswordMessage(WRONG_PASSWORD_TEXT, true);
        return;
    }
    // Stored before the join is sent, so a refusal finds it. It is the room as listed, without the
    // typed password.
    _passwordJoinRoom = _selectedRaceRoom;
    // The join carries what was typed in place of the listed marker.
    VOQRaceRoom room = *_selectedRaceRoom;
    // Only the local copy is changed; the selected room keeps its marker for another try.
    room.Password = typed;
    if (PhotonManager* rooms = PhotonManager::Instance()) rooms->JoinRoom(room);
}

// Other join errors, and refusals that arrive while the screen is hidden, change nothing here.
void MultiPlayerLobbyUI::OnJoinFailed(protocol::RoomError error) {
    if (error == protocol::RoomError::WrongPassword && IsShowing()) ShowWrongPassword();
}

void MultiPlayerLobbyUI::OnClosePasswordPopupButtonClicked() {
    // Closing does not withdraw a join already sent, so its refusal can still open the popup
    // again.
    ShowPasswordPopup(false, std::nullopt);
}

void MultiPlayerLobbyUI::OnEnable() {
    if (platform::Button* button = JoinRandomGameButton.Get())
        button->onClick.Add(this, &MultiPlayerLobbyUI::OnJoinRandomGameButtonClicked);
    if (platform::Button* button = CreateRaceShortcutButton.Get())
        button->onClick.Add(this, &MultiPlayerLobbyUI::OnCreateRaceShortcutButtonClicked);
    if (platform::Button* button = ConfirmPasswordButton.Get())
        button->onClick.Add(this, &MultiPlayerLobbyUI::OnConfirmPasswordButtonClicked);
    for (platform::Button* button : {ClosePasswordPopupButton.Get(), CancelButton.Get()})
        if (button) button->onClick.Add(this, &MultiPlayerLobbyUI::OnClosePasswordPopupButtonClicked);
    // These events are static and do not belong to this screen, so the handlers stay attached
    // until OnDisable removes them.
    PhotonManager::OnJoinFailedEvent.Add(this, &MultiPlayerLobbyUI::OnJoinFailed);
    PhotonManager::OnLobbyRefreshNeededEvent.Add(this, &MultiPlayerLobbyUI::RefreshLobbyUI);
}

// Mirrors OnEnable for all five buttons and both events. A handler left behind would run twice per
// click after the next enable, and a static event could call into a destroyed screen.
void MultiPlayerLobbyUI::OnDisable() {
    for (platform::Button* button : {JoinRandomGameButton.Get(), CreateRaceShortcutButton.Get(), ConfirmPasswordButton.Get(),
                                     ClosePasswordPopupButton.Get(), CancelButton.Get()})
        if (button) button->onClick.RemoveAll(this);
    PhotonManager::OnJoinFailedEvent.RemoveAll(this);
    PhotonManager::OnLobbyRefreshNeededEvent.RemoveAll(this);
}

/*
 * Shows the multiplayer menu, whose two buttons lead to the lobby and to the race setup screen
 * through the same Open helper. The summary line is written when the menu opens and then again
 * from OnLateFrame on a timer, with the text itself built by MultiPlayerLobbyUI.
 */
#include "online/MultiplayerMenuUI.h"

#include "core/AudioManager.h"
#include "online/MultiPlayerLobbyUI.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/shell/UIManager.h"

namespace {

void Open(UIManager::UIScreen screen) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI(screen);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::click);
}

}  // namespace

void MultiplayerMenuUI::Show(bool state) {
    // ApplyShow returning false ends the call, so the summary line is not rewritten for it.
    if (!ApplyShow(state)) return;
    if (state) RefreshLobbyStats();
}

void MultiplayerMenuUI::OnLateFrame() {
    if (!IsShowing()) return;
    // Time is added only while the menu shows, because of the return above.
    _elapsedTimeSinceLastLobbyRefresh += GetWorld().GetTime().deltaTime;
    if (_elapsedTimeSinceLastLobbyRefresh < TIME_TO_WAIT_BETWEEN_LOBBY_REFRESH) return;
    RefreshLobbyStats();
    _elapsedTimeSinceLastLobbyRefresh = 0.f;
}

void MultiplayerMenuUI::RefreshLobbyStats() {
    if (platform::Text* text = CurrentLobbyStatsText.Get()) text->SetText(MultiPlayerLobbyUI::LobbyStatsText());
}

void MultiplayerMenuUI::OnJoinGameButtonClicked() {
    Open(UIManager::UIScreen::MultiPlayerLobby);
}

void MultiplayerMenuUI::OnCreateNewGameButtonClicked() {
    Open(UIManager::UIScreen::RaceSetup);
}

void MultiplayerMenuUI::OnEnable() {
    if (platform::Button* button = JoinGameButton.Get()) button->onClick.Add(this, &MultiplayerMenuUI::OnJoinGameButtonClicked);
    if (platform::Button* button = CreateNewGameButton.Get()) button->onClick.Add(this, &MultiplayerMenuUI::OnCreateNewGameButtonClicked);
}

void MultiplayerMenuUI::OnDisable() {
    // RemoveAll drops whatever this object registered, so OnDisable need not name the handlers
    // added in OnEnable.
    for (platform::Button* button : {JoinGameButton.Get(), CreateNewGameButton.Get()})
        if (button) button->onClick.RemoveAll(this);
}

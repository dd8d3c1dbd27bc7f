/*
 * Draws one player's waiting-room row and turns a press on the local player's ready button into a
 * room property. Show copies the player's data into the widgets, and SetReadyCheckText then makes
 * the button image, check mark and prompt match ReadyCheckState. A press changes that state and
 * the row at once, without waiting for the property to come back through Show.
 */
#include "online/WaitingRoomElementHandler.h"

#include <string>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/util/ComponentHelpers.h"
#include "online/PhotonManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

using VOQ::Util::Helpers::ComponentHelpers;

void WaitingRoomElementHandler::OnCreate() {
    // Show uses these five references without testing them. PlayerRankText and
    // ReadyCheckButtonImage are not checked here and are tested at each use instead.
    ComponentHelpers::CheckReferenceSet(this, NameText);
    ComponentHelpers::CheckReferenceSet(this, HostText);
    ComponentHelpers::CheckReferenceSet(this, ReadyCheckText);
    ComponentHelpers::CheckReferenceSet(this, ReadyCheckButton);
    ComponentHelpers::CheckReferenceSet(this, ReadyStateCheckMarkImage);
    // Nick names are typed by players.
    NameText->SetLiteral(true);
}

void WaitingRoomElementHandler::OnEnable() {
    if (platform::Button* button = ReadyCheckButton.Get()) button->onClick.Add(this, &WaitingRoomElementHandler::OnReadyCheckButtonClicked);
}

void WaitingRoomElementHandler::OnDisable() {
    // Undoes the Add in OnEnable, so a row that is switched off and on again does not handle one
    // press twice.
    if (platform::Button* button = ReadyCheckButton.Get())
        button->onClick.Remove(this, &WaitingRoomElementHandler::OnReadyCheckButtonClicked);
}

void WaitingRoomElementHandler::Show(const platform::RoomPlayer& player) {
    _isPlayer = player.isLocal;
    if (platform::Text* rank = PlayerRankText.Get()) rank->SetText(std::to_string(PhotonManager::GetPlayerXP(player)));
    // The name is written for every player, so a pooled row never keeps its last player's.
    NameText->SetText(player.nickName);
    if (const std::optional<bool> ready = PhotonManager::BoolProperty(player.properties, PhotonManager::READY_CHECK_KEY)) {
        ReadyCheckState = *ready;
        // The check mark still shows the row's previous state here, because SetReadyCheckText runs
        // later. The bell therefore rings on the change to ready and not on each redraw; moving
        // that call up would silence it.
        if (ReadyCheckState && !ReadyStateCheckMarkImage->Owner().ActiveSelf())
            if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::multiplayerBell01);
        NameText->SetColor(_isPlayer ? PlayerColor : DefaultColor);
    }
    // Only one's own row is ever pressed, whatever a pooled row last showed.
    ReadyCheckButton->SetInteractable(_isPlayer && !ReadyCheckState);
    SetReadyCheckText();
    HostText->Owner().SetActive(player.isMaster);
}

void WaitingRoomElementHandler::SetReadyCheckText() {
    if (platform::Image* button = ReadyCheckButtonImage.Get()) button->Owner().SetActive(!ReadyCheckState);
    ReadyStateCheckMarkImage->Owner().SetActive(ReadyCheckState);
    if (ReadyCheckState) {
        ReadyCheckText->SetText("");
        return;
    }
    const ApplicationManager* application = ApplicationManager::Instance();
    ReadyCheckText->SetText(std::string(_isPlayer ? PRESS_WHEN_READY_TEXT : WAITING_READY_TEXT) +
                            (application ? application->GetEllipse() : std::string()));
}

void WaitingRoomElementHandler::OnReadyCheckButtonClicked() {
    // Guards the property as well as the button: it is set on the local player, so a press on
    // another row must not reach it.
    if (!_isPlayer) return;
    ReadyCheckState = true;
    if (PhotonManager* rooms = PhotonManager::Instance())
        rooms->SetLocalPlayerProperties({{std::string(PhotonManager::READY_CHECK_KEY), true}});
    // Locked straight away, so a second press cannot send the property and the analytics event
    // again.
    ReadyCheckButton->SetInteractable(false);
    SetReadyCheckText();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->SendCustomEvent(AnalyticsConstants::PressedReadyToStartMpRace);
}

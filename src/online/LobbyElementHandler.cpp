/*
 * Fills one lobby row from a `VOQRaceRoom` and handles its join button. `Setup` keeps a copy of
 * the room, and a click works from that copy, so it concerns the race last shown. A public race is
 * joined directly through `PhotonManager`; a private one is passed to the lobby's password popup
 * instead. Each widget is tested before use, so a row may lack some of them.
 */
#include "online/LobbyElementHandler.h"

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/AudioManager.h"
#include "core/util/EnumHelpers.h"
#include "online/MultiPlayerLobbyUI.h"
#include "online/PhotonManager.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/shell/UIManager.h"

using State = VOQRaceRoom::State;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

void Play(SoundNames sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

}  // namespace

std::string LobbyElementHandler::ServerNameLine(const VOQRaceRoom& room) {
    // The unnamed format takes the colour and the number; the named one takes the number and the
    // name but no colour, since markup would not be interpreted in a literal line.
    if (room.Name.empty())
        return platform::Format(MultiPlayerLobbyUI::SERVER_ID_FORMAT, MultiPlayerLobbyUI::VARIABLE_TEXT_COLOR_HEX, room.ServerID());
    return platform::Format(MultiPlayerLobbyUI::SERVER_NAME_AND_ID_FORMAT, room.ServerID(), room.Name);
}

void LobbyElementHandler::Setup(const VOQRaceRoom& room) {
    RaceRoom = room;
    if (platform::Image* padlock = PadlockImage.Get()) padlock->Owner().SetActive(room.IsPrivate());
    if (const UIManager* ui = UIManager::Instance()) {
        if (platform::Image* image = CarImage.Get()) image->SetSprite(ui->GetSpriteForCarType(room.Car));
        if (platform::Image* image = TrackImage.Get())
            image->SetSprite(ui->GetSpriteForTrack(room.Track, UIManager::TrackIconType::Transparent));
        if (platform::Image* image = TimeImage1.Get()) image->SetSprite(ui->GetPreferredDayTimeSprite(room.Time, false));
        if (platform::Image* image = TimeImage2.Get()) image->SetSprite(ui->GetPreferredDayTimeSprite(room.Time, true));
    }
    // A room with 4 players of 4 is full. Being full or already racing is enough on its own to
    // block the join button.
    const bool full = room.PlayersInRoom == room.MaxPlayersInRoom;
    const bool racing = room.Status == State::Ingame;
    if (platform::Button* join = JoinRoomButton.Get()) join->SetInteractable(!full && !racing);
    if (platform::Text* laps = LapCounterText.Get())
        laps->SetText(platform::Format(MultiPlayerLobbyUI::LAP_COUNTER_TEXT, MultiPlayerLobbyUI::VARIABLE_TEXT_COLOR_HEX, room.Laps));
    if (platform::Text* players = NumberOfPlayersText.Get()) {
        // Racing is tested first, so a full race that has started shows as in progress and not as
        // full.
        if (racing)
            players->SetText(MultiPlayerLobbyUI::RACE_IN_PROGRESS_TEXT);
        else if (full)
            players->SetText(MultiPlayerLobbyUI::RACE_FULL_TEXT);
        else
            players->SetText(platform::Format(MultiPlayerLobbyUI::NUMBER_OF_PLAYERS_FORMAT, MultiPlayerLobbyUI::VARIABLE_TEXT_COLOR_HEX,
                                              room.PlayersInRoom, static_cast<int>(room.MaxPlayersInRoom)));
    }
    // The literal mode is set both ways on every call: a row that goes from a named race to an
    // unnamed one must interpret markup again, or the colour code would show as text.
    if (platform::Text* name = ServerNameText.Get()) {
        // Another player typed the name: markup in it must show as typed.
        name->SetLiteral(!room.Name.empty());
        name->SetText(ServerNameLine(room));
    }
}

void LobbyElementHandler::OnJoinRoomButtonClicked() {
    // A click before the first `Setup` has no race to act on.
    if (!RaceRoom) return;
    // Working on a copy keeps the room the same throughout, even if a call below leads to a new
    // `Setup` of this row.
    const VOQRaceRoom room = *RaceRoom;
    // Sent before the private check, so it counts attempts, including those that stop at the
    // password popup.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->SendCustomEvent(
            AnalyticsConstants::AttemptJoinMPRace,
            AnalyticsData{{std::string(AnalyticsConstants::SelectedTrack), EnumHelpers::Description(room.Track)},
                          {std::string(AnalyticsConstants::SelectedCarType), EnumHelpers::Description(room.Car)},
                          {std::string(AnalyticsConstants::IsPublicOrPrivateRace),
                           std::string(room.IsPrivate() ? AnalyticsConstants::PrivateRace : AnalyticsConstants::PublicRace)}});
    // No join is made here for a private race; the popup receives the room.
    if (room.IsPrivate()) {
        Play(SoundNames::click);
        if (UIManager* ui = UIManager::Instance())
            if (MultiPlayerLobbyUI* lobby = ui->MultiPlayerLobbyUIInstance.Get()) lobby->ShowPasswordPopup(true, room);
        return;
    }
    if (PhotonManager* rooms = PhotonManager::Instance()) rooms->JoinRoom(room);
    Play(SoundNames::click);
}

void LobbyElementHandler::OnEnable() {
    // Paired with the removal in `OnDisable`, so a row that is hidden and shown again does not
    // answer one click several times.
    if (platform::Button* join = JoinRoomButton.Get()) join->onClick.Add(this, &LobbyElementHandler::OnJoinRoomButtonClicked);
}

void LobbyElementHandler::OnDisable() {
    if (platform::Button* join = JoinRoomButton.Get()) join->onClick.Remove(this, &LobbyElementHandler::OnJoinRoomButtonClicked);
}

/*
 * Runs the waiting room screen on top of PhotonManager, which owns the room, the player list and
 * the network calls. Room events mark the room as joined and swap the please-wait panel for the
 * room content, while OnFrame repeats RefreshWaitingRoomUI on a timer to pick up changes in
 * players and host. The host's click shuffles the grid, marks the room as in game and sends the
 * race start. Listeners are added in OnEnable and removed in OnDisable, so handlers can run while
 * another screen shows, and those that touch shared state check IsShowing themselves.
 */
#include "online/MultiPlayerWaitingRoomUI.h"

#include <cstdint>
#include <string>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/AudioManager.h"
#include "core/GameConstants.h"
#include "core/util/EnumHelpers.h"
#include "online/PhotonManager.h"
#include "online/VOQRaceRoom.h"
#include "online/WaitingRoomElementHandler.h"
#include "platform/base/Format.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"
#include "ui/theme/Theme.h"

using VOQ::Util::Helpers::EnumHelpers;

namespace {

void Play(SoundNames sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

// Used for both the join event and the race start event, so the two carry the same keys and can be
// compared. The start event adds the player count to this list.
AnalyticsData RoomFacts(const VOQRaceRoom& room) {
    return {{std::string(AnalyticsConstants::SelectedTrack), EnumHelpers::Description(room.Track)},
            {std::string(AnalyticsConstants::SelectedCarType), EnumHelpers::Description(room.Car)},
            {std::string(AnalyticsConstants::SelectedTime), EnumHelpers::Description(room.Time)},
            {std::string(AnalyticsConstants::IsPublicOrPrivateRace),
             std::string(room.IsPrivate() ? AnalyticsConstants::PrivateRace : AnalyticsConstants::PublicRace)}};
}

void Send(std::string_view event, const std::optional<AnalyticsData>& data = std::nullopt) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendCustomEvent(event, data);
}

}  // namespace

void MultiPlayerWaitingRoomUI::OnCreate() {
    // Row builds each player row from this template, so a missing one stops creation here and not
    // at the first player shown.
    if (!RowTemplate.build) throw std::runtime_error("Reference of type 'WaitingRoomElementHandler' is missing");
}

// Each Add here has its Remove in OnDisable. A listener added to one side alone would either pile
// up on every enable or outlive the component's enabled state.
void MultiPlayerWaitingRoomUI::OnEnable() {
    PhotonManager::OnJoinedRoomEvent.Add(this, &MultiPlayerWaitingRoomUI::OnPlayerJoinedRoom);
    PhotonManager::OnOtherPlayerJoinedEvent.Add(this, &MultiPlayerWaitingRoomUI::OnOtherPlayerJoinedRoom);
    PhotonManager::OnOtherPlayerLeftEvent.Add(this, &MultiPlayerWaitingRoomUI::OnOtherPlayerLeftRoom);
    const UIManager* ui = UIManager::Instance();
    if (TopBarUI* bar = ui ? ui->TopBarUIInstance.Get() : nullptr)
        bar->OnCloseCurrentScreen.Add(this, &MultiPlayerWaitingRoomUI::LeaveRoom);
    if (platform::Button* start = StartRaceButton.Get()) start->onClick.Add(this, &MultiPlayerWaitingRoomUI::OnStartRaceButtonClicked);
}

void MultiPlayerWaitingRoomUI::OnDisable() {
    PhotonManager::OnJoinedRoomEvent.Remove(this, &MultiPlayerWaitingRoomUI::OnPlayerJoinedRoom);
    PhotonManager::OnOtherPlayerJoinedEvent.Remove(this, &MultiPlayerWaitingRoomUI::OnOtherPlayerJoinedRoom);
    PhotonManager::OnOtherPlayerLeftEvent.Remove(this, &MultiPlayerWaitingRoomUI::OnOtherPlayerLeftRoom);
    const UIManager* ui = UIManager::Instance();
    if (TopBarUI* bar = ui ? ui->TopBarUIInstance.Get() : nullptr)
        bar->OnCloseCurrentScreen.Remove(this, &MultiPlayerWaitingRoomUI::LeaveRoom);
    if (platform::Button* start = StartRaceButton.Get()) start->onClick.Remove(this, &MultiPlayerWaitingRoomUI::OnStartRaceButtonClicked);
}

void MultiPlayerWaitingRoomUI::Show(bool state) {
    // Showing a screen that already shows does nothing, so a joined room is not thrown back to the
    // please-wait panel.
    if (state == IsShowing()) return;
    if (state) {
        _elapsedTimeSinceLastRefresh = 0.f;
        // Must come before ShowWaitingRoomStatus, which touches the top bar only when IsShowing is
        // true. In the other order Home and Back would stay unlocked during the wait.
        SetShowing(true);
        ShowWaitingRoomStatus(true);
        if (platform::SceneObject* content = WaitingRoomGo.Get()) GameConstants::ScaleTransfromIfIphoneX(*content, NOTCH_SCALE);
        return;
    }
    SetShowing(false);
}

void MultiPlayerWaitingRoomUI::ShowWaitingRoomStatus(bool isWaiting) {
    if (platform::SceneObject* content = WaitingRoomGo.Get()) content->SetActive(!isWaiting);
    if (platform::SceneObject* wait = PleaseWaitGo.Get()) wait->SetActive(isWaiting);
    // The top bar belongs to whichever screen shows; a room joined behind another screen
    // leaves it alone.
    const UIManager* ui = UIManager::Instance();
    if (TopBarUI* bar = ui ? ui->TopBarUIInstance.Get() : nullptr; bar && IsShowing())
        bar->EnableNavigationAndStatisticsButtons(!isWaiting, !isWaiting, false);
    // Fills the content as soon as it becomes visible, without waiting for the timer in OnFrame.
    if (!isWaiting) RefreshWaitingRoomUI();
}

// The pointer refers to the manager's own room, so a rename or a new player count there is seen
// through it without another copy. Callers must handle null, which is what they get before the
// first join or without a PhotonManager.
const VOQRaceRoom* MultiPlayerWaitingRoomUI::JoinedRaceRoom() const {
    const PhotonManager* rooms = PhotonManager::Instance();
    return hasJoinedRaceRoom_ && rooms ? &rooms->CurrentRaceRoom() : nullptr;
}

void MultiPlayerWaitingRoomUI::OnPlayerJoinedRoom(const VOQRaceRoom& room) {
    // Set before ShowWaitingRoomStatus, whose refresh asks JoinedRaceRoom for the room. With the
    // flag still false the refresh would stop after the player rows and leave the track, car and
    // laps unfilled.
    hasJoinedRaceRoom_ = true;
    Send(AnalyticsConstants::SuccessJoinMpRoom, RoomFacts(room));
    ShowWaitingRoomStatus(false);
}

void MultiPlayerWaitingRoomUI::OnOtherPlayerJoinedRoom(const platform::RoomPlayer&) {
    // Called for its side effect: it rebuilds the manager's stored room, including the player
    // count that the refresh reads through JoinedRaceRoom. The widgets themselves change at the
    // next timed refresh.
    if (PhotonManager* rooms = PhotonManager::Instance()) rooms->GetCurrentRaceRoom();
    Play(SoundNames::multiplayerBell02);
}

void MultiPlayerWaitingRoomUI::OnOtherPlayerLeftRoom(const platform::RoomPlayer&) {
    Play(SoundNames::MPleftroom);
    // Updates the stored room for the same reason as on a join, so the count drops with the next
    // refresh.
    if (PhotonManager* rooms = PhotonManager::Instance()) rooms->GetCurrentRaceRoom();
}

void MultiPlayerWaitingRoomUI::OnFrame() {
    if (!IsShowing()) return;
    _elapsedTimeSinceLastRefresh += GetWorld().GetTime().deltaTime;
    // While no room is joined the elapsed time is kept, not reset, so a wait of 5 s already
    // exceeds the interval and the refresh runs on the first frame that has a room.
    if (_elapsedTimeSinceLastRefresh < TIME_TO_WAIT_BETWEEN_WAITING_ROOM_REFRESH || !JoinedRaceRoom()) return;
    RefreshWaitingRoomUI();
    _elapsedTimeSinceLastRefresh = 0.f;
}

WaitingRoomElementHandler& MultiPlayerWaitingRoomUI::Row(std::size_t index) {
    // Adds rows until the index exists: with two rows in the pool, index 3 creates rows 2 and 3.
    // Existing rows are reused, so a refresh with an unchanged player count creates nothing.
    while (WaitingRoomElements.size() <= index) {
        platform::SceneObject& object = GetWorld().Instantiate(RowTemplate, {}, platform::math::Identity(), ScrollViewContentParent.Get());
        WaitingRoomElementHandler* row = object.GetComponent<WaitingRoomElementHandler>();
        if (!row) throw std::runtime_error("Component of type 'WaitingRoomElementHandler' is missing");
        WaitingRoomElements.emplace_back(row);
    }
    return *WaitingRoomElements[index];
}

void MultiPlayerWaitingRoomUI::RefreshWaitingRoomUI() {
    PhotonManager* rooms = PhotonManager::Instance();
    const VOQRaceRoom* room = JoinedRaceRoom();
    if (!rooms) return;
    const bool host = rooms->IsMasterClient();
    const std::vector<PhotonManager::Player> players = rooms->PlayerList();
    // The start button's visibility changes only when the local player's ready property is present
    // with a bool value. Otherwise the button keeps its current state. The host sees it without
    // being ready.
    if (const std::optional<PhotonManager::Player> local = rooms->LocalPlayer())
        if (const std::optional<bool> ready = PhotonManager::BoolProperty(local->properties, PhotonManager::READY_CHECK_KEY))
            if (platform::Button* start = StartRaceButton.Get()) start->Owner().SetActive(host || *ready);
    if (platform::Text* label = StartRaceButtonText.Get()) label->SetText(host ? START_TEXT : WAITING_FOR_HOST_TEXT);

    // All pooled rows are hidden first and the ones needed are switched on again below. With five
    // rows and three players, the last two stay hidden instead of showing players who have left.
    for (const auto& row : WaitingRoomElements)
        if (row) row->Owner().SetActive(false);
    for (std::size_t i = 0; i < players.size(); ++i) {
        WaitingRoomElementHandler& row = Row(i);
        row.Show(players[i]);
        // Changes the order under the layout parent only. The row keeps its index in
        // WaitingRoomElements.
        if (players[i].isLocal) row.Owner().SetAsFirstSibling();
        row.Owner().SetActive(true);
    }
    // One player alone cannot start a race, so the host's button becomes usable with the second
    // player.
    if (platform::Button* start = StartRaceButton.Get()) start->SetInteractable(host && players.size() > 1);
    // The rows and the button above need only the player list. Everything from here on reads the
    // joined room.
    if (!room) return;

    // A mark's caption dims with its picture: a bright "PRIVATE" beside a dimmed padlock
    // reads as a private race.
    const auto mark = [&](const platform::Handle<platform::Image>& image, bool lit) {
        platform::Image* picture = image.Get();
        if (!picture) return;
        picture->SetColor(lit ? IconEnabledColour : IconDisabledColour);
        if (platform::SceneObject* caption = picture->Owner().FindChild("Caption"))
            if (platform::Text* text = caption->GetComponent<platform::Text>()) text->SetColor(lit ? Theme::INK : IconDisabledColour);
    };
    // Three players leave the mark dim and a fourth lights it, as the comparison with
    // RANKED_ABOVE_PLAYERS is strict.
    mark(RankedRaceImage, room->PlayersInRoom > RANKED_ABOVE_PLAYERS);
    mark(PadlockImage, room->IsPrivate());
    if (const UIManager* ui = UIManager::Instance()) {
        if (platform::Image* car = CarImage.Get()) car->SetSprite(ui->GetSpriteForCarType(room->Car));
        if (platform::Image* track = TrackImage.Get())
            track->SetSprite(ui->GetSpriteForTrack(room->Track, UIManager::TrackIconType::Transparent));
        if (platform::Image* time = TimeOfDayImage1.Get()) time->SetSprite(ui->GetPreferredDayTimeSprite(room->Time, false));
        if (platform::Image* glow = TimeOfDayImage2.Get()) glow->SetSprite(ui->GetPreferredDayTimeSprite(room->Time, true));
    }
    if (platform::Text* laps = LapsText.Get()) laps->SetText(platform::Format("<color={0}>{1}</color> LAPS", HIGHLIGHT, room->Laps));
    RefreshRaceName();
    // With 8 places, 3 players read "3 / 8 PLAYERS" and 8 players read "RACE FULL".
    if (platform::Text* count = NumberOfPlayersText.Get())
        count->SetText(room->PlayersInRoom == room->MaxPlayersInRoom
                           ? std::string(RACE_FULL_TEXT)
                           : platform::Format("<color={0}>{1} / {2}</color> PLAYERS", HIGHLIGHT, room->PlayersInRoom,
                                              static_cast<int>(room->MaxPlayersInRoom)));
}

void MultiPlayerWaitingRoomUI::RefreshRaceName() {
    const VOQRaceRoom* room = JoinedRaceRoom();
    platform::Text* text = ServerNameText.Get();
    // PhotonManager calls this on a name change at any time, also before a room is joined here, so
    // a missing room or label is a normal case.
    if (!room || !text) return;
    // Only our own "RACE <number>" is markup; a race name is the host's typing.
    if (room->Name.empty()) {
        text->SetLiteral(false);
        // Server number 12 without a name shows as "RACE 12" in the highlight colour. With a name
        // it shows as "12 : " followed by that name.
        text->SetText(platform::Format("<color={0}>RACE {1}</color>", HIGHLIGHT, room->ServerID()));
    } else {
        text->SetLiteral(true);
        text->SetText(platform::Format("{0} : {1}", room->ServerID(), room->Name));
    }
}

void MultiPlayerWaitingRoomUI::OnStartRaceButtonClicked() {
    PhotonManager* rooms = PhotonManager::Instance();
    // Checked again at the click because the host can have changed since the last timed refresh
    // set the button.
    if (!rooms || !rooms->IsMasterClient()) return;
    // A copy, so the analytics below describe the room as it was at the click, whatever the start
    // changes in the manager's own room.
    const VOQRaceRoom room = rooms->GetCurrentRaceRoom();
    std::vector<std::int32_t> grid;
    for (const PhotonManager::Player& player : rooms->PlayerList()) grid.push_back(player.actor);
    // The player list is read afresh, and someone may have left since the button was enabled.
    // Nothing has been sent at this point, so returning leaves the room as it was.
    if (grid.size() < 2) return;
    // A player's index in the shuffled list becomes the grid slot in StartRaceFlow, so the shuffle
    // decides the starting order. It has to happen once, on the host, for all clients to agree.
    grid = PhotonManager::ShuffleGrid(std::move(grid));
    const auto players = static_cast<std::int64_t>(grid.size());
    // The status changes before the start call goes out. JoinRoom turns players away from a listed
    // room that is not in the WaitingRoom state, which keeps newcomers out of a race that has
    // begun.
    rooms->SetRoomProperties({{std::string(PhotonManager::STATUS_KEY), static_cast<std::int32_t>(VOQRaceRoom::State::Ingame)}});
    rooms->SendStartRaceRPC(grid);
    Play(SoundNames::click);
    AnalyticsData facts = RoomFacts(room);
    facts.emplace_back(std::string(AnalyticsConstants::CountOfPlayersInMPRace), players);
    Send(AnalyticsConstants::HostStartingMPRace, facts);
}

void MultiPlayerWaitingRoomUI::LeaveRoom() {
    // Home and Back raise the top bar's close event on every screen; only this one's close
    // leaves the room.
    if (!IsShowing()) return;
    // Leaving comes first and the analytics event follows. The event is sent even when there is no
    // PhotonManager.
    if (PhotonManager* rooms = PhotonManager::Instance()) rooms->LeaveRoom();
    Send(AnalyticsConstants::LeftLobbyWaitingRoom);
}

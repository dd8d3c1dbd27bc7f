/*
 * Connects the game to the room service and turns its callbacks into game events, screens and race
 * steps. Service in OnFrame drives the client, which reports back to this object as its listener.
 * A race runs through room calls in a fixed order: grid, car spawn, start, finish messages and
 * restart vote, each dispatched by OnCall. Spawn and start calls that arrive too early are held as
 * flags and released from OnFrame once the local loading state has caught up. Room and player
 * state travels as typed properties, read through helpers that return nothing for a missing or
 * mistyped value.
 */
#include "online/PhotonManager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include <boost/describe/enum.hpp>
#include <boost/mp11/algorithm.hpp>

#include "ai/KALDCarControllerAI.h"
#include "ai/KALDOtherPlayers.h"
#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PersistentData.h"
#include "core/PlayerPreferencesManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "core/util/SerializationHelpers.h"
#include "online/LeaderboardManager.h"
#include "online/MultiPlayerWaitingRoomUI.h"
#include "online/PlayerAPI.h"
#include "online/RoomObjects.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/BackendClient.h"
#include "platform/storage/KeyValueStore.h"
#include "race/KALDManagerVOQAssistant.h"
#include "race/KALDPlaceCars.h"
#include "race/KALDStatistics.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/shell/UIManager.h"

using protocol::RoomProperties;
using protocol::RoomValue;
using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;
using VOQ::Util::Helpers::SerializationHelpers;
using LoadingState = std::int32_t;

namespace {

// The loading state is compared with >=, so these values must stay in ascending order. It is
// stored as the player property LOADING_READY_KEY and decides when a held spawn or start call may
// run.
constexpr LoadingState LOADING_CONNECTING = 0;
constexpr LoadingState LOADING_ACTIVATED = 3;
constexpr LoadingState LOADING_SPAWNED = 4;
constexpr float CONNECT_DELAY = 2.f;         ///< s before the first look at the internet
constexpr float INTERNET_RETRY_DELAY = 4.f;  ///< s between two looks

template <class E>
bool IsEnumerator(std::int32_t value) {
    // State is checked as a range from None to Ingame, which relies on its values having no gaps.
    // Other enumerations are compared with each described enumerator, so a number falling in a gap
    // is rejected.
    if constexpr (std::is_same_v<E, VOQRaceRoom::State>) {
        return value >= static_cast<std::int32_t>(VOQRaceRoom::State::None) &&
               value <= static_cast<std::int32_t>(VOQRaceRoom::State::Ingame);
    } else {
        bool found = false;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>(
            [&](auto enumerator) { found = found || static_cast<std::int32_t>(enumerator.value) == value; });
        return found;
    }
}

/// A property holding one of the enumeration's values; none when absent, mistyped or unknown.
template <class E>
std::optional<E> EnumProperty(const RoomProperties& properties, std::string_view key) {
    // The number comes from the network, so it is checked before the cast. Without that, a value
    // outside the enumeration could reach code that looks up names or sprites by it.
    const std::optional<int> value = PhotonManager::IntProperty(properties, key);
    if (!value || !IsEnumerator<E>(*value)) return std::nullopt;
    return static_cast<E>(*value);
}

/// The third comma-separated field of a room's name as a decimal number; none when the
/// name does not have exactly that form.
std::optional<int> ParseServerId(const std::string& id) {
    const std::size_t first = id.find(PhotonManager::ROOM_NAME_SEPARATOR);
    if (first == std::string::npos) return std::nullopt;
    const std::size_t second = id.find(PhotonManager::ROOM_NAME_SEPARATOR, first + 1);
    if (second == std::string::npos) return std::nullopt;
    // Takes everything after the second separator, so "A,B,12" gives "12". A name with a third
    // separator, such as "A,B,12,3", keeps "12,3" here and fails the check for a full match below.
    const std::string_view field = std::string_view(id).substr(second + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be consumed: "12x" stops at the x and is refused. A number too large
    // for int sets the error, and "-3" parses but is refused as negative.
    if (field.empty() || error != std::errc{} || end != field.data() + field.size() || value < 0) return std::nullopt;
    return value;
}

UIManager* Ui() {
    return UIManager::Instance();
}

// Updates only the race name on the waiting room, which may be missing while the UI is not built.
void RefreshWaitingRoomRaceName() {
    UIManager* ui = Ui();
    if (MultiPlayerWaitingRoomUI* waiting = ui ? ui->MultiPlayerWaitingRoomUIInstance.Get() : nullptr) waiting->RefreshRaceName();
}

void ShowUI(UIManager::UIScreen screen) {
    if (UIManager* ui = Ui()) ui->ShowUI(screen);
}

EndOfGameUI* Results() {
    UIManager* ui = Ui();
    return ui ? ui->EndOfGameUIInstance.Get() : nullptr;
}

void SendAnalytics(std::string_view name) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendCustomEvent(name);
}

// Without an ApplicationManager the answer is false, so callers skip the steps that belong to an
// online race.
bool InOnlineRace() {
    const ApplicationManager* application = ApplicationManager::Instance();
    return application && application->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer;
}

platform::KeyValueStore* SavedValues() {
    PersistentData* data = PersistentData::Current();
    return data ? data->KeyValues() : nullptr;
}

const PlayerPreferences::SettingsData* SavedSettings() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? &preferences->Prefs.Settings : nullptr;
}

std::string SavedPlayerName() {
    const PlayerPreferences::SettingsData* settings = SavedSettings();
    return settings ? settings->PlayerName : std::string();
}

std::string SavedPlayFabId() {
    const PlayerPreferences::SettingsData* settings = SavedSettings();
    return settings && settings->PlayFabId ? *settings->PlayFabId : std::string();
}

std::string ErrorText(protocol::RoomError error) {
    return platform::Format("code {0}", static_cast<int>(error));
}

}  // namespace

int VOQRaceRoom::ServerID() const {
    // Parses the ID on the first request and keeps the result, with -1 meaning not parsed yet. A
    // malformed ID is stored as 0, so it is not parsed again. Changing ID after the first call
    // does not change the number returned.
    if (serverId_ == -1) serverId_ = ParseServerId(ID).value_or(0);
    return serverId_;
}

// objects_ is built on *client_, so client_ must be declared before objects_ in the class, because
// members are initialised in declaration order.
PhotonManager::PhotonManager() : client_(std::make_unique<platform::RoomClient>()), objects_(std::make_unique<RoomObjects>(*client_)) {
    client_->SetListener(this);
}

PhotonManager::~PhotonManager() {
    // The client holds a plain pointer to this object, so it is cleared before the members are
    // destroyed. OnDestroy does the same earlier, when the component ends before its memory is
    // released.
    client_->SetListener(nullptr);
}

void PhotonManager::OnCreate() {
    VOQNetworkSingleton<PhotonManager>::OnCreate();
    // BACKGROUND_TIMEOUT is in seconds and the client takes milliseconds: a value of 1.5 would
    // become 1500.
    client_->SetBackgroundTimeout(std::chrono::milliseconds(static_cast<int>(BACKGROUND_TIMEOUT * 1000.f)));
    // Building a track holds up the frame for seconds on a slow machine; the link must not
    // fall silent meanwhile.
    client_->SetKeptWhileAway(true);
}

void PhotonManager::OnFrame() {
    // The client is serviced before the networked objects step, and the held calls are looked at
    // last.
    client_->Service();
    objects_->Step(GetWorld().GetTime().deltaTime);
    // A call held until this client is ready for it.
    if (spawnCallHeld_ && OwnLoadingState() >= LOADING_ACTIVATED) {
        spawnCallHeld_ = false;
        // Clearing the flag first makes this a single spawn per held call. The held start below is
        // checked afterwards, because SpawnMyCar produces what releases it: either the spawned
        // state or the failure flag.
        SpawnMyCar();
    }
    // A failed spawn releases the call as well. KALDStartRace_RPC then logs and returns, so the
    // flag does not stay set while waiting for a car that will not come.
    if (startCallHeld_ && (hasFailedJoiningRace_ || OwnLoadingState() >= LOADING_SPAWNED)) {
        startCallHeld_ = false;
        KALDStartRace_RPC();
    }
}

void PhotonManager::OnDestroy() {
    StopRestartMPRaceTimer();
    client_->SetListener(nullptr);
}

// ---- connection ----

void PhotonManager::ConnectToPhoton(const protocol::GetRealtimeTokenResult& token) {
    // Kept as a member because OnDisconnected starts ResumeConnection again with the same token.
    token_ = token;
    StartRoutine(ResumeConnection());
}

platform::Routine PhotonManager::ResumeConnection() {
    // Runs for the first connection and for each retry, so a lost link is not answered by an
    // immediate new attempt.
    co_await platform::RealSeconds(CONNECT_DELAY);
    for (;;) {
        // A world with no backend client has its room service handed to it directly.
        const platform::BackendClient* backend = GetWorld().FindService<platform::BackendClient>();
        // Anything but Verified, including Unknown, waits INTERNET_RETRY_DELAY and looks again.
        // The loop has no limit on attempts, so the connection goes on by itself when the internet
        // returns.
        if (!backend || backend->Reachability() == platform::BackendReachability::Verified) break;
        VOQDebug::LogWarningFormat("Internet status is {0}... will retry connection in a few seconds.",
                                   backend->Reachability() == platform::BackendReachability::Unknown ? "Unknown" : "Unreachable");
        co_await platform::RealSeconds(INTERNET_RETRY_DELAY);
    }
    co_await platform::NextFrame();
    if (token_) {
        // Looked up again because the coroutine has been suspended for a frame since the loop's
        // lookup.
        const platform::BackendClient* backend = GetWorld().FindService<platform::BackendClient>();
        platform::RoomCredentials credentials;
        credentials.address = platform::RoomClient::RoomAddressFor(token_->roomAddress, backend ? backend->Settings().baseUrl : "");
        credentials.playerId = SavedPlayFabId();
        // The saved id has priority, and the backend's player id stands in only when no id is
        // saved.
        if (credentials.playerId.empty() && backend) credentials.playerId = backend->PlayerId();
        credentials.token = token_->token;
        credentials.roomKey = token_->roomKey;
        credentials.version = platform::Format("{0}_{1}", GameConstants::ENVIRONMENT, GameConstants::PHOTON_VERSION_NUMBER);
        // A nick name already set is kept, so a reconnection does not replace it here.
        // SetupDefaultProperties writes the saved name again before a room is created or joined.
        if (client_->NickName().empty()) client_->SetNickName(SavedPlayerName());
        client_->Connect(credentials);
    }
    co_await platform::NextFrame();
}

void PhotonManager::DisconnectFromPhoton() {
    // Cleared before Disconnect, so that the OnDisconnected callback finds retrying switched off,
    // even if it arrives during the call.
    shouldRetryReconnectToPhoton_ = false;
    client_->Disconnect();
    VOQDebug::LogWarning("Disconnected from the room service; no reconnection follows.");
}

bool PhotonManager::IsConnected() const {
    return client_->IsConnected();
}

bool PhotonManager::InLobby() const {
    return client_->InLobby();
}

bool PhotonManager::InRoom() const {
    return client_->InRoom();
}

int PhotonManager::GetCurrentPing() const {
    return client_->IsConnected() ? client_->PingMs() : 0;
}

int PhotonManager::PlayersOnline() const {
    return client_->PlayersOnline();
}

int PhotonManager::RoomsCount() const {
    return static_cast<int>(client_->LobbyRooms().size());
}

void PhotonManager::OnDisconnected(protocol::DisconnectReason reason) {
    VOQDebug::LogWarningFormat("Disconnected from the room service: {0}", protocol::DisconnectReasonName(reason));
    // Networked objects and held calls belong to the lost room. A held spawn or start left set
    // could otherwise run from OnFrame with no race behind it.
    objects_->Clear();
    spawnCallHeld_ = startCallHeld_ = false;
    StopRestartMPRaceTimer();
    if (InOnlineRace()) {
        LeaveRoom();
        // Sent out of the race before the retry below begins, so the reconnection does not put the
        // player back on the track.
        if (ApplicationManager* application = ApplicationManager::Instance()) application->ExitRace(false, true, true, false, false);
    }
    // OnJoinedLobby sets this flag and DisconnectFromPhoton clears it. The retry goes through the
    // full routine again, with its delay and internet check.
    if (shouldRetryReconnectToPhoton_) {
        VOQDebug::LogError("Lost the room service; retrying the connection.");
        StartRoutine(ResumeConnection());
    } else {
        VOQDebug::LogErrorFormat("Lost the room service; retry {0}.", shouldRetryReconnectToPhoton_);
    }
}

void PhotonManager::OnJoinedLobby() {
    shouldRetryReconnectToPhoton_ = true;
    VOQDebug::Log("Joined the lobby.");
    OnJoinedLobbyEvent.Raise();
}

void PhotonManager::OnLobbyChanged() {}

// ---- lobby and rooms ----

std::vector<VOQRaceRoom> PhotonManager::GetRooms() const {
    // Turns the service's listing into rooms the game can show. Properties are written by other
    // clients, so each one is read through a checked helper before a room is accepted.
    std::vector<VOQRaceRoom> rooms;
    for (const protocol::LobbyRoomInfo& info : client_->LobbyRooms()) {
        const RoomProperties& listed = info.listed;
        const auto track = EnumProperty<GameConstants::Tracks>(listed, TRACK_KEY);
        const auto car = EnumProperty<GameConstants::CarTypes>(listed, CAR_KEY);
        const auto time = EnumProperty<GameConstants::DayNight>(listed, DAYTIME_KEY);
        const auto status = EnumProperty<VOQRaceRoom::State>(listed, STATUS_KEY);
        const auto password = StringProperty(listed, PASSWORD_KEY);
        const auto name = StringProperty(listed, NAME_KEY);
        const auto laps = IntProperty(listed, LAPS_KEY);
        // One missing, mistyped or unknown property drops the whole room from the result. The name
        // is parsed too, so ServerID on a returned room is a number from its name and not the 0
        // used for malformed ones.
        if (!track || !car || !time || !status || !password || !name || !laps || !ParseServerId(info.name)) continue;
        VOQRaceRoom room;
        room.ID = info.name;
        room.Name = *name;
        room.Track = *track;
        room.Car = *car;
        room.Password = *password;
        room.PlayersInRoom = info.players;
        room.MaxPlayersInRoom = info.maxPlayers;
        room.Status = *status;
        room.Laps = *laps;
        room.Time = *time;
        rooms.push_back(std::move(room));
    }
    return rooms;
}

std::string PhotonManager::GetNextRoomName(GameConstants::Tracks track, GameConstants::CarTypes car) const {
    // Numbers are counted per track and car together. If listed rooms for the pair have 3 and 7,
    // the new one gets 8, and the gap at 4 to 6 is not filled. With no such room the number is 1.
    int highest = 0;
    for (const VOQRaceRoom& room : GetRooms())
        if (room.Track == track && room.Car == car) highest = std::max(highest, room.ServerID());
    return platform::Format(ROOM_NAME_FORMAT, EnumHelpers::Name(track), EnumHelpers::Name(car), highest + 1);
}

void PhotonManager::CreateRoom(const std::string& name, const std::string& password, GameConstants::Tracks track,
                               GameConstants::CarTypes car, GameConstants::DayNight time, int laps, std::uint8_t maxPlayers) {
    // The service keeps the password and checks it; the room lists only whether there is one.
    const RoomProperties properties{
        {std::string(STATUS_KEY), static_cast<std::int32_t>(VOQRaceRoom::State::WaitingRoom)},
        {std::string(NAME_KEY), name},
        {std::string(TRACK_KEY), static_cast<std::int32_t>(track)},
        {std::string(CAR_KEY), static_cast<std::int32_t>(car)},
        {std::string(PASSWORD_KEY), std::string(password.empty() ? "" : protocol::ROOM_PASSWORD_MARKER)},
        {std::string(DAYTIME_KEY), static_cast<std::int32_t>(time)},
        {std::string(LAPS_KEY), static_cast<std::int32_t>(laps)},
    };
    // Names the properties that the lobby shows. GetRooms requires all seven, so removing one here
    // would make the new room vanish from every client's list.
    const std::vector<std::string> listed{std::string(STATUS_KEY),  std::string(NAME_KEY), std::string(TRACK_KEY),
                                          std::string(DAYTIME_KEY), std::string(CAR_KEY),  std::string(PASSWORD_KEY),
                                          std::string(LAPS_KEY)};
    // Written before the room is entered, so results, votes and loading state from an earlier race
    // do not follow the player into this one.
    SetupDefaultProperties();
    client_->CreateRoom(GetNextRoomName(track, car), password, maxPlayers, properties, listed);
}

void PhotonManager::JoinRoom(const VOQRaceRoom& room) {
    // The room passed in may come from a list drawn a while ago, so its status is looked up again.
    // A room no longer listed still goes to the service, which answers with a join or a failure.
    const std::vector<VOQRaceRoom> rooms = GetRooms();
    const auto found = std::ranges::find(rooms, room.ID, &VOQRaceRoom::ID);
    if (found != rooms.end() && found->Status != VOQRaceRoom::State::WaitingRoom) {
        VOQDebug::Log("Room is not in waiting room. Refreshing UI");
        // Asks listeners for a refresh, since the list the player chose from showed a state that
        // has passed.
        OnLobbyRefreshNeededEvent.Raise();
        return;
    }
    SetupDefaultProperties();
    // A private room is entered from its password popup, which stays until the join is
    // through: a wrong password is answered there.
    if (!room.IsPrivate()) ShowUI(UIManager::UIScreen::MultiPlayerWaitingRoom);
    client_->JoinRoom(room.ID, room.Password);
}

void PhotonManager::LeaveRoom() {
    if (!client_->InRoom()) return;
    // The last player closes the room before leaving. This has to come before LeaveRoom, while the
    // client still counts as being inside.
    if (client_->Room()->players.size() == 1) client_->SetRoomOpen(false);
    client_->LeaveRoom();
}

// Rebuilds the room from the live view and stores it as currentRaceRoom_ before returning a copy.
// Some callers use it just for that update. Outside a room it returns the last stored room
// unchanged.
VOQRaceRoom PhotonManager::GetCurrentRaceRoom() {
    const std::optional<platform::RoomView>& view = client_->Room();
    if (!view) return currentRaceRoom_;
    const RoomProperties& properties = view->properties;
    VOQRaceRoom room;
    room.ID = view->name;
    room.Name = StringProperty(properties, NAME_KEY).value_or("");
    room.Laps = IntProperty(properties, LAPS_KEY).value_or(GameConstants::MIN_LAP_VALUE);
    // A bad or missing value falls back to the default of the freshly made room, not to the
    // previously stored one.
    room.Track = EnumProperty<GameConstants::Tracks>(properties, TRACK_KEY).value_or(room.Track);
    room.Car = EnumProperty<GameConstants::CarTypes>(properties, CAR_KEY).value_or(room.Car);
    room.Time = EnumProperty<GameConstants::DayNight>(properties, DAYTIME_KEY).value_or(room.Time);
    room.Password = StringProperty(properties, PASSWORD_KEY).value_or("");
    room.PlayersInRoom = static_cast<int>(view->players.size());
    room.MaxPlayersInRoom = view->maxPlayers;
    room.Status = EnumProperty<VOQRaceRoom::State>(properties, STATUS_KEY).value_or(VOQRaceRoom::State::None);
    currentRaceRoom_ = room;
    return room;
}

std::string PhotonManager::DefaultMultiplayerRaceName() const {
    const PlayerPreferences::SettingsData* settings = SavedSettings();
    // An empty saved name is treated like an absent one and leads to the name built from the
    // player's own.
    if (settings && settings->PreferredMPRaceName && !settings->PreferredMPRaceName->empty()) return *settings->PreferredMPRaceName;
    return platform::Format("{0}'s Race", SavedPlayerName());
}

std::string PhotonManager::GenerateRandomPassword() const {
    ApplicationManager* application = ApplicationManager::Instance();
    std::string password;
    for (int i = 0; i < NUMBER_OF_CHARACTERS_FOR_PASSWORD; ++i)
        password += static_cast<char>('0' + (application ? application->GetNextRandom(0, 9) : 0));
    return password;
}

void PhotonManager::OnCreatedRoom() {
    VOQDebug::LogFormat("Created room {0} in the default lobby.", client_->Room() ? client_->Room()->name : std::string());
}

void PhotonManager::OnJoinedRoom() {
    VOQDebug::LogFormat("Joined room {0}.", client_->Room()->name);
    // A room that reports no places is left at once, before OnJoinedRoomEvent, so no screen starts
    // to show it.
    if (client_->Room()->maxPlayers == 0) {
        LeaveRoom();
        return;
    }
    // The private room's popup waited for this.
    if (UIManager* ui = Ui(); ui && ui->CurrentUIScreen() == UIManager::UIScreen::MultiPlayerLobby)
        ui->ShowUI(UIManager::UIScreen::MultiPlayerWaitingRoom);
    // GetCurrentRaceRoom runs before the listeners, which means a handler reading the stored room
    // already finds the new one.
    OnJoinedRoomEvent.Raise(GetCurrentRaceRoom());
}

void PhotonManager::OnJoinFailed(protocol::RoomError error, bool create) {
    if (create) {
        VOQDebug::LogWarningFormat("Failed creating room -  {0}", ErrorText(error));
        ShowUI(UIManager::UIScreen::RaceSetup);
        SendAnalytics(AnalyticsConstants::FailedCreatingMPRace);
    } else {
        VOQDebug::LogWarningFormat("Failed joining room -  {0}", ErrorText(error));
        // A wrong password stays with the popup, which says so and lets the player retry.
        if (error != protocol::RoomError::WrongPassword) {
            if (UIManager* ui = Ui()) {
                // For a public room JoinRoom opened the waiting room before the answer came.
                // Dropping it from the history keeps Back from leading to a room that was not
                // joined.
                ui->ClearNavigationHistoryFromScreen(UIManager::UIScreen::MultiPlayerWaitingRoom);
                ui->ShowUI(UIManager::UIScreen::MultiplayerMenu);
                // Back on the menu the player would not know that the join failed.
                ui->ShowUI(UIManager::UIScreen::FailedJoinRoomWarning);
            }
        }
        SendAnalytics(AnalyticsConstants::FailedJoiningMPRace);
    }
    // Raised for all failures, including a wrong password, which the screens above leave
    // untouched.
    OnJoinFailedEvent.Raise(error);
}

void PhotonManager::OnLeftRoom() {
    StopRestartMPRaceTimer();
    // Cars of the room's players and held calls end with the room, in the same way as after a lost
    // connection.
    objects_->Clear();
    spawnCallHeld_ = startCallHeld_ = false;
    VOQDebug::LogFormat("Left the room; in the lobby: {0}", client_->InLobby());
}

void PhotonManager::OnPlayerJoined(const platform::RoomPlayer& player) {
    OnOtherPlayerJoinedEvent.Raise(player);
    VOQDebug::LogFormat("Player {0} joined race. Send him profile details.", player.actor);
}

void PhotonManager::OnPlayerLeft(const platform::RoomPlayer& player) {
    OnOtherPlayerLeftEvent.Raise(player);
}

void PhotonManager::OnRoomPropertiesChanged(const RoomProperties& changes) {
    if (!client_->InRoom()) return;
    const std::optional<std::string> name = StringProperty(client_->Room()->properties, NAME_KEY);
    // Goes on only when the name is among the changes. Other updates, such as the status at a race
    // start, would otherwise raise a rename event each time.
    if (!name || !changes.contains(std::string(NAME_KEY))) return;
    currentRaceRoom_.Name = *name;
    RefreshWaitingRoomRaceName();
    OnRaceNameChangedEvent.Raise(currentRaceRoom_);
}

void PhotonManager::OnMasterSwitched(const platform::RoomPlayer& master) {
    // The callback also reports other players becoming host. Just the new host renames the room,
    // and the rest learn the name through OnRoomPropertiesChanged.
    if (!master.isLocal) return;
    const std::string name = DefaultMultiplayerRaceName();
    SetRoomProperties({{std::string(NAME_KEY), name}});
    // The local copy is set directly, so the new host's screen does not depend on the property
    // change coming back.
    currentRaceRoom_.Name = name;
    RefreshWaitingRoomRaceName();
    OnRaceNameChangedEvent.Raise(currentRaceRoom_);
}

// ---- players ----

std::vector<PhotonManager::Player> PhotonManager::PlayerList() const {
    // Returns a copy, so callers can loop over it while room callbacks change the live list.
    // Outside a room it is empty.
    return client_->InRoom() ? client_->Room()->players : std::vector<Player>{};
}

std::optional<PhotonManager::Player> PhotonManager::LocalPlayer() const {
    if (!client_->InRoom()) return std::nullopt;
    const Player* local = client_->Room()->Local();
    return local ? std::optional<Player>(*local) : std::nullopt;
}

int PhotonManager::LocalActorNumber() const {
    // Returns 0 outside a room, which callers must not take for a player in it.
    return client_->InRoom() ? client_->Room()->localActor : 0;
}

bool PhotonManager::IsMasterClient() const {
    return client_->InRoom() && client_->Room()->masterActor == client_->Room()->localActor;
}

void PhotonManager::SetLocalPlayerProperties(const RoomProperties& changes) {
    client_->SetLocalProperties(changes);
}

void PhotonManager::SetRoomProperties(const RoomProperties& changes) {
    if (!client_->SetRoomProperties(changes)) VOQDebug::LogWarning("Only the master client writes the room's properties.");
}

bool PhotonManager::IsPlayerOnline(const std::string& name) const {
    const std::vector<Player> players = PlayerList();
    return std::ranges::any_of(players, [&](const Player& player) { return player.nickName == name; });
}

int PhotonManager::GetPlayerXP(const Player& player) {
    const auto found = player.properties.find(std::string(MULTIPLAYER_XP_KEY));
    if (found == player.properties.end()) return 0;
    // Accepts the points as a number or as decimal text. The text must be numeric throughout:
    // "120" gives 120, while "12x" gives 0, as does any other type.
    if (const auto* value = std::get_if<std::int32_t>(&found->second)) return *value;
    if (const auto* text = std::get_if<std::string>(&found->second)) {
        int value = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        return error == std::errc{} && end == text->data() + text->size() ? value : 0;
    }
    return 0;
}

void PhotonManager::SetTotalRaceTime(float seconds) {
    SetLocalPlayerProperties({{std::string(TOTAL_RACE_TIME_KEY), seconds}});
}

void PhotonManager::SetBestLapTime(float seconds) {
    SetLocalPlayerProperties({{std::string(BEST_LAP_TIME_KEY), seconds}});
}

void PhotonManager::SetupDefaultProperties() {
    const ApplicationManager* application = ApplicationManager::Instance();
    // Resets what this client tells the room about itself before it enters one or votes for a
    // restart. The vote is reset as well, so a caller that wants it set must write it afterwards.
    // The loading state returns to its lowest value, which makes the next spawn and start calls
    // wait for the new track.
    SetLocalPlayerProperties({
        {std::string(READY_CHECK_KEY), false},
        {std::string(TOTAL_RACE_TIME_KEY), RoomValue{}},
        {std::string(BEST_LAP_TIME_KEY), RoomValue{}},
        {std::string(PLAYFAB_ID), SavedPlayFabId()},
        {std::string(WANTS_TO_RESTART_KEY), false},
        {std::string(LOADING_READY_KEY), LOADING_CONNECTING},
        {std::string(MULTIPLAYER_XP_KEY), static_cast<std::int32_t>(application ? application->MultiPlayerXp : 0)},
    });
    client_->SetNickName(SavedPlayerName());
}

// A value of another type counts as absent and is not converted, so a float or text under this key
// gives none. The three readers below follow the same rule.
std::optional<int> PhotonManager::IntProperty(const RoomProperties& properties, std::string_view key) {
    const auto found = properties.find(std::string(key));
    if (found == properties.end()) return std::nullopt;
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value ? std::optional<int>(*value) : std::nullopt;
}

std::optional<bool> PhotonManager::BoolProperty(const RoomProperties& properties, std::string_view key) {
    const auto found = properties.find(std::string(key));
    if (found == properties.end()) return std::nullopt;
    const auto* value = std::get_if<bool>(&found->second);
    return value ? std::optional<bool>(*value) : std::nullopt;
}

std::optional<float> PhotonManager::FloatProperty(const RoomProperties& properties, std::string_view key) {
    const auto found = properties.find(std::string(key));
    if (found == properties.end()) return std::nullopt;
    const auto* value = std::get_if<float>(&found->second);
    return value ? std::optional<float>(*value) : std::nullopt;
}

std::optional<std::string> PhotonManager::StringProperty(const RoomProperties& properties, std::string_view key) {
    const auto found = properties.find(std::string(key));
    if (found == properties.end()) return std::nullopt;
    const auto* value = std::get_if<std::string>(&found->second);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

int PhotonManager::OwnLoadingState() const {
    // Read from the client's local properties, so it works outside a room too. Without a value it
    // counts as connecting, which holds calls back instead of running them early.
    return IntProperty(client_->LocalProperties(), LOADING_READY_KEY).value_or(LOADING_CONNECTING);
}

// ---- race flow ----

void PhotonManager::SendStartRaceRPC(const std::vector<std::int32_t>& grid) {
    // Sent to the others only, since this client starts directly on the next line with the same
    // list. Using CallTarget::All here would start the race twice on the host.
    client_->SendCall(std::string(START_RACE_RPC), protocol::CallTarget::Others, {SerializationHelpers::IntListToBytes(grid)});
    StartRaceFlow(grid);
}

void PhotonManager::SendSpawnCarRPC() {
    client_->SendCall(std::string(SPAWN_CAR_RPC), protocol::CallTarget::All, {});
}

void PhotonManager::SendKALDStartRaceRPC() {
    client_->SendCall(std::string(KALD_START_RACE_RPC), protocol::CallTarget::All, {});
}

void PhotonManager::SendEndOfGameMessageRPC() {
    client_->SendCall(std::string(END_OF_GAME_MESSAGE_RPC), protocol::CallTarget::All, {});
}

std::vector<std::int32_t> PhotonManager::ShuffleGrid(std::vector<std::int32_t> actors) {
    ApplicationManager* application = ApplicationManager::Instance();
    const int n = static_cast<int>(actors.size());
    // Swaps each place with a random one from itself to the end. With three players the first
    // place is drawn from three, the second from two, and the last is what remains. GetNextRandom
    // must leave out its upper bound, as an index of n would be outside the list. Without an
    // ApplicationManager j equals i and the order stays as given.
    for (int i = 0; i + 1 < n; ++i) {
        const int j = application ? application->GetNextRandom(i, n) : i;
        std::swap(actors[static_cast<std::size_t>(i)], actors[static_cast<std::size_t>(j)]);
    }
    return actors;
}

void PhotonManager::StartRaceFlow(const std::vector<std::int32_t>& grid) {
    // Read from the room, so each client takes laps, track, car and time of day from the same
    // properties and not from its own menus.
    const VOQRaceRoom room = GetCurrentRaceRoom();
    ApplicationManager* application = ApplicationManager::Instance();
    if (application) {
        application->SetCurrentTimeOfDay(room.Time);
        application->SetKALDProperties(room.Laps, room.Track, room.Car);
    }
    VOQDebug::LogWarningFormat("Loading MP Track with {0} at {1} for {2} laps.", EnumHelpers::Name(room.Car), EnumHelpers::Name(room.Track),
                               room.Laps);
    // A new race: its spawn call is the first one this client takes.
    spawnHandled_ = false;
    // Spawn and start calls held for a previous race must not run on the new track.
    spawnCallHeld_ = startCallHeld_ = false;
    // The position in the list is the slot: with the grid 4, 2, 7 the player with actor number 2
    // gets slot 1. It is stored as a player property, where SpawnMyCar reads it once the track is
    // active.
    const auto slot = std::ranges::find(grid, LocalActorNumber());
    if (slot != grid.end()) {
        const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
        const GameConstants::Driver driver = preferences ? preferences->Prefs.Cars.GetDriverForCarType(room.Car) : GameConstants::Driver{};
        SetLocalPlayerProperties({{std::string(GRID_POSITION_KEY), static_cast<std::int32_t>(slot - grid.begin())},
                                  {std::string(DRIVER_KEY), static_cast<std::int32_t>(driver)}});
    } else {
        // Not on the host's grid: no slot from an earlier room may stand in for one.
        SetLocalPlayerProperties({{std::string(GRID_POSITION_KEY), RoomValue{}}});
    }
    ShowUI(UIManager::UIScreen::LoadingScreen);
    // Loading starts last, after the race settings and the grid slot that the new scene's spawn
    // depends on are in place.
    if (application) application->LoadSceneToMultiplayer();
}

void PhotonManager::OnCall(std::int32_t sender, const std::string& name, const std::vector<RoomValue>& arguments) {
    // Dispatches by name. Calls whose content is needed check their first argument, and an unknown
    // name is logged and dropped, so a message this client cannot read does not end the race.
    if (name == START_RACE_RPC) {
        StartRace_RPC(arguments);
    } else if (name == SPAWN_CAR_RPC) {
        SpawnCar_RPC();
    } else if (name == KALD_START_RACE_RPC) {
        // Held until this client's own car exists (or its spawn failed).
        if (hasFailedJoiningRace_ || OwnLoadingState() >= LOADING_SPAWNED)
            KALDStartRace_RPC();
        else
            startCallHeld_ = true;
    } else if (name == END_OF_GAME_MESSAGE_RPC) {
        EndOfGameMessage_RPC(sender);
    } else if (name == BROADSCAST_END_OF_GAME_MESSAGE_RESULT_RPC) {
        const auto* bytes = arguments.empty() ? nullptr : std::get_if<std::vector<std::uint8_t>>(&arguments.front());
        if (bytes)
            BroadcastEndOfGameMessageResult_RPC(*bytes);
        else
            VOQDebug::LogWarning("A finish order without its list is ignored.");
    } else if (name == RESTART_GAME_FLOW_TRIGGER_RPC) {
        RestartGameFlowTrigger_RPC();
    } else {
        VOQDebug::LogWarningFormat("Unknown room call {0} from player {1} ignored.", name, sender);
    }
}

void PhotonManager::StartRace_RPC(const std::vector<RoomValue>& arguments) {
    const auto* bytes = arguments.empty() ? nullptr : std::get_if<std::vector<std::uint8_t>>(&arguments.front());
    // Covers both an empty argument list and a first argument that is not a byte list.
    if (!bytes) {
        VOQDebug::LogWarning("A race start without its grid is ignored.");
        return;
    }
    try {
        int index = 0;
        StartRaceFlow(SerializationHelpers::BytesToIntList(*bytes, index));
    } catch (const std::exception& error) {
        VOQDebug::LogWarningFormat("A race start with a broken grid is ignored: {0}", error.what());
    }
}

void PhotonManager::SpawnCar_RPC() {
    // A new master may send the spawn call again; one car per race.
    if (spawnHandled_) {
        VOQDebug::LogWarning("A second spawn call for this race is ignored.");
        return;
    }
    // Set when the call is accepted, even if the spawn is only held. A second call arriving while
    // the track still loads is therefore ignored too.
    spawnHandled_ = true;
    if (OwnLoadingState() >= LOADING_ACTIVATED)
        SpawnMyCar();
    else
        spawnCallHeld_ = true;  // the track is not active yet
}

void PhotonManager::SpawnMyCar() {
    // Clears a failure from an earlier race, which would otherwise make KALDStartRace_RPC refuse
    // to start this one.
    hasFailedJoiningRace_ = false;
    // Common exit for each spawn failure. The flag is set first, so a start call that is held or
    // still on its way is refused while the player is taken out of the room and the race.
    const auto fail = [this](std::string_view why) {
        hasFailedJoiningRace_ = true;
        VOQDebug::LogErrorFormat("{0} - Leaving race.", why);
        LeaveRoom();
        if (ApplicationManager* application = ApplicationManager::Instance()) application->ExitRace(false, true, true, false, false);
        SendAnalytics(AnalyticsConstants::FailedJoiningMPRace);
    };
    KALDPlaceCars* spawner = KALDPlaceCars::Instance();
    const platform::SceneObject* grid = spawner ? spawner->gridPositionsCarsRollingStart.Get() : nullptr;
    if (!grid) return fail("Grid positions is null");
    std::vector<const platform::Transform*> slots;
    // Collects the transforms in visiting order, so the arrangement of objects under the grid in
    // the scene decides which slot is which.
    grid->VisitDepthFirst(false, [&](const platform::SceneObject& object) {
        slots.push_back(&object.GetTransform());
        return true;
    });
    const std::optional<int> slot = IntProperty(client_->LocalProperties(), GRID_POSITION_KEY);
    // Entry 0 of the list is not used as a slot, hence the + 1 here and below. With nine entries,
    // slots 0 to 7 are valid and slot 8 is refused. A player missing from the host's grid has no
    // slot and fails here as well.
    if (!slot || *slot < 0 || static_cast<std::size_t>(*slot) + 1 >= slots.size()) return fail("No grid slot for this player");
    ApplicationManager* application = ApplicationManager::Instance();
    std::string path;
    try {
        // The enumerator's name is part of the resource path. An exception from the lookup is
        // turned into a failed join instead of leaving this method.
        path = platform::Format("Cars/{0}", EnumHelpers::Name(application ? application->CurrentSelectedCar() : currentRaceRoom_.Car));
    } catch (const std::exception&) {
        return fail("No car class for this race");
    }
    const platform::Transform& at = *slots[static_cast<std::size_t>(*slot) + 1];
    // Goes through RoomObjects and not straight to the world, so that the car is created as a
    // networked object.
    platform::SceneObject* car = objects_->Instantiate(path, at.Position(), at.Rotation());
    KALDCarControllerAI* controller = car ? car->GetComponent<KALDCarControllerAI>() : nullptr;
    if (!controller) return fail("The car could not be made");
    const std::string driverName = SavedPlayerName();
    controller->SetDriverName(driverName);
    KALDOtherPlayers record;
    record.playerName = driverName;
    // All driving aids are switched off in this record, as the car is driven by the player through
    // the input controls set below.
    record.autoSteering = record.autoBrake = record.pitsAutoPilot = record.autoThrottle = false;
    KALDControlAsigment controls;
    controls.useCarInputControls = true;
    record.controlAsigments = controls;
    // The assistant is told about the car while it is still active, before it joins the spawner's
    // list and is hidden.
    if (KALDManagerVOQAssistant* assistant = KALDManagerVOQAssistant::Instance()) assistant->OnCarCreated(*car, true);
    spawner->AddNewPlayerCar(controller, record, driverName);
    car->SetActive(false);  // shown at the race start
    // Written last, because this state lets a held start call run from OnFrame, and the start
    // needs a finished and registered car.
    SetLocalPlayerProperties({{std::string(LOADING_READY_KEY), LOADING_SPAWNED}});
}

void PhotonManager::KALDStartRace_RPC() {
    if (hasFailedJoiningRace_) {
        VOQDebug::LogWarning("Will not start race as I failed to join room!");
        return;
    }
    // Finishers of the previous race would otherwise head the new finish order.
    playerIdsFinishedRace_.clear();
    ShowUI(UIManager::UIScreen::InGame);
    if (KALDStatistics* statistics = KALDStatistics::Instance()) statistics->StartTheRace();
    // Makes the car visible that SpawnMyCar had hidden. Cars thus appear together with the race
    // start and not one by one as clients finish loading.
    if (PlayerAPI* car = PlayerAPI::Instance()) car->Owner().SetActive(true);
}

void PhotonManager::EndOfGameMessage_RPC(std::int32_t sender) {
    // The call reaches all clients, but just the host turns it into an order, so there is one list
    // and not one per client. The order is that in which the messages reach the host: 3 and then 1
    // gives the list 3, 1.
    if (!IsMasterClient()) return;
    playerIdsFinishedRace_.push_back(sender);
    const std::vector<std::uint8_t> bytes = SerializationHelpers::IntListToBytes(playerIdsFinishedRace_);
    client_->SendCall(std::string(BROADSCAST_END_OF_GAME_MESSAGE_RESULT_RPC), protocol::CallTarget::Others, {bytes});
    BroadcastEndOfGameMessageResult_RPC(bytes);
}

void PhotonManager::BroadcastEndOfGameMessageResult_RPC(const std::vector<std::uint8_t>& bytes) {
    try {
        int index = 0;
        // Replaces the whole list, so a lost or late message is made good by the next one. Each
        // client keeps this copy, and one that becomes host later goes on from it. If decoding
        // throws, the previous list stays.
        playerIdsFinishedRace_ = SerializationHelpers::BytesToIntList(bytes, index);
    } catch (const std::exception& error) {
        VOQDebug::LogWarningFormat("A broken finish order is ignored: {0}", error.what());
        return;
    }
    EndOfGameUI* results = Results();
    if (!results) return;
    const std::vector<Player> players = PlayerList();
    // Walks the finish order on the outside, so results are added in that order and not in the
    // room's player order. Each message carries the full list, so earlier finishers are passed to
    // the results screen again. A player who has left the room finds no match and is skipped.
    for (const std::int32_t actor : playerIdsFinishedRace_)
        for (const Player& player : players)
            if (player.actor == actor) results->AddMultiplayerRaceResult(player);
}

void PhotonManager::StartRestartTimer() {
    // Ends a countdown still running, as two of them would shorten the same remaining time.
    StopRestartMPRaceTimer();
    restartTimer_ = StartRoutine(RestartTimer());
    if (EndOfGameUI* results = Results()) results->RefreshPlayersNewRank();
}

platform::Routine PhotonManager::RestartTimer() {
    remainingTimeToRestart_ = RESTART_VOTE_SECONDS;
    while (remainingTimeToRestart_ > 0.f) {
        // One pass takes a second off and then waits a second, so the remaining time tracks the
        // clock to within a pass. Votes are counted afresh each time, as players can vote or leave
        // in between.
        remainingTimeToRestart_ -= 1.f;
        const std::vector<Player> players = PlayerList();
        const auto voted = std::ranges::count_if(players, [this](const Player& player) { return HasVotedToRestart(player); });
        // A complete vote ends the countdown after the wait below, which still runs once. Outside
        // a room both counts are 0, so the loop ends as well, and the host check after it then
        // fails.
        if (static_cast<std::size_t>(voted) == players.size()) remainingTimeToRestart_ = 0.f;
        co_await platform::Seconds(1.0);
    }
    if (IsMasterClient()) {
        // Only the host triggers the outcome. Other clients' countdowns end without effect, and
        // they act when this call arrives, so all decide at about the same moment.
        client_->SendCall(std::string(RESTART_GAME_FLOW_TRIGGER_RPC), protocol::CallTarget::Others, {});
        HandleRestartState();
    }
}

void PhotonManager::StopRestartMPRaceTimer() {
    if (!restartTimer_.IsRunning()) return;
    VOQDebug::LogWarning("Stopping the restart vote countdown.");
    StopRoutine(restartTimer_);
}

void PhotonManager::RegisterMeToRestart() {
    wantsToRestart_ = true;
    // Has to come before the vote, because the defaults set WANTS_TO_RESTART_KEY to false and
    // would erase it.
    SetupDefaultProperties();
    SetLocalPlayerProperties({{std::string(WANTS_TO_RESTART_KEY), true}});
}

bool PhotonManager::HasVotedToRestart(const Player& player) const {
    return BoolProperty(player.properties, WANTS_TO_RESTART_KEY).value_or(false);
}

void PhotonManager::RestartGameFlowTrigger_RPC() {
    HandleRestartState();
}

void PhotonManager::HandleRestartState() {
    const std::vector<Player> players = PlayerList();
    const auto voted = std::ranges::count_if(players, [this](const Player& player) { return HasVotedToRestart(player); });
    // A race needs two players who voted for it. Below that, the call clears wantsToRestart_, so
    // the next check takes the leaving branch and no restart follows.
    if (voted < 2) HandleNotEnoughPlayersWarning();
    if (!wantsToRestart_) {
        VOQDebug::Log("Does not want to restart so exiting race");
        if (EndOfGameUI* results = Results()) results->SetRestartButtonState(false, "TIMED OUT");
        LeaveRoom();
        return;
    }
    VOQDebug::Log("_wantsToRestart true - restarting game here...");
    // The old car is removed through RoomObjects before the restart loads, since SpawnMyCar makes
    // a new one for the next race.
    if (PlayerAPI* car = PlayerAPI::Instance()) objects_->Destroy(car->Owner());
    if (EndOfGameUI* results = Results()) results->ClearDidNotFinishResults();
    // The next race's spawn call is a new one.
    spawnHandled_ = false;
    spawnCallHeld_ = startCallHeld_ = false;
    if (ApplicationManager* application = ApplicationManager::Instance()) application->RestartGame();
    // The vote is spent, both in the local flag and in the room property, so that it does not
    // count for the race after this one.
    wantsToRestart_ = false;
    SetLocalPlayerProperties({{std::string(WANTS_TO_RESTART_KEY), false}});
}

void PhotonManager::HandleNotEnoughPlayersWarning() {
    // Leaves the room before the results screen is changed, and clears the vote so that
    // HandleRestartState does not carry on with a restart.
    LeaveRoom();
    wantsToRestart_ = false;
    if (EndOfGameUI* results = Results()) {
        results->ShowNotEnoughPlayers(true);
        results->SetRestartButtonState(false, "");
        results->RefreshPlayersNewRank();
    }
    VOQDebug::Log("Not Enough Players To Restart.");
}

// ---- objects ----

void PhotonManager::OnObjectCreated(const protocol::NetObjectInfo& object) {
    objects_->OnObjectCreated(object);
}

void PhotonManager::OnObjectDestroyed(std::int32_t owner, std::uint32_t id) {
    objects_->OnObjectDestroyed(owner, id);
}

void PhotonManager::OnCarState(std::int32_t owner, std::uint32_t id, std::span<const std::uint8_t> state) {
    objects_->OnCarState(owner, id, state);
}

// ---- rank penalty ----

void PhotonManager::OnApplicationPause(bool paused) {
    platform::KeyValueStore* saved = SavedValues();
    const bool flagged = saved && saved->HasKey(REMOVE_RANK_POINTS_FLAG);
    VOQDebug::LogFormat("Paused {0} - {1}", paused, flagged ? "HasKey" : "DoesNotHaveKey");
    const PlayerAPI* car = PlayerAPI::Instance();
    UIManager* ui = Ui();
    if (paused) {
        // A point is put at stake only in a ranked online race that has not reached the results
        // screen. The flag goes into saved storage, so it is still there if the paused app is
        // ended and not resumed.
        if (car && car->IsCurrentRaceMpRanked() && (!ui || ui->CurrentUIScreen() != UIManager::UIScreen::EndOfGame) && InOnlineRace() &&
            saved) {
            saved->SetInt(REMOVE_RANK_POINTS_FLAG, 1);
            VOQDebug::LogWarning("Left a ranked online race: a rank point is pending.");
        }
        return;
    }
    // Still connected and in the room means the pause was short enough. With a car the pending
    // point is dropped, and without one there is no race to go back to.
    if (client_->IsConnected() && client_->InRoom()) {
        if (!car) {
            VOQDebug::LogWarning("Disconnected from the race; it cannot be resumed.");
            LeaveRoom();
            if (ApplicationManager* application = ApplicationManager::Instance()) application->ExitRace(false, false, true, false, false);
        } else {
            if (saved) saved->DeleteKey(REMOVE_RANK_POINTS_FLAG);
            VOQDebug::LogWarning("Back in the ranked race in time: no rank point is lost.");
        }
        return;
    }
    // From here the room is gone, so a point flagged at the pause is taken now.
    RemoveRankPointsCheck();
    ApplicationManager* application = ApplicationManager::Instance();
    const platform::Scene* scene = GetWorld().ActiveScene();
    const std::string sceneName = scene ? scene->Name() : std::string();
    // These scene names stand for the menus, where there is no race to pause. Any other name is
    // treated as a track.
    if (sceneName.find("Empty") != std::string::npos || sceneName.find("Bootstrap") != std::string::npos) {
        VOQDebug::LogWarningFormat("Back in the menus ({0}) without a room.", sceneName);
        const auto& load = application ? application->SceneLoadingRoutine() : nullptr;
        // Progress of 0.9 or more is taken as a scene that is loaded and waits to be activated. A
        // non-null load also proves that application is set, so the call below needs no check of
        // its own.
        if (load && load->Progress() >= 0.9f) {
            VOQDebug::Log("ActivateScene because it was loaded already");
            application->ActivateSceneNow();
        } else {
            if (application) application->LoadEmptyScene();
            ShowUI(UIManager::UIScreen::HomeScreen);
        }
        return;
    }
    const UIManager::UIScreen screen = ui ? ui->CurrentUIScreen() : UIManager::UIScreen::None;
    // The options screen already pauses and the results screen has nothing left to pause. On any
    // other screen the player lands on the options screen with the race paused.
    if (screen != UIManager::UIScreen::RaceOptionsScreen && screen != UIManager::UIScreen::EndOfGame) {
        VOQDebug::LogWarningFormat("Back on the track {0} from screen {1}: pausing.", sceneName, EnumHelpers::Name(screen));
        if (application) application->SetIsPaused(true);
        ShowUI(UIManager::UIScreen::RaceOptionsScreen);
    } else {
        VOQDebug::LogWarningFormat("Back on the track {0}; nothing to change.", sceneName);
    }
}

void PhotonManager::RemoveRankPointsCheck() {
    platform::KeyValueStore* saved = SavedValues();
    if (!saved || !saved->HasKey(REMOVE_RANK_POINTS_FLAG)) return;
    // The flag is deleted before the point is taken, so one flag costs one point however often
    // this check runs.
    saved->DeleteKey(REMOVE_RANK_POINTS_FLAG);
    if (LeaderboardManager* boards = LeaderboardManager::Instance()) boards->AddLeaderboardRankXP(-1);
    VOQDebug::LogWarning("A ranked online race was left: one rank point taken.");
}

void PhotonManager::OnApplicationQuit() {
    const PlayerAPI* car = PlayerAPI::Instance();
    // Leaving the app costs nothing outside a ranked online race, or when there is no car.
    if (!car || !InOnlineRace() || !car->IsCurrentRaceMpRanked()) return;
    // The quit takes the point itself; a flag left by going to the background first
    // must not take it a second time at the next login.
    if (platform::KeyValueStore* saved = SavedValues()) saved->DeleteKey(REMOVE_RANK_POINTS_FLAG);
    if (LeaderboardManager* boards = LeaderboardManager::Instance()) boards->AddLeaderboardRankXP(-1);
    VOQDebug::LogWarning("Quit during a ranked online race: one rank point taken.");
}

platform::Routine PhotonManager::WaitThan(std::int64_t utcSeconds, std::function<void()> callback) {
    // Compares whole seconds of the system clock, so the wait follows changes to the device's
    // time. A moment already past satisfies the condition at the first check. The time is captured
    // by value, which keeps the test valid while the routine is suspended.
    co_await platform::Until([utcSeconds] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() >= utcSeconds;
    });
    if (callback) callback();
}

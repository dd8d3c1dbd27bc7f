#pragma once

#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/World.h"
#include "platform/services/RoomClient.h"
#include "ui/UIScreen.h"

namespace platform {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace platform

class WaitingRoomElementHandler;
struct VOQRaceRoom;

/// The waiting room between creating or joining a room and the race start.
///
/// Each showing starts on the please-wait panel, with Home and Back locked, until the room
/// manager reports the room joined; from then on the room's set-up, one row per player
/// (the local player's first) and the start button refresh once a second. Only the host
/// can start, and only with a second player in the room; the others see the start button,
/// disabled and waiting for the host, once they have pressed ready. Home or Back leaves
/// the room. The room shown is the room manager's current one, renamed in place when its
/// race name or host changes. Race names and nick names are drawn literally.
///
/// The room events are heard while the component is enabled, whether or not it shows.
/// Main thread only.
class MultiPlayerWaitingRoomUI : public UIScreen {
public:
    static constexpr float TIME_TO_WAIT_BETWEEN_WAITING_ROOM_REFRESH = 1.f;  ///< s
    static constexpr float NOTCH_SCALE = 0.8f;
    static constexpr const char* START_TEXT = "START RACE";
    static constexpr const char* WAITING_FOR_HOST_TEXT = "Waiting for race host...";
    static constexpr const char* RACE_FULL_TEXT = "RACE FULL";
    static constexpr const char* HIGHLIGHT = "#A6F007FF";
    /// Rooms with more players than this count for rank points.
    static constexpr int RANKED_ABOVE_PLAYERS = 3;

    // ---- wiring, set by the layout ----
    platform::Handle<platform::SceneObject> WaitingRoomGo;
    platform::Handle<platform::SceneObject> PleaseWaitGo;
    platform::Handle<platform::Image> CarImage;
    platform::Handle<platform::Image> TimeOfDayImage1;
    platform::Handle<platform::Image> TimeOfDayImage2;  ///< the glow behind it
    platform::Handle<platform::Image> TrackImage;
    platform::Handle<platform::Text> LapsText;
    platform::Handle<platform::Image> RankedRaceImage;
    platform::Handle<platform::Image> PadlockImage;
    platform::Color IconEnabledColour{1.f, 1.f, 1.f, 1.f};
    platform::Color IconDisabledColour{1.f, 1.f, 1.f, 0.25f};
    platform::Handle<platform::Text> ServerNameText;
    platform::Handle<platform::Text> NumberOfPlayersText;
    platform::Handle<platform::Text> StartRaceButtonText;
    platform::Handle<platform::Button> StartRaceButton;
    /// The rows' parent, a vertical layout.
    platform::Handle<platform::SceneObject> ScrollViewContentParent;
    /// One row; its root carries a `WaitingRoomElementHandler`.
    platform::Template RowTemplate;
    /// The row pool; it only grows.
    std::vector<platform::Handle<WaitingRoomElementHandler>> WaitingRoomElements;

    void Show(bool state);
    /// The race name, or "RACE <number>" when it has none.
    void RefreshRaceName();
    void RefreshWaitingRoomUI();
    /// The please-wait panel while waiting, the room once joined.
    void ShowWaitingRoomStatus(bool isWaiting);
    /// Whether the room has been joined and is shown.
    bool HasJoinedRaceRoom() const { return hasJoinedRaceRoom_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void OnPlayerJoinedRoom(const VOQRaceRoom& room);
    void OnOtherPlayerJoinedRoom(const platform::RoomPlayer& player);
    void OnOtherPlayerLeftRoom(const platform::RoomPlayer& player);
    void OnStartRaceButtonClicked();
    void LeaveRoom();
    /// The room manager's current room, once joined; else null.
    const VOQRaceRoom* JoinedRaceRoom() const;
    WaitingRoomElementHandler& Row(std::size_t index);

    bool hasJoinedRaceRoom_ = false;
    float _elapsedTimeSinceLastRefresh = 0.f;
};

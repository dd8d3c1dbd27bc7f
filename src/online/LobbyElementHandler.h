#pragma once

#include <optional>
#include <string>

#include "online/VOQRaceRoom.h"
#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

/// One race of the lobby: its name and number, a padlock for a private race, the car
/// class, track and time of day, laps, players, and a join button that is usable while the
/// race waits for players and has room. A private race asks for its password first.
///
/// A race name comes from another player, so a named race's line is drawn literally; only
/// the unnamed line, which the game writes itself, carries colour markup.
class LobbyElementHandler : public platform::Component {
public:
    platform::Handle<platform::Text> ServerNameText;
    platform::Handle<platform::Image> PadlockImage;
    platform::Handle<platform::Image> CarImage;
    platform::Handle<platform::Image> TrackImage;
    platform::Handle<platform::Image> TimeImage1;  ///< the time of day
    platform::Handle<platform::Image> TimeImage2;  ///< its glow
    platform::Handle<platform::Text> NumberOfPlayersText;
    platform::Handle<platform::Text> LapCounterText;
    platform::Handle<platform::Button> JoinRoomButton;
    /// The race shown; kept while the row hides.
    std::optional<VOQRaceRoom> RaceRoom;

    void Setup(const VOQRaceRoom& room);

    /// The row's name line for `room`: the number alone in colour while it has no name, else
    /// the number and the name, to be drawn literally.
    static std::string ServerNameLine(const VOQRaceRoom& room);

    void OnJoinRoomButtonClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

#pragma once

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/services/RoomClient.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

/// One player's row in the waiting room: name, rank points, host mark and the ready check.
/// On the local player's own row the ready button sets its "RC"; every other row only
/// shows the player's state. The nick name is drawn literally. Creation checks the
/// references; the button is listened to while the row is enabled.
class WaitingRoomElementHandler : public platform::Component {
public:
    static constexpr const char* PRESS_WHEN_READY_TEXT = "Press when ready";
    static constexpr const char* WAITING_READY_TEXT = "Waiting for player";

    platform::Handle<platform::Text> NameText;
    platform::Handle<platform::Text> PlayerRankText;
    platform::Handle<platform::Text> HostText;
    platform::Handle<platform::Text> ReadyCheckText;
    platform::Handle<platform::Image> ReadyCheckButtonImage;
    platform::Handle<platform::Button> ReadyCheckButton;
    platform::Handle<platform::Image> ReadyStateCheckMarkImage;
    platform::Color PlayerColor{1.f, 1.f, 1.f, 1.f};   ///< the local player's name
    platform::Color DefaultColor{1.f, 1.f, 1.f, 1.f};  ///< everyone else's
    bool ReadyCheckState = false;

    /// Rewrites the row for `player`. A player without "RC" (not set up by this game) keeps
    /// its ready state and colour as they were.
    void Show(const platform::RoomPlayer& player);
    void SetReadyCheckText();
    /// The local player is ready: its "RC" becomes true and the button locks.
    void OnReadyCheckButtonClicked();
    bool IsPlayer() const { return _isPlayer; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isPlayer = false;
};

#pragma once

#include <string>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Sprite.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

/// One row of the in-race standings: a place number and a driver's name on a plate.
/// The player's row (the name equals the player's saved name, exactly) wears its own
/// plate and name colour and has no outline on the name. Online, a name that no player
/// of the room holds any more reads with " - DC". Names are drawn literally, never as
/// markup, since other players choose them. Creation takes the row's own background
/// image and checks the references; a missing one throws.
class InGamePositionElement : public platform::Component {
public:
    static constexpr const char* DISCONNECTED_SUFFIX = " - DC";
    static constexpr const char* EMPTY_DRIVER_NAME = "-";

    platform::Color AINameTextColor{1.f, 1.f, 1.f, 1.f};
    platform::Color PlayerNameTextColor{0.f, 0.f, 0.f, 1.f};
    platform::Handle<platform::Text> DriverNameText;
    platform::Handle<platform::Text> FinishPositionText;
    platform::Sprite PlayerPositionElementSprite;
    platform::Sprite SecondPositionElementSprite;

    /// Fills and shows the row.
    void SetValues(int numberValue, const std::string& driverName);

protected:
    void OnCreate() override;

private:
    platform::Handle<platform::Image> bgImage_;
};

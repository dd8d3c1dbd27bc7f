#pragma once

#include <string>

#include "online/PhotonManager.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Sprite.h"
#include "ui/shell/LoadingScreenUI.h"

namespace platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform

/// One player's row on the race loading screen: the name and three lamps for the
/// player's loading stage. `Refresh` reads the player's "LR" property from the room; a
/// player no longer in the room reads `Disconnected` and changes nothing else, so the row
/// keeps its last lamps. A loading lamp blinks: black on every eighth refresh.
/// Creation checks the references and makes the row transparent until `Setup`.
class LoadingScreenElementHandler : public platform::Component {
public:
    using LoadingState = LoadingScreenUI::MultiplayerLoadingState;
    static constexpr int BLINK_PERIOD = 8;  ///< refreshes per black beat of a blinking lamp

    // ---- wiring, set by the row template ----
    platform::Handle<platform::Text> NameText;  ///< drawn literally: names come from other players
    platform::Handle<platform::Image> StatusImage1;
    platform::Handle<platform::Image> StatusImage2;
    platform::Handle<platform::Image> StatusImage3;
    platform::Handle<platform::Image> PlayerBgImage;
    platform::Color PlayerNameTextColor{1.f, 1.f, 1.f, 1.f};
    platform::Handle<platform::CanvasGroup> GroupInstance;
    platform::Sprite LoadingSpriteRed, LoadingSpriteBlack, LoadingSpriteGreen, LoadingSpriteOrange;
    platform::Sprite OwnPlayerNameBgSprite, DefaultPlayerNameBgSprite;

    /// The last state read; `Connecting` until the first refresh finds one.
    LoadingState State = LoadingState::Connecting;

    void Setup(const PhotonManager::Player& player);
    void Refresh();
    int RefreshCount() const { return refreshCount_; }
    int ActorNumber() const { return actorNumber_; }

protected:
    void OnCreate() override;

private:
    void SetLamps(const platform::Sprite* first, const platform::Sprite* second, const platform::Sprite* third);

    int refreshCount_ = 0;
    int actorNumber_ = 0;
};

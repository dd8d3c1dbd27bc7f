/*
 * Turns a place number and a name into a finished standings row. Whether the name is the player's
 * own and whether it is still in the online room are worked out afresh on each call, so a row can
 * be reused for another driver without a reset.
 */
#include "ui/race/InGamePositionElement.h"

#include <algorithm>

#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/util/ComponentHelpers.h"
#include "online/PhotonManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

using VOQ::Util::Helpers::ComponentHelpers;

void InGamePositionElement::OnCreate() {
    ComponentHelpers::CheckComponentExists(this, bgImage_);
    ComponentHelpers::CheckReferenceSet(this, DriverNameText);
    ComponentHelpers::CheckReferenceSet(this, FinishPositionText);
    if (!PlayerPositionElementSprite.texture || !SecondPositionElementSprite.texture)
        throw std::runtime_error("Reference of type 'Sprite' is missing");
    DriverNameText->SetLiteral(true);
}

void InGamePositionElement::SetValues(int numberValue, const std::string& driverName) {
    const ApplicationManager* application = ApplicationManager::Instance();
    const bool online = application && application->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer;
    bool disconnected = false;
    // The placeholder name is left out, since it would match nobody in the room and be marked as
    // disconnected.
    if (online && driverName != EMPTY_DRIVER_NAME) {
        const PhotonManager* rooms = PhotonManager::Instance();
        // With no room manager the list is empty, and none_of is true for an empty list, so the
        // name gets the suffix.
        const std::vector<PhotonManager::Player> players = rooms ? rooms->PlayerList() : std::vector<PhotonManager::Player>{};
        disconnected = std::ranges::none_of(players, [&](const auto& player) { return player.nickName == driverName; });
    }
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    // The comparison uses the bare name, before any suffix is added for display.
    const bool own = preferences && driverName == preferences->Prefs.Settings.PlayerName;
    bgImage_->SetSprite(own ? PlayerPositionElementSprite : SecondPositionElementSprite);
    DriverNameText->SetText(disconnected ? driverName + DISCONNECTED_SUFFIX : driverName);
    DriverNameText->SetColor(own ? PlayerNameTextColor : AINameTextColor);
    // The outline is fetched, changed in one field and set back, which keeps its other settings.
    platform::TextOutline outline = DriverNameText->Outline();
    outline.enabled = !own;
    DriverNameText->SetOutline(outline);
    FinishPositionText->SetText(std::to_string(numberValue));
    Owner().SetActive(true);
}

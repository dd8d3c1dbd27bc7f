/*
 * Fills one row of the online results table from a player's end-of-race status and keeps the name
 * and status icon in step with the room. SetValues stores the driver name and writes the texts,
 * then hands over to RefreshStateIcon, which can also be called alone later to update just the
 * name and icon. That later call works from the stored name, so SetValues has to run first. The
 * icon comes from matching that name against the nick names in PhotonManager's player list.
 */
#include "online/MultiPlayerResultElement.h"

#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/util/ComponentHelpers.h"
#include "online/MPEndOfRacePlayerStatus.h"
#include "online/PhotonManager.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/RaceHelpers.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/shell/UIManager.h"

using VOQ::Util::Helpers::ComponentHelpers;
using Status = MultiPlayerResultElement::CurrentPlayerStatus;

namespace {

std::string TimeOrNone(float seconds) {
    // Zero and negative times both count as no time, so 0 shows "-" while 83.5 goes through
    // FormatTime.
    return seconds > 0.f ? RaceHelpers::FormatTime(seconds) : std::string(MultiPlayerResultElement::NO_TIME);
}

}  // namespace

void MultiPlayerResultElement::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, BgImage);
    ComponentHelpers::CheckReferenceSet(this, StatusIcon);
    ComponentHelpers::CheckReferenceSet(this, DriverNameText);
    ComponentHelpers::CheckReferenceSet(this, TotalRaceTimeText);
    ComponentHelpers::CheckReferenceSet(this, BestLapTimeText);
    ComponentHelpers::CheckReferenceSet(this, FinishPositionText);
    ComponentHelpers::CheckReferenceSet(this, GroupInstance);
    // Nick names are typed by players.
    DriverNameText->SetLiteral(true);
}

void MultiPlayerResultElement::SetValues(int currentPosition, const std::string& playerName, const std::string& playerRank,
                                         const MPEndOfRacePlayerStatus& currentPlayerStatus, bool hasFinishedOrDidNotFinishRace) {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    const UIManager* ui = UIManager::Instance();
    // Without a results screen the plate keeps the sprite it already has. The remaining fields are
    // still filled.
    if (const EndOfGameUI* results = ui ? ui->EndOfGameUIInstance.Get() : nullptr) {
        const bool own = preferences && playerName == preferences->Prefs.Settings.PlayerName;
        BgImage->SetSprite(own ? results->MPPlayerRaceResultBg : results->MPDefaultRaceResultBg);
    }
    // Stored before RefreshStateIcon runs below, which reads it for the label and for the room
    // lookup.
    driverName_ = playerName;
    TotalRaceTimeText->SetText(TimeOrNone(currentPlayerStatus.TotalRaceTime));
    BestLapTimeText->SetText(TimeOrNone(currentPlayerStatus.FastestLapTime));
    GroupInstance->SetAlpha(currentPlayerStatus.CurrentPlayerStatus == Status::InRace ? IN_RACE_ALPHA : 1.f);
    // The position passed in is dropped for a player who did not finish: position 4 shows "DNF",
    // not "4".
    FinishPositionText->SetText(currentPlayerStatus.CurrentPlayerStatus == Status::DidNotFinish ? std::string(DID_NOT_FINISH)
                                                                                                : std::to_string(currentPosition));
    if (platform::Text* rank = RankText.Get(); rank && !hasFinishedOrDidNotFinishRace) rank->SetText(playerRank);
    RefreshStateIcon(currentPlayerStatus.CurrentPlayerStatus);
    Owner().SetActive(true);
}

void MultiPlayerResultElement::RefreshStateIcon(CurrentPlayerStatus status) {
    if (status == Status::InRace) {
        const ApplicationManager* application = ApplicationManager::Instance();
        DriverNameText->SetText(platform::Format(IN_RACE_FORMAT, driverName_, application ? application->GetEllipse() : std::string()));
        StatusIcon->Owner().SetActive(false);
        return;
    }
    DriverNameText->SetText(driverName_);
    const PhotonManager* rooms = PhotonManager::Instance();
    // Disconnected is the starting assumption, and a room player with this nick name replaces it.
    // A player who has left the room, or a missing PhotonManager, therefore ends with this icon.
    const platform::Sprite* icon = &DisconnectedIcon;
    if (rooms)
        for (const PhotonManager::Player& player : rooms->PlayerList())
            if (player.nickName == driverName_) {
                // An absent or mistyped vote reads as false and gives the idle icon.
                const bool restarting = PhotonManager::BoolProperty(player.properties, PhotonManager::WANTS_TO_RESTART_KEY).value_or(false);
                icon = restarting ? &RestartingIcon : &IdleIcon;
                break;
            }
    StatusIcon->SetSprite(*icon);
    // Switched on again here because an earlier call for a player still racing may have hidden it.
    StatusIcon->Owner().SetActive(true);
}

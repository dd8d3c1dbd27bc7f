// The results screen's online panel: the finish table, the rank points and the restart vote.

#include <algorithm>
#include <string>

#include "ai/KALDCarControllerAI.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/log/VOQDebug.h"
#include "online/AIAPI.h"
#include "online/LeaderboardManager.h"
#include "online/MultiPlayerResultElement.h"
#include "online/PhotonManager.h"
#include "online/PlayerAPI.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "race/KALDManagerVOQAssistant.h"
#include "race/KALDPlaceCars.h"
#include "race/KALDStatistics.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/TrackerManager.h"
#include "ui/shell/UIManager.h"
#include "vehicle/KALDCarCamera.h"

using Status = MultiPlayerResultElement::CurrentPlayerStatus;
using VOQ::Log::VOQDebug;

namespace {

// The result is compared as an exact string with the nick names in the finish table, so the room's
// own name for the local player comes first and the saved preference is only the fallback.
std::string LocalNickName() {
    if (const PhotonManager* rooms = PhotonManager::Instance())
        if (const std::optional<PhotonManager::Player> local = rooms->LocalPlayer()) return local->nickName;
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Settings.PlayerName : std::string();
}

int CarsInStandings(KALDStatistics& standings) {
    int cars = 0;
    // The comparison adds 1 for a live car and 0 for an empty handle, so cars already removed do
    // not enlarge the field.
    for (const auto& car : standings.GetAllDriversList()) cars += car.Get() != nullptr;
    return cars;
}

}  // namespace

void EndOfGameUI::ShowMultiplayerResults() {
    SetActive(BestLapTimeEverGo, true);
    SetActive(HotLapsEndOfRaceBgGo, false);
    SetActive(MultiPlayerEndOfRaceBgGo, true);
    SetActive(SinglePlayerEndOfRaceBgGo, false);
    SetActive(NotEnoughPlayersGo, false);
    // An offline sequence stopped half-way may have left these hidden.
    if (platform::Button* restart = RestartGameButton.Get()) restart->Owner().SetActive(true);
    if (platform::Text* best = BestLapTimeEverText.Get()) best->Owner().SetActive(true);
    // The vote stays closed at first; StartRestartTimerAndAllowVoteIfAllPlayersFinishedRace
    // enables the button when nobody in the room is still racing.
    SetRestartButtonState(false, VOTE_RESTART_TEXT);
    // The first refresh comes one full interval after showing. That is 1 s against the 3 s before
    // the root appears, so the rows are filled before they can be seen.
    _elapsedTimeSinceLastMPRefresh = 0.f;
    if (PhotonManager* rooms = PhotonManager::Instance()) rooms->SendEndOfGameMessageRPC();
}

void EndOfGameUI::HideMultiplayerResults() {
    // Leaving the results before everyone has finished: the place shown now is the one the
    // player takes away.
    GrantRankPointsAndStats();
    // Cleared whatever the race type now reads: a race exit may already have changed it,
    // and a table left over would open the next online race's results with this one's.
    _hasGrantedRankPointsAndStats = false;
    // Must come after the grant, which looks up the local player and his place in this list.
    _mpFinishedPlayers.clear();
    _isRestartTimerRunning = false;
    // A refresh fills rows but does not hide the ones past its last entry, so without this a
    // shorter table next time would keep names from the present one.
    for (const auto& row : MultiPlayerResultElements)
        if (row) row->Owner().SetActive(false);
    _isAnimatingPlayersNewRank = false;
    StopRoutine(rankAnimationRoutine_);
    // Also after the grant: on leaving late, the points for the place may still be reckoned from
    // this saved size.
    fieldSizeBeforeVote_.reset();
    SetActive(NotEnoughPlayersGo, false);
}

// Hiding the screen leaves the list of early leavers as it is, so it needs this separate call, or
// a newly joined room, to become empty.
void EndOfGameUI::ClearDidNotFinishResults() {
    _mpDidNotFinishPlayerNamesAndRank.clear();
}

void EndOfGameUI::OnJoinedRoom(const VOQRaceRoom&) {
    _mpFinishedPlayers.clear();
    _mpDidNotFinishPlayerNamesAndRank.clear();
}

// The pointer leads into the vector's storage, so it holds only until the next player is added or
// the list is cleared. Use it at once and do not keep it across a wait.
MPEndOfRacePlayerStatus* EndOfGameUI::FindFinished(const std::string& nickName) {
    const auto found = std::ranges::find(_mpFinishedPlayers, nickName, &std::pair<std::string, MPEndOfRacePlayerStatus>::first);
    return found == _mpFinishedPlayers.end() ? nullptr : &found->second;
}

void EndOfGameUI::AddMultiplayerRaceResult(const platform::RoomPlayer& player) {
    // The first registration stands. A repeat would otherwise add a second row, or turn a player
    // marked FinishedButLeft back into one the vote waits for.
    if (FindFinished(player.nickName)) return;
    MPEndOfRacePlayerStatus record;
    record.CurrentPlayerStatus = Status::Finished;
    // A missing time is logged and the record keeps its default value, but the player is still
    // registered; otherwise the vote would wait for someone who has already finished.
    if (const std::optional<float> total = PhotonManager::FloatProperty(player.properties, PhotonManager::TOTAL_RACE_TIME_KEY)) {
        record.TotalRaceTime = *total;
        VOQDebug::LogFormat("Registering total race time for {0}: {1}", player.nickName, *total);
    } else {
        VOQDebug::LogErrorFormat("No total race time registered for {0}", player.nickName);
    }
    if (const std::optional<float> best = PhotonManager::FloatProperty(player.properties, PhotonManager::BEST_LAP_TIME_KEY)) {
        record.FastestLapTime = *best;
        VOQDebug::LogFormat("Registering fastest lap time for {0}: {1}", player.nickName, *best);
    } else {
        VOQDebug::LogErrorFormat("No fastest lap time registered for {0}", player.nickName);
    }
    record.PlayerRankXP = PhotonManager::GetPlayerXP(player);
    _mpFinishedPlayers.emplace_back(player.nickName, record);
}

std::vector<std::pair<std::string, MPEndOfRacePlayerStatus>> EndOfGameUI::FinishedByTime() const {
    // Sorting a copy leaves the registration order intact, and callers can walk the result across
    // waits while the member list changes.
    std::vector<std::pair<std::string, MPEndOfRacePlayerStatus>> ordered = _mpFinishedPlayers;
    std::ranges::stable_sort(ordered, {}, [](const auto& entry) { return entry.second.TotalRaceTime; });
    return ordered;
}

bool EndOfGameUI::IsRankedRace() const {
    const PlayerAPI* player = PlayerAPI::Instance();
    return player && player->IsCurrentRaceMpRanked();
}

int EndOfGameUI::PointsForPosition(int position) const {
    KALDStatistics* standings = KALDStatistics::Instance();
    // With no standings there is no field size to give, so the points are asked for without one.
    // Otherwise the saved size wins over the live count: if 6 cars finished and the vote removed
    // them, the live count would be 0 while the saved 6 keeps each place worth the same.
    if (!standings) return GameConstants::GetMPRankPointsForPosition(position, std::nullopt);
    return GameConstants::GetMPRankPointsForPosition(position, fieldSizeBeforeVote_ ? *fieldSizeBeforeVote_ : CarsInStandings(*standings));
}

void EndOfGameUI::GrantRankPointsAndStats() {
    // Several paths lead here: each check that finds everyone finished, and the hiding of the
    // screen. The flag makes the later calls harmless.
    if (_hasGrantedRankPointsAndStats || !PlayerAPI::Instance()) return;
    const std::string local = LocalNickName();
    // Returning before the flag is set lets a later call still grant, once the local finish has
    // been registered.
    if (!FindFinished(local)) return;
    _hasGrantedRankPointsAndStats = true;
    int position = 0;
    for (const auto& [name, record] : FinishedByTime()) {
        ++position;
        VOQDebug::LogFormat("Adding MP Rank points and statistics. Checking player: {0}. Looking for {1}.", name, local);
        if (name != local) continue;
        // Only the rank points depend on the race being ranked; the statistics below are added for
        // unranked races too.
        if (IsRankedRace()) {
            const int points = PointsForPosition(position);
            if (LeaderboardManager* board = LeaderboardManager::Instance()) board->AddLeaderboardRankXP(points);
            VOQDebug::LogFormat("Adding MP Rank XP & Statistics. Pos: {0}. XP: {1}.", position, points);
        }
        const ApplicationManager* application = ApplicationManager::Instance();
        if (PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance())
            statistics->AddStatistics(position, application ? application->CurrentLapCount() : 0, false);
        return;
    }
}

std::string EndOfGameUI::FormatPlayerRank(int position, int playerRankXP, Status status) const {
    // The count is of registered finishers, including those who have left since, not of players in
    // the room. Only the display waits for it; the grant does not look at this limit.
    if (static_cast<int>(_mpFinishedPlayers.size()) < RANK_SHOWN_FROM_FINISHERS) return platform::Format("{0} ...", playerRankXP);
    const int forPosition = PointsForPosition(position);
    // Leaving before the finish costs one point whatever row the player is listed on.
    const int acquired = status == Status::DidNotFinish ? -1 : forPosition;
    VOQDebug::LogFormat("MP Rank Format. Position: {0}. Points: {1}. RankAcquired: {2}", position, forPosition, acquired);
    // Only a gain needs its sign added, as to_string already writes the minus: 120 points become
    // "120 +3", "120 -1" or, with no change, "120 -".
    return platform::Format("{0} {1}{2}", playerRankXP, acquired > 0 ? "+" : "",
                            acquired == 0 ? std::string("-") : std::to_string(acquired));
}

void EndOfGameUI::RefreshMultiplayerResults() {
    if (!IsShowing()) return;
    const PhotonManager* rooms = PhotonManager::Instance();
    // The cast cuts off the fraction, so 12.9 s left reads "VOTE RESTART - 12s".
    if (platform::Text* label = RestartGameButtonText.Get())
        label->SetText(_isRestartTimerRunning && rooms
                           ? platform::Format("{0} - {1}s", VOTE_RESTART_TEXT, static_cast<int>(rooms->RemainingTimeToRestart()))
                           : std::string(VOTE_RESTART_TEXT));
    const bool ranked = IsRankedRace();
    std::size_t row = 0;
    // The shared row counter runs through all three groups, so a place is always row + 1. It
    // advances even when there is no element for the row, which keeps the places right beyond the
    // last one.
    const auto fill = [&](const std::string& name, const std::string& rank, const MPEndOfRacePlayerStatus& record, bool keepRank) {
        if (row < MultiPlayerResultElements.size())
            if (MultiPlayerResultElement* element = MultiPlayerResultElements[row].Get())
                element->SetValues(static_cast<int>(row) + 1, name, rank, record, keepRank);
        ++row;
    };
    for (const auto& [name, record] : FinishedByTime()) {
        const int position = static_cast<int>(row) + 1;
        fill(name,
             ranked ? FormatPlayerRank(position, record.PlayerRankXP, record.CurrentPlayerStatus) : std::to_string(record.PlayerRankXP),
             record, _isAnimatingPlayersNewRank);
    }
    if (KALDStatistics* standings = KALDStatistics::Instance())
        for (const auto& handle : standings->GetAllDriversList()) {
            const KALDCarControllerAI* car = handle.Get();
            if (!car) continue;
            const std::string& name = car->GetDriverName();
            // A finisher's car can still be in the standings, and so can that of a player who
            // left. Both have their own group, so they are skipped here to keep each name on one
            // row.
            if (FindFinished(name) || std::ranges::find(_mpDidNotFinishPlayerNamesAndRank, name, &std::pair<std::string, int>::first) !=
                                          _mpDidNotFinishPlayerNamesAndRank.end())
                continue;
            // Someone still racing has no settled place, so he gets a dash for the rank and an
            // empty record.
            fill(name, "-", MPEndOfRacePlayerStatus{}, false);
        }
    for (const auto& [name, points] : _mpDidNotFinishPlayerNamesAndRank) {
        MPEndOfRacePlayerStatus record;
        record.CurrentPlayerStatus = Status::DidNotFinish;
        record.PlayerRankXP = points;
        const int position = static_cast<int>(row) + 1;
        fill(name, ranked ? FormatPlayerRank(position, points, Status::DidNotFinish) : std::to_string(points), record,
             _isAnimatingPlayersNewRank);
    }
    // Checked again on each refresh, because finishes registered while the screen was hidden could
    // not open the vote then.
    StartRestartTimerAndAllowVoteIfAllPlayersFinishedRace();
}

void EndOfGameUI::OnOtherPlayerLeftRoom(const platform::RoomPlayer& player) {
    if (MPEndOfRacePlayerStatus* finished = FindFinished(player.nickName)) {
        // The row and its place stay in the table; only the status changes, so that the vote no
        // longer counts him among those present.
        finished->CurrentPlayerStatus = Status::FinishedButLeft;
        VOQDebug::LogWarningFormat("Player {0} left the room AFTER finishing race so checking if we should start timer", player.nickName);
    } else if (std::ranges::find(_mpDidNotFinishPlayerNamesAndRank, player.nickName, &std::pair<std::string, int>::first) ==
               _mpDidNotFinishPlayerNamesAndRank.end()) {
        // Read from the departing player's data now and stored, since the later refreshes and the
        // rank animation work from this list.
        const int points = PhotonManager::GetPlayerXP(player);
        _mpDidNotFinishPlayerNamesAndRank.emplace_back(player.nickName, points);
        VOQDebug::LogFormat("Player {0} with Rank {1} left the room BEFORE finishing race so checking if we should start timer",
                            player.nickName, points);
    }
    // The one who left may have been the last the others were waiting for.
    StartRestartTimerAndAllowVoteIfAllPlayersFinishedRace();
}

void EndOfGameUI::StartRestartTimerAndAllowVoteIfAllPlayersFinishedRace() {
    PhotonManager* rooms = PhotonManager::Instance();
    if (!rooms || !rooms->InRoom() || !IsShowing()) return;
    const auto stillHere =
        std::ranges::count(_mpFinishedPlayers, Status::Finished, [](const auto& entry) { return entry.second.CurrentPlayerStatus; });
    // Only finishers still present are counted, against the players present. With 4 players, 3
    // finished and one of those gone, it is 2 against 3 and the vote waits; when the last racer
    // leaves too, it is 2 against 2 and the vote opens.
    if (stillHere < static_cast<std::ptrdiff_t>(rooms->PlayerList().size())) return;
    // Nobody still racing can take a place any more.
    GrantRankPointsAndStats();
    // The refresh comes by every second. Without this return it would restart the timer each time
    // and enable the button again for a player who has already voted.
    if (_isRestartTimerRunning) return;
    if (platform::Button* restart = RestartGameButton.Get()) restart->SetInteractable(true);
    _isRestartTimerRunning = true;
    // A vote takes every car out of the race, which empties the standings: the places are
    // reckoned on the field as it finished.
    if (KALDStatistics* standings = KALDStatistics::Instance()) fieldSizeBeforeVote_ = CarsInStandings(*standings);
    rooms->StartRestartTimer();
}

void EndOfGameUI::RefreshPlayersNewRank() {
    if (!PlayerAPI::Instance() || !IsRankedRace()) return;
    // Stopped first, so that two walks never write to the rank column at the same time.
    StopRoutine(rankAnimationRoutine_);
    rankAnimationRoutine_ = StartRoutine(AnimatePlayersNewRank());
}

MultiPlayerResultElement* EndOfGameUI::RowShowing(const std::string& nickName, std::size_t expected) const {
    // The expected row is tried first because it is normally right; a refresh during the
    // animation's waits may have moved the player, and then the visible rows are searched by name.
    if (expected < MultiPlayerResultElements.size())
        if (MultiPlayerResultElement* row = MultiPlayerResultElements[expected].Get(); row && row->DriverName() == nickName) return row;
    // Hidden rows can still carry a name from an earlier table, hence the ActiveSelf test.
    for (const auto& handle : MultiPlayerResultElements)
        if (MultiPlayerResultElement* row = handle.Get(); row && row->Owner().ActiveSelf() && row->DriverName() == nickName) return row;
    return nullptr;
}

platform::Routine EndOfGameUI::AnimatePlayersNewRank() {
    // Not cleared after the last row: refreshes go on passing it as keepRank until the screen is
    // hidden, as the new totals are written here and not by the refresh.
    _isAnimatingPlayersNewRank = true;
    co_await platform::Seconds(RANK_ANIMATION_DELAY);
    std::size_t row = 0;
    const auto show = [&](const std::string& name, int points) {
        // A player without a row is skipped but still counted, so the places after him stay right.
        // Totals are shown no lower than 0: a leaver with 0 points stays at 0, not -1.
        if (MultiPlayerResultElement* element = RowShowing(name, row))
            if (platform::Text* rank = element->RankText.Get()) rank->SetText(std::to_string(std::max(0, points)));
        ++row;
    };
    for (const auto& [name, record] : FinishedByTime()) {
        // The argument is worked out before show advances the counter, so the first finisher is
        // reckoned for place 1. With 120 points and 3 for the place, his row reads 123.
        show(name, record.PlayerRankXP + PointsForPosition(static_cast<int>(row) + 1));
        co_await platform::Seconds(TIME_TAKEN_TO_DISPLAY_NEXT_PLAYER_RANK);
    }
    // Copied: a departure reported meanwhile must not move the list under the walk.
    const std::vector<std::pair<std::string, int>> left = _mpDidNotFinishPlayerNamesAndRank;
    for (const auto& [name, points] : left) {
        // The same one-point loss that FormatPlayerRank announces for a player who did not finish.
        show(name, points - 1);
        co_await platform::Seconds(TIME_TAKEN_TO_DISPLAY_NEXT_PLAYER_RANK);
    }
}

void EndOfGameUI::ShowNotEnoughPlayers(bool state) {
    SetActive(NotEnoughPlayersGo, state);
}

void EndOfGameUI::HideNotEnoughPlayers() {
    ShowNotEnoughPlayers(false);
}

void EndOfGameUI::OnMultiplayerRestartButtonPressed() {
    if (platform::Button* restart = RestartGameButton.Get()) restart->SetInteractable(false);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::click);
    KALDStatistics* standings = KALDStatistics::Instance();
    // Taken before the removals below, and only if the opening of the vote has not saved a size
    // already.
    if (standings && !fieldSizeBeforeVote_) fieldSizeBeforeVote_ = CarsInStandings(*standings);
    KALDPlaceCars* spawner = KALDPlaceCars::Instance();
    if (const KALDManagerVOQAssistant* assistant = KALDManagerVOQAssistant::Instance(); assistant && spawner)
        for (const auto& rival : assistant->OtherPlayers)
            if (const AIAPI* facade = rival.Get())
                if (KALDCarControllerAI* car = facade->CarControllerAiInstance.Get()) spawner->RemoveCar(car, false);
    // The camera lets go of its target before the player's own car is removed, so it is not left
    // following a car that is gone.
    if (KALDCarCamera* camera = standings ? standings->GetCarCamera() : nullptr) camera->CameraTarget = {};
    if (const PlayerAPI* player = PlayerAPI::Instance(); player && spawner)
        if (KALDCarControllerAI* car = player->CarControllerAiInstance.Get()) spawner->RemoveCar(car, false);
    if (const UIManager* ui = UIManager::Instance())
        if (const InGameScreenUI* race = ui->InGameScreenUIInstance.Get())
            if (TrackerManager* tags = race->TrackerManagerInstance.Get()) tags->Cleanup();
    // Comes last, so the vote is registered after the cars, the camera target and the trackers
    // have been dealt with on this side.
    if (PhotonManager* rooms = PhotonManager::Instance()) rooms->RegisterMeToRestart();
}

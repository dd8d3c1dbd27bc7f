/*
 * Encodes lap times as statistic values, sends them and the rank changes to the backend, and turns
 * board entries back into rows. Every request first passes `LoggedInBackend`. A lap push that
 * succeeds schedules `ReadBack`, which asks `GetLeaderboardsData` for the player's own row and
 * hands the best time to the local statistics and the results screen. The track and car class are
 * read from `ApplicationManager` again at that point, not carried over from the push.
 */
#include "online/LeaderboardManager.h"

#include <cmath>
#include <limits>

#include "core/ApplicationManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "online/PlayFabManager.h"
#include "platform/base/Format.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/shell/UIManager.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

// The value of a lap of 0 s; held in 64 bits so that subtracting from it cannot overflow.
constexpr std::int64_t ENCODING_TOP = std::numeric_limits<std::int32_t>::max();

// Null both when there is no backend front and when nobody is logged in, so callers need a single
// test.
PlayFabManager* LoggedInBackend() {
    PlayFabManager* backend = PlayFabManager::Instance();
    return backend && backend->IsClientLoggedIn() ? backend : nullptr;
}

}  // namespace

std::string LeaderboardBestLapTimeData::ToString() const {
    return platform::Format("Display Name : {0}, Position : {1}, BestLapTime : {2}", PlayerName, Position, BestLapTime);
}

std::string LeaderboardPlayerRankData::ToString() const {
    return platform::Format("Display Name : {0}, Position : {1}, Player Rank : {2}", PlayerName, Position, PlayerRank);
}

// A lap of 60 s is 60000000 units and gives 2147483647 - 60000000 = 2087483647; a slower one of 61
// s gives the smaller 2086483647. Negative times give 0, like those that cannot be encoded.
std::int32_t LeaderboardManager::ConvertTimeToInt(float time) {
    const float product = time * static_cast<float>(CONVERTION_VALUE);
    // Beyond the top the subtraction would wrap round into a fast lap.
    if (!std::isfinite(product) || product < 0.f || static_cast<double>(product) >= static_cast<double>(ENCODING_TOP)) return 0;
    // Rounding the units up never favours the lap. The product is below the top here, so the
    // result stays above 0 and cannot be mistaken for an empty row.
    return static_cast<std::int32_t>(ENCODING_TOP - static_cast<std::int64_t>(std::ceil(product)));
}

// 2087483647 leaves 60000000 units, which is 60 s. A value of 0 would decode to about 2147 s,
// which is why the board reads drop such entries before decoding.
float LeaderboardManager::ConvertTimeToFloat(std::int32_t value) {
    const std::int64_t units = ENCODING_TOP - value;
    return static_cast<float>(units) / static_cast<float>(CONVERTION_VALUE);
}

std::string LeaderboardManager::GetLeaderboardName(GameConstants::CarTypes carType, GameConstants::Tracks track) {
    return platform::Format(LEADERBOARD_STATISTIC_NAME_FORMAT, EnumHelpers::Name(track), EnumHelpers::Name(carType));
}

void LeaderboardManager::OnDestroy() {
    // Cancels a read-back that is still waiting before the base class tears the singleton down.
    GetWorld().GetScheduler().Kill(pendingReadBack_);
    VOQSingleton<LeaderboardManager>::OnDestroy();
}

void LeaderboardManager::PushLeaderboardTime(float time) {
    PlayFabManager* backend = LoggedInBackend();
    if (!backend) {
        VOQDebug::LogWarning("Playfab not logged in");
        return;
    }
    const ApplicationManager* application = ApplicationManager::Instance();
    if (!application) return;
    const std::int32_t value = ConvertTimeToInt(time);
    std::string name;
    // Reading the selection can throw when the race has none; the push then ends before any
    // request is made.
    try {
        name = GetLeaderboardName(application->CurrentSelectedCar(), application->CurrentSelectedTrack());
    } catch (const std::exception& e) {
        VOQDebug::LogErrorFormat("No best lap is pushed: the race has no track and car class ({0}).", e.what());
        return;
    }
    VOQDebug::LogFormat("{0} Source Time {1}. int Time {2}", name, time, value);
    // 0 is the encoder's answer for a time it cannot hold. Sent as a statistic it would only make
    // a row that the board reads skip.
    if (value <= 0) {
        VOQDebug::LogWarningFormat("No best lap is pushed: {0} s is not a lap time the boards can hold.", time);
        return;
    }
    // The backend answers later, when this manager may be gone, so the callbacks hold a handle and
    // test it before use.
    platform::Handle<LeaderboardManager> self(this);
    backend->UpdatePlayerStatistics(
        {{name, value}},
        [self, name, value] {
            if (!self) return;
            platform::Scheduler& scheduler = self->GetWorld().GetScheduler();
            // A newer push replaces the waiting read-back and starts the delay again: successes at
            // 0 s and 0.3 s lead to one read at 0.8 s.
            scheduler.Kill(self->pendingReadBack_);
            self->pendingReadBack_ = scheduler.CallDelayed(*self, TIME_TAKEN_TO_UPDATE_LOCAL_BEST_TIMES, [self] {
                if (self) self->ReadBack();
            });
            VOQDebug::LogFormat("Success push leaderboard time of {1} at {0}.", name, value);
        },
        [](const PlayFabManager::PlayFabError& error) { VOQDebug::LogError(error.GenerateErrorReport()); });
}

void LeaderboardManager::ReadBack() {
    // The timer has fired, so its handle is dropped before any of the early returns below.
    pendingReadBack_.Reset();
    const ApplicationManager* application = ApplicationManager::Instance();
    if (!application) return;
    GameConstants::CarTypes carType{};
    GameConstants::Tracks track{};
    try {
        carType = application->CurrentSelectedCar();
        track = application->CurrentSelectedTrack();
    } catch (const std::exception&) {
        return;
    }
    // One row around the player is the player's own. The callback captures only values and looks
    // the singletons up when the answer comes, so it does not need this object to be alive.
    GetLeaderboardsData(
        carType, track,
        [carType, track](const std::vector<LeaderboardBestLapTimeData>& rows) {
            // An empty list can mean a failed read, so the local best time is left alone.
            if (rows.empty()) return;
            const float best = rows.front().BestLapTime;
            // The statistics take the encoded value, while the results screen takes seconds.
            if (PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance())
                statistics->UpdateLocalBestTime(track, carType, ConvertTimeToInt(best));
            if (UIManager* shell = UIManager::Instance())
                if (EndOfGameUI* results = shell->EndOfGameUIInstance.Get()) results->RefreshPersonalBestTime(best);
        },
        true, 1);
}

void LeaderboardManager::GetLeaderboardsData(GameConstants::CarTypes carType, GameConstants::Tracks track, BestLapCallback callback,
                                             bool targetAtPlayer, int resultsToReturn) {
    PlayFabManager* backend = LoggedInBackend();
    if (!backend) {
        VOQDebug::LogWarning("Playfab not logged in");
        // Logged out, the callback runs before this method returns; otherwise the backend's answer
        // triggers it. Callers must cope with both orders.
        if (callback) callback({});
        return;
    }
    const auto onRows = [callback, targetAtPlayer](const PlayFabManager::Leaderboard& entries) {
        std::vector<LeaderboardBestLapTimeData> rows;
        // Entries of 0 hold no lap time and are left out, so the list can be shorter than the
        // backend's answer and the positions can have gaps.
        for (const PlayFabManager::PlayerLeaderboardEntry& entry : entries)
            if (entry.StatValue != 0) rows.push_back({entry.DisplayName, entry.Position, ConvertTimeToFloat(entry.StatValue)});
        VOQDebug::Log(targetAtPlayer ? "Leaderboard data received" : "Leaderboard recieved complete");
        if (callback) callback(rows);
    };
    // A failure looks the same to the caller as a board without rows.
    const auto onFailure = [callback](const PlayFabManager::PlayFabError&) {
        if (callback) callback({});
    };
    const std::string name = GetLeaderboardName(carType, track);
    // The read around the player needs no start position; the other one starts at position 0, the
    // top.
    if (targetAtPlayer)
        backend->GetLeaderboardAroundPlayer(name, resultsToReturn, onRows, onFailure);
    else
        backend->GetLeaderboard(name, 0, resultsToReturn, onRows, onFailure);
}

void LeaderboardManager::GetRankLeaderboardData(RankCallback callback, bool targetAtPlayer, int resultsToReturn) {
    PlayFabManager* backend = LoggedInBackend();
    if (!backend) {
        VOQDebug::Log("Playfab not logged in.");
        if (callback) callback({});
        return;
    }
    const auto onRows = [callback, targetAtPlayer](const PlayFabManager::Leaderboard& entries) {
        std::vector<LeaderboardPlayerRankData> rows;
        // Rank points are passed on as they are, without the lap-time decoding. A player with 0
        // points gets no row.
        for (const PlayFabManager::PlayerLeaderboardEntry& entry : entries)
            if (entry.StatValue != 0) rows.push_back({entry.DisplayName, entry.Position, entry.StatValue});
        VOQDebug::Log(targetAtPlayer ? "Player rank leaderboard data received" : "Player rank leaderboard data received.");
        if (callback) callback(rows);
    };
    const auto onFailure = [callback](const PlayFabManager::PlayFabError&) {
        if (callback) callback({});
    };
    // There is one rank board for all tracks and car classes, so the name is a constant.
    const std::string name(GameConstants::MP_RANK_LEADERBOARD_NAME_KEY);
    if (targetAtPlayer)
        backend->GetLeaderboardAroundPlayer(name, resultsToReturn, onRows, onFailure);
    else
        backend->GetLeaderboard(name, 0, resultsToReturn, onRows, onFailure);
}

void LeaderboardManager::AddLeaderboardRankXP(int xpDelta) {
    PlayFabManager* backend = LoggedInBackend();
    if (!backend) {
        VOQDebug::Log("Playfab not logged in");
        return;
    }
    ApplicationManager* application = ApplicationManager::Instance();
    // Without an `ApplicationManager` the total counts as 0, so any negative change is refused.
    const int total = application ? application->MultiPlayerXp : 0;
    // The sum is widened so that the test itself cannot overflow. With 30 points a change of -30
    // passes and leaves 0, while -50 is refused.
    if (static_cast<long long>(total) + xpDelta < 0) {
        VOQDebug::LogFormat("Not pushing MP Rank. Current: {0}. Delta: {1}", total, xpDelta);
        return;
    }
    // The local total and the sum of sent changes move when the request is made, not when it is
    // answered; the callbacks below only log.
    if (application) application->MultiPlayerXp += xpDelta;
    sentRankXP_ += xpDelta;
    const std::string name(GameConstants::MP_RANK_LEADERBOARD_NAME_KEY);
    backend->UpdatePlayerStatistics(
        {{name, xpDelta}}, [xpDelta, name] { VOQDebug::LogFormat("Success push MP RANK leaderboard value of {0} at {1}.", xpDelta, name); },
        [](const PlayFabManager::PlayFabError& error) {
            VOQDebug::LogFormat("Failed submitting MP RANK leaderboard value. Error: {0}.", error.ErrorMessage);
        });
}

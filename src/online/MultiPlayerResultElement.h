#pragma once

#include <cstdint>
#include <string>

#include <boost/describe/enum.hpp>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Sprite.h"

namespace platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform

struct MPEndOfRacePlayerStatus;

/// One row of an online race's results: place (or "DNF"), driver, total time, best lap and
/// rank points, with an icon for what the player does now: waits, has voted to race again,
/// or has left the room. A player still racing reads "<name> in race..." at half opacity.
/// The name is drawn literally. Creation checks the references.
class MultiPlayerResultElement : public platform::Component {
public:
    enum class CurrentPlayerStatus : std::int32_t { InRace = 0, Finished = 1, DidNotFinish = 2, FinishedButLeft = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(CurrentPlayerStatus, InRace, Finished, DidNotFinish, FinishedButLeft)

    static constexpr const char* NO_TIME = "-";
    static constexpr const char* DID_NOT_FINISH = "DNF";
    static constexpr const char* IN_RACE_FORMAT = "{0} in race{1}";
    static constexpr float IN_RACE_ALPHA = 0.5f;

    platform::Handle<platform::Image> BgImage;
    platform::Handle<platform::Image> StatusIcon;
    platform::Handle<platform::Text> DriverNameText;
    platform::Handle<platform::Text> TotalRaceTimeText;
    platform::Handle<platform::Text> BestLapTimeText;
    platform::Handle<platform::Text> FinishPositionText;
    platform::Handle<platform::Text> RankText;
    platform::Handle<platform::CanvasGroup> GroupInstance;
    platform::Sprite IdleIcon, RestartingIcon, DisconnectedIcon;

    /// The player name the row shows.
    const std::string& DriverName() const { return driverName_; }

    /// Fills and shows the row. `playerRank` is written only when
    /// `hasFinishedOrDidNotFinishRace` is false: while the results screen animates the rank
    /// column it owns that text. The plate is the results screen's own-row plate when the
    /// name is the saved player name.
    void SetValues(int currentPosition, const std::string& playerName, const std::string& playerRank,
                   const MPEndOfRacePlayerStatus& currentPlayerStatus, bool hasFinishedOrDidNotFinishRace);
    /// The name (with the animated dots while racing) and the status icon, read from the
    /// room player of that nick name.
    void RefreshStateIcon(CurrentPlayerStatus status);

protected:
    void OnCreate() override;

private:
    std::string driverName_;
};

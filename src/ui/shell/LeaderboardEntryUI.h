#pragma once

#include <string>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform

/// One row of a leaderboard: placement, name and either a best lap with its gap to the
/// first row or rank points with their gap. The same row serves both boards, and the
/// screen's pinned own row is one too.
///
/// A row belongs to the screen's pool: a free row (`IsAvailable`) is hidden, a row in use
/// is shown. Filling a row clears all six texts first, so nothing of an earlier board
/// stays behind, and shows only the texts that have something to say. The name is
/// another player's text and is drawn literally. Main thread only.
class LeaderboardEntryUI : public platform::Component {
public:
    platform::Handle<platform::Text> NameText;
    platform::Handle<platform::Text> PositionText;
    platform::Handle<platform::Text> TimeText;
    platform::Handle<platform::Text> TimeDifferenceText;
    platform::Handle<platform::Text> RankText;
    platform::Handle<platform::Text> RankDifferenceText;
    /// The highlight behind the player's own row.
    platform::Handle<platform::Image> BackgroundImage;
    /// Colour of the gap columns (the screen hands its own to each row it makes).
    platform::Color LapDifferenceTextColour{1.f, 0.84f, 0.31f, 1.f};

    bool IsAvailable() const { return _isAvailable; }
    /// Free rows hide; rows in use show.
    void SetIsAvailable(bool available);
    /// The placement last shown (from 0); -1 before the first fill.
    int Position() const { return _position; }
    /// The row's own rectangle, whose height the list's scrolling counts in.
    platform::RectTransform* Rect() const;

    void SetupBestTimeEntry(int placement, const std::string& playerName, const std::string& time, const std::string& timeDifference,
                            bool isFirst, bool isPlayerChunk);
    void SetupPlayerRankEntry(int placement, const std::string& playerName, const std::string& rank, const std::string& rankDifference,
                              bool isFirst, bool isPlayerChunk);

private:
    void Clear();
    /// Colours, highlight and which texts show, once the texts are set.
    void Finish(int placement, const std::string& playerName, bool isFirst, bool isPlayerChunk);

    bool _isAvailable = true;
    int _position = -1;
};

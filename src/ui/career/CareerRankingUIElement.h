#pragma once

#include <string>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Sprite.h"

namespace platform {
class Text;
class WidgetAnimator;
}  // namespace platform

/// One row of the career standings: rank, driver and points. The row counts its points
/// up and slides to a new place by itself, each over half a second of game time, so the
/// results sequence only starts them. The player's row (key "(Player)") shows the
/// player's saved name, dark on its own plate; AI rows are light and outlined.
class CareerRankingUIElement : public platform::Component {
public:
    static constexpr float TIME_TO_ANIMATE_POINTS = 0.5f;    ///< s
    static constexpr float TIME_TO_ANIMATE_POsition = 0.5f;  ///< s
    /// Canvas units of the points while they count, once counted and of the gain's sign.
    static constexpr int COUNTING_POINTS_SIZE = 30;
    static constexpr int COUNTED_POINTS_SIZE = 24;
    static constexpr int GAIN_SIGN_SIZE = 22;
    static constexpr float SLIDE_SCALE = 1.15f;  ///< the row's size while it slides

    platform::Handle<platform::Text> PointDeltaText;
    platform::Handle<platform::Text> DriverNameText;
    platform::Handle<platform::WidgetAnimator> AnimatorInstance;
    platform::Handle<platform::Text> FinishPositionText;
    platform::Handle<platform::Text> RankingPositionText;
    platform::Sprite PlayerPositionElementSprite;
    platform::Sprite SecondPositionElementSprite;
    platform::Color AINameTextColor{1.f, 1.f, 1.f, 1.f};
    platform::Color PlayerNameTextColor{0.f, 0.f, 0.f, 1.f};

    /// Fills the row for a standings key and its total, and shows it.
    void SetValues(const std::string& driverName, int totalPoints);
    /// Counts the shown total up to `newPointsValue`, showing the gain beside it.
    void AnimatePoints(int newPointsValue);
    /// Slides the row to `targetPosition` (its anchored position in the list).
    void AnimatePosition(platform::Vec2 targetPosition);
    void ResetPointsDeltaText();
    /// Shows `targetPosition` as the rank number, as it stands.
    void UpdateRankingPosition(int targetPosition);

    bool IsAnimatingPoints() const { return isAnimatingPoints_; }
    bool IsAnimatingPosition() const { return isAnimatingPosition_; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void StepPoints(float deltaTime);
    void StepPosition(float deltaTime);

    int currentPoint_ = 0;
    int previousPoint_ = 0;
    int targetPoints_ = 0;
    int startingPoints_ = 0;
    bool isAnimatingPoints_ = false;
    float elapsedTimeAnimatingPoints_ = 0.f;
    platform::Vec2 targetPosition_{0.f};
    platform::Vec2 startingPosition_{0.f};
    bool isAnimatingPosition_ = false;
    float elapsedTimeAnimatingPosition_ = 0.f;
};

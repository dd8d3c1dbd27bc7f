/*
 * Fills a standings row and runs its two animations, the points count and the slide to a new
 * place. AnimatePoints and AnimatePosition only record start, target and a running flag; OnFrame
 * then advances whichever is running, and the last step sets the exact target and clears the flag.
 * The points text doubles as state, since a count starts from the number it shows. SetValues
 * therefore belongs before AnimatePoints: it writes the total in the plain form that can be read
 * back.
 */
#include "ui/career/CareerRankingUIElement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/AudioManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/util/ComponentHelpers.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetAnimator.h"
#include "ui/career/CareerStageData.h"

using VOQ::Util::Helpers::ComponentHelpers;

namespace {

std::string PlayerName() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    // Without the preferences manager the player's row shows an empty name.
    return preferences ? preferences->Prefs.Settings.PlayerName : std::string();
}

// The shown total as a number; 0 for anything else, such as a count still in its size tag.
int ReadPoints(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: "120" gives 120, but "120 pts" gives 0 because parsing
    // stops before the end.
    return error == std::errc() && stop == end && !text.empty() ? value : 0;
}

void SetScale(platform::SceneObject& object, float scale) {
    object.GetTransform().SetLocalScale({scale, scale, 1.f});
}

}  // namespace

void CareerRankingUIElement::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, PointDeltaText);
    ComponentHelpers::CheckReferenceSet(this, DriverNameText);
    ComponentHelpers::CheckReferenceSet(this, AnimatorInstance);
    ComponentHelpers::CheckReferenceSet(this, FinishPositionText);
    ComponentHelpers::CheckReferenceSet(this, RankingPositionText);
    // Sprites are plain values rather than handles, so a missing one is recognised by its empty
    // texture.
    if (!PlayerPositionElementSprite.texture || !SecondPositionElementSprite.texture)
        throw std::runtime_error("Reference of type 'Sprite' is missing");
}

void CareerRankingUIElement::OnFirstFrame() {
    // Sibling indexes start at 0, so the first row in the list shows rank 1. The rank comes from
    // the row's place among its siblings, not from its points.
    UpdateRankingPosition(Owner().SiblingIndex() + 1);
}

void CareerRankingUIElement::SetValues(const std::string& driverName, int totalPoints) {
    // Clears a gain left over from an earlier count.
    ResetPointsDeltaText();
    const bool player = driverName == CareerStageData::PLAYER_TAG;
    platform::TextOutline outline = DriverNameText->Outline();
    outline.enabled = !player;
    DriverNameText->SetOutline(outline);
    DriverNameText->SetText(player ? PlayerName() : driverName);
    DriverNameText->SetColor(player ? PlayerNameTextColor : AINameTextColor);
    // Plain digits without a size tag, because AnimatePoints parses this text to find where to
    // start.
    FinishPositionText->SetText(std::to_string(totalPoints));
    if (platform::Image* background = Owner().GetComponent<platform::Image>())
        background->SetSprite(player ? PlayerPositionElementSprite : SecondPositionElementSprite);
    UpdateRankingPosition(Owner().SiblingIndex() + 1);
    Owner().SetActive(true);
}

void CareerRankingUIElement::AnimatePoints(int newPointsValue) {
    startingPoints_ = ReadPoints(FinishPositionText->GetText());
    targetPoints_ = newPointsValue;
    elapsedTimeAnimatingPoints_ = 0.f;
    isAnimatingPoints_ = true;
    // An equal or lower total shows no gain, yet the count still runs, downwards if need be.
    const int gain = targetPoints_ - startingPoints_;
    if (gain > 0)
        PointDeltaText->SetText(platform::Format("<size={0}>+</size>{1}", GAIN_SIGN_SIZE, gain));
    else
        ResetPointsDeltaText();
}

void CareerRankingUIElement::AnimatePosition(platform::Vec2 targetPosition) {
    ResetPointsDeltaText();
    // The animator stays off for the whole slide; StepPosition turns it on again at the end.
    AnimatorInstance->SetEnabled(false);
    targetPosition_ = targetPosition;
    // Starts from where the row is now, so a call during a slide continues from the current spot
    // without a jump.
    startingPosition_ = platform::RectOf(Owner())->AnchoredPosition();
    elapsedTimeAnimatingPosition_ = 0.f;
    isAnimatingPosition_ = true;
    SetScale(Owner(), SLIDE_SCALE);
}

void CareerRankingUIElement::ResetPointsDeltaText() {
    PointDeltaText->SetText("");
}

void CareerRankingUIElement::UpdateRankingPosition(int targetPosition) {
    RankingPositionText->SetText(std::to_string(targetPosition));
}

void CareerRankingUIElement::OnFrame() {
    const float deltaTime = GetWorld().GetTime().deltaTime;
    // The two flags are independent, so a row can count and slide in the same frame.
    if (isAnimatingPoints_) StepPoints(deltaTime);
    if (isAnimatingPosition_) StepPosition(deltaTime);
}

void CareerRankingUIElement::StepPoints(float deltaTime) {
    elapsedTimeAnimatingPoints_ += deltaTime;
    if (elapsedTimeAnimatingPoints_ < TIME_TO_ANIMATE_POINTS) {
        // The factor 2 is one over the half second of TIME_TO_ANIMATE_POINTS, so the two have to
        // change together.
        const float t = std::clamp(elapsedTimeAnimatingPoints_ * 2.f, 0.f, 1.f);
        SetScale(PointDeltaText->Owner(), 1.25f * t);
        // Counting from 10 to 25, at 0.1 s t is 0.2 and 13 is shown; at 0.25 s the value is 17.5,
        // shown as 18.
        const float shown = static_cast<float>(startingPoints_) + static_cast<float>(targetPoints_ - startingPoints_) * t;
        currentPoint_ = static_cast<int>(std::nearbyint(shown));  // halves to the even number
        // Sounds only when the visible number changes, not on every frame of the count.
        if (currentPoint_ != previousPoint_) {
            previousPoint_ = currentPoint_;
            if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::pointsupdate);
        }
        FinishPositionText->SetText(platform::Format("<size={0}>{1}</size>", COUNTING_POINTS_SIZE, currentPoint_));
        return;
    }
    isAnimatingPoints_ = false;
    SetScale(PointDeltaText->Owner(), 1.f);
    // Writes the target itself, since the last frame before the end usually falls short of it.
    FinishPositionText->SetText(platform::Format("<size={0}>{1}</size>", COUNTED_POINTS_SIZE, targetPoints_));
}

void CareerRankingUIElement::StepPosition(float deltaTime) {
    elapsedTimeAnimatingPosition_ += deltaTime;
    platform::RectTransform* rect = platform::RectOf(Owner());
    if (elapsedTimeAnimatingPosition_ < TIME_TO_ANIMATE_POsition) {
        // Not clamped: this branch runs only below 0.5 s, which keeps t under 1. A longer
        // TIME_TO_ANIMATE_POsition with the same factor would carry the row past its target.
        const float t = elapsedTimeAnimatingPosition_ * 2.f;
        rect->SetAnchoredPosition(startingPosition_ + (targetPosition_ - startingPosition_) * t);
        return;
    }
    isAnimatingPosition_ = false;
    AnimatorInstance->SetEnabled(true);
    // Undoes the enlargement that AnimatePosition applied for the slide.
    SetScale(Owner(), 1.f);
    rect->SetAnchoredPosition(targetPosition_);
}

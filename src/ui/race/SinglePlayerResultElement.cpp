/*
 * Fills one row of the single race results: OnCreate checks the five widget references and sets up
 * the name text, then SetValues writes a driver's figures and shows the row.
 */
#include "ui/race/SinglePlayerResultElement.h"

#include "core/util/ComponentHelpers.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/RaceHelpers.h"

using VOQ::Util::Helpers::ComponentHelpers;

void SinglePlayerResultElement::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, BgImage);
    ComponentHelpers::CheckReferenceSet(this, FinishPositionText);
    ComponentHelpers::CheckReferenceSet(this, DriverNameText);
    ComponentHelpers::CheckReferenceSet(this, TotalRaceTimeText);
    ComponentHelpers::CheckReferenceSet(this, BestLapTimeText);
    // Names are drawn as typed, so markup characters in one don't act as formatting.
    DriverNameText->SetLiteral(true);
}

// Uses the widgets without null tests, so all five must be bound.
void SinglePlayerResultElement::SetValues(const platform::Sprite& sprite, int finishPosition, const std::string& driverName,
                                          float totalRaceTime, float bestLapTime) {
    BgImage->SetSprite(sprite);
    DriverNameText->SetText(driverName);
    FinishPositionText->SetText(std::to_string(finishPosition));
    TotalRaceTimeText->SetText(RaceHelpers::FormatTime(totalRaceTime));
    // A best lap of 0 or less means there is no lap time, and the did-not-finish text replaces it.
    BestLapTimeText->SetText(bestLapTime <= 0.f ? std::string(DID_NOT_FINISH) : RaceHelpers::FormatTime(bestLapTime));
    // Comes last, so the row appears already filled.
    Owner().SetActive(true);
}

/*
 * Fills one results row in a single call, SetValues, which writes the three texts, picks the
 * difference colour and only then makes the row visible. OnCreate checks the text references
 * beforehand, because SetValues uses them without testing for null.
 */
#include "ui/race/HotLapsResultElement.h"

#include <cmath>

#include "core/util/ComponentHelpers.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Text.h"
#include "race/RaceHelpers.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/shell/UIManager.h"

using VOQ::Util::Helpers::ComponentHelpers;

void HotLapsResultElement::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, LapIndexText);
    ComponentHelpers::CheckReferenceSet(this, LapTimeText);
    ComponentHelpers::CheckReferenceSet(this, LapDifferenceText);
}

void HotLapsResultElement::SetValues(int lapIndex, float lapTime, float lapTimeDifference) {
    LapIndexText->SetText(std::to_string(lapIndex));
    LapTimeText->SetText(RaceHelpers::FormatTime(lapTime));
    const UIManager* ui = UIManager::Instance();
    // Without a UI manager or results screen the colours fall back to the EndOfGameUI constants,
    // so the row can still be filled.
    const EndOfGameUI* screen = ui ? ui->EndOfGameUIInstance.Get() : nullptr;
    // The sign chooses the branch and fabs then removes it: -0.4 is shown as the time for 0.4 in
    // the faster colour, without a minus. Exactly zero reaches the last branch.
    if (lapTimeDifference > 0.f) {
        LapDifferenceText->SetText(platform::Format("{0}{1:0.000}", "+", RaceHelpers::FormatTime(std::fabs(lapTimeDifference))));
        LapDifferenceText->SetColor((screen ? screen->SlowerLapTimeTextColour : EndOfGameUI::SLOWER_COLOUR));
    } else if (lapTimeDifference < 0.f) {
        LapDifferenceText->SetText(platform::Format("{0:0.000}", RaceHelpers::FormatTime(std::fabs(lapTimeDifference))));
        LapDifferenceText->SetColor((screen ? screen->FasterLapTimeTextColour : EndOfGameUI::FASTER_COLOUR));
    } else {
        LapDifferenceText->SetText("-");
        LapDifferenceText->SetColor((screen ? screen->SameLapTimeTextColour : EndOfGameUI::SAME_COLOUR));
    }
    Owner().SetActive(true);
}

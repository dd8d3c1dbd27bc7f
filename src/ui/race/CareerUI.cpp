/*
 * Runs the career screen's showing and hiding, its buttons, its map pins and the stored handles of
 * its routines. Show leads through RefreshVisuals to a fresh results sequence, while hiding leads
 * to CloseCompletedCareerScreen, which stops the routines and may set the career status back to
 * InRaces. The row places have to be cached before the sequence starts, because its sorting step
 * slides rows to them. CanAnimateResults is shared with the sequence: here it decides the sound
 * fade, there whether the results are played out.
 */
#include "ui/race/CareerUI.h"

#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/GameConstants.h"
#include "core/log/VOQDebug.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "ui/ScreenHelpers.h"
#include "ui/career/CareerMapRaceElement.h"
#include "ui/career/CareerRankingUIElement.h"
#include "ui/race/CareerModeManager.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"

using Screen = UIManager::UIScreen;
using Tracks = GameConstants::Tracks;
using VOQ::Log::VOQDebug;

using ScreenHelpers::Play;
using ScreenHelpers::SetActive;
using ScreenHelpers::SetObjectActive;

// ---- showing ----

void CareerUI::OnEnable() {
    // Listeners added here are removed in OnDisable with the same object and method. A button
    // added to one of the two methods needs its line in the other as well.
    if (platform::Button* button = NextCareerRaceButton.Get()) button->onClick.Add(this, &CareerUI::OnStartNextCareerRaceButtonClicked);
    if (platform::Button* button = RestartCareerButton.Get()) button->onClick.Add(this, &CareerUI::OnRestartCareerButtonClicked);
    if (platform::Button* button = CompletedCareerCloseButton.Get())
        button->onClick.Add(this, &CareerUI::OnCompletedCareerCloseButtonClicked);
}

void CareerUI::OnDisable() {
    if (platform::Button* button = NextCareerRaceButton.Get()) button->onClick.Remove(this, &CareerUI::OnStartNextCareerRaceButtonClicked);
    if (platform::Button* button = RestartCareerButton.Get()) button->onClick.Remove(this, &CareerUI::OnRestartCareerButtonClicked);
    if (platform::Button* button = CompletedCareerCloseButton.Get())
        button->onClick.Remove(this, &CareerUI::OnCompletedCareerCloseButtonClicked);
}

// The fireworks live beside the career manager, outside this screen, so only this
// screen switches them.
void CareerUI::OnFirstFrame() {
    // Without fireworks, a career manager or a parent above that manager, the fireworks stay where
    // the layout put them.
    platform::SceneObject* fireworks = FireworksParentGo.Get();
    const CareerModeManager* career = CareerModeManager::Instance();
    if (fireworks && career && career->Owner().Parent()) fireworks->SetParent(career->Owner().Parent());
}

// The routines go on using this screen's fields after their waits, so none may outlive it.
void CareerUI::OnDestroy() {
    StopRoutines();
}

void CareerUI::Show(bool state) {
    // When ApplyShow returns false, neither the clean-up nor a new sequence runs.
    if (!ApplyShow(state)) return;
    if (!state) {
        CloseCompletedCareerScreen();
        return;
    }
    if (CanAnimateResults)
        if (AudioManager* audio = AudioManager::Instance()) audio->FadeVehicleSounds(true);
    RefreshVisuals();
    if (platform::SceneObject* map = MapParent.Get()) GameConstants::ScaleTransfromIfIphoneX(*map, NOTCHED_SCREEN_SCALE);
    if (platform::SceneObject* podium = PodiumGo.Get()) GameConstants::ScaleTransfromIfIphoneX(*podium, NOTCHED_SCREEN_SCALE);
    const ApplicationManager* application = ApplicationManager::Instance();
    if (platform::RectTransform* rect = NotchOffsetRect.Get(); rect && application && application->IsIphoneXPlusSeries()) {
        // Offsets from the stretched anchors: the lower-left corner moves in, the upper-right out.
        rect->SetSizeDelta(NOTCH_OFFSET_MAX - NOTCH_OFFSET_MIN);
        // With a pivot of (0.5, 0.5) the size delta is (-40, 70) and the position (40, 0) + (-20,
        // 35) = (20, 35).
        rect->SetAnchoredPosition(NOTCH_OFFSET_MIN + (NOTCH_OFFSET_MAX - NOTCH_OFFSET_MIN) * rect->Pivot());
    }
}

void CareerUI::RefreshVisuals() {
    // Stopping comes first, as two sequences at once would write the same rows, flags and texts.
    StopRoutines();
    CacheRankingPositions();
    animateResultsRoutine_ = StartRoutine(AnimateCareerResults());
}

void CareerUI::StopRoutines() {
    StopRoutine(animateResultsRoutine_);
    StopRoutine(updatePointsRoutine_);
    StopRoutine(sortRankingsRoutine_);
    StopRoutine(blendFlagRoutine_);
}

void CareerUI::ShowCareerButtons(bool showNextCareerButton, bool showRestartCareerButton) {
    // The flags keep what was asked for even when a button isn't wired. Whether the next-race
    // button can be pressed is separate: the sequence sets that.
    showsNextRace_ = showNextCareerButton;
    showsRestart_ = showRestartCareerButton;
    SetObjectActive(NextCareerRaceButton, showNextCareerButton);
    SetObjectActive(RestartCareerButton, showRestartCareerButton);
}

void CareerUI::CloseCompletedCareerScreen() {
    // A hiding that the sequence itself caused leaves it running to its end.
    if (sequenceLeavesScreen_) {
        // The sequence's own routine is left out here because it is the one that opened the popup
        // and still has its last steps to do.
        StopRoutine(updatePointsRoutine_);
        StopRoutine(sortRankingsRoutine_);
        StopRoutine(blendFlagRoutine_);
    } else {
        StopRoutines();
    }
    SetActive(FireworksParentGo, false);
    SetActive(CompletedCareerSeriesGo, false);
    // CompletedFullCareer is kept, so a later refresh still ends in the completed state. Any other
    // status becomes InRaces, which sends the next sequence to the next race.
    if (CareerModeManager* career = CareerModeManager::Instance())
        if (career->CurrentCareerStatus() != CareerModeManager::CareerStatus::CompletedFullCareer)
            career->SetCurrentCareerStatus(CareerModeManager::CareerStatus::InRaces);
}

void CareerUI::CacheRankingPositions() {
    // Tests whether a list was stored, not whether it has entries. Later changes to the padding,
    // spacing or row heights are therefore not picked up.
    if (rankingPositions_) return;
    // The places the layout gives the rows, worked out from its settings so that rows
    // not shown yet still get theirs.
    std::vector<platform::Vec2> positions;
    const platform::VerticalLayoutGroup* layout = CareerRankingsLayout.Get();
    float y = layout ? layout->Settings().padding.top : 0.f;
    const float x = layout ? (layout->Settings().padding.left - layout->Settings().padding.right) * 0.5f : 0.f;
    // With top padding 10, spacing 5 and rows 40 high, y comes out as -10, -55 and -100. An empty
    // row handle still gets an entry, so index k here matches row k.
    for (const auto& row : CareerPositionElements) {
        positions.push_back({x, -y});
        const platform::RectTransform* rect = row ? platform::RectOf(row->Owner()) : nullptr;
        y += (rect ? rect->SizeDelta().y : 0.f) + (layout ? layout->Settings().spacing : 0.f);
    }
    rankingPositions_ = std::move(positions);
}

// ---- buttons ----

void CareerUI::OnStartNextCareerRaceButtonClicked() {
    Play(SoundNames::click);
    if (ApplicationManager* application = ApplicationManager::Instance()) application->LoadNextCareerTrackScene();
}

void CareerUI::OnRestartCareerButtonClicked() {
    Play(SoundNames::click);
    if (UIManager* shell = UIManager::Instance()) shell->ShowUI(Screen::RestartCareerModeScreen);
}

void CareerUI::OnCompletedCareerCloseButtonClicked() {
    Play(SoundNames::close);
    // Has to precede the refresh: it resets a finished series to InRaces, and the new sequence
    // picks its branch by that status.
    CloseCompletedCareerScreen();
    RefreshVisuals();
}

// ---- the map ----

float CareerUI::GetDotsFillValueForTrack(Tracks track) {
    // There is no default case, so an unlisted track drops out of the switch to the warning. Its 0
    // equals the value for CushinPushin, so the result alone doesn't tell the two apart.
    switch (track) {
        case Tracks::CushinPushin:
            return CUSHIN_PUSHIN_DOTTED_LINE_FILL_VALUE;
        case Tracks::ElbowsUp:
            return ELBOWS_UP_DOTTED_LINE_FILL_VALUE;
        case Tracks::Floodplains:
            return FLOODPLAINS_DOTTED_LINE_FILL_VALUE;
        case Tracks::VXM:
            return VXM_DOTTED_LINE_FILL_VALUE;
        case Tracks::TheClip:
            return THE_CLIP_DOTTED_LINE_FILL_VALUE;
        case Tracks::SlideJobCity:
            return SLIDE_JOB_CITY_DOTTED_LINE_FILL_VALUE;
        case Tracks::AtomicSpeedway:
            return ATOMIC_DOTTED_LINE_FILL_VALUE;
        case Tracks::DownUnderSpeedway:
            return DOWNUNDER_DOTTED_LINE_FILL_VALUE;
    }
    VOQDebug::LogWarningFormat("Track {0} is not supported in career.", track);
    return 0.f;
}

void CareerUI::SetCurrentTrackMapElement(Tracks track) {
    for (const auto& handle : CareerMapRaceElements) {
        CareerMapRaceElement* pin = handle.Get();
        if (!pin) continue;
        const bool current = pin->CareerTrack == track;
        pin->GlowImage->Owner().SetActive(current);
        // The marker's old state is compared before it is changed, so a repeated call for the same
        // track plays nothing. On a move from one track to another, both the old pin and the new
        // one animate.
        if (pin->TrackerUnlockedImage->Owner().ActiveSelf() != current) {
            pin->TrackerUnlockedImage->Owner().SetActive(current);
            pin->PlayAnimation();
        }
    }
}

void CareerUI::DisableTrackMapElements() {
    for (const auto& handle : CareerMapRaceElements) {
        if (CareerMapRaceElement* pin = handle.Get()) {
            // The pins go dark without an animation. With the markers off, the next
            // SetCurrentTrackMapElement sees a change and animates its pin.
            pin->GlowImage->Owner().SetActive(false);
            pin->TrackerUnlockedImage->Owner().SetActive(false);
        }
    }
}

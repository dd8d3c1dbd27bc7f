// The career screen's results sequence and the three routines it starts: the points
// count, the re-ordering of the rows, and the flag, icon, route and pin of the next race.

#include <algorithm>

#include "core/PlayerPreferencesManager.h"
#include "core/SoundNames.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "ui/ScreenHelpers.h"
#include "ui/career/CareerRankingUIElement.h"
#include "ui/race/CareerModeManager.h"
#include "ui/race/CareerUI.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"

using platform::Seconds;
using Screen = UIManager::UIScreen;
using Status = CareerModeManager::CareerStatus;
using Tracks = GameConstants::Tracks;
using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

using ScreenHelpers::Play;
using ScreenHelpers::SetActive;
using ScreenHelpers::SetObjectActive;
using ScreenHelpers::SetSprite;
using ScreenHelpers::SetText;

namespace {

// The clamp keeps rounding in the fade steps from pushing an alpha outside 0 to 1.
void SetAlpha(const platform::Handle<platform::CanvasGroup>& group, float alpha) {
    if (platform::CanvasGroup* target = group.Get()) target->SetAlpha(std::clamp(alpha, 0.f, 1.f));
}

// A missing group reads as 0, so it counts as a flag that isn't showing.
float AlphaOf(const platform::Handle<platform::CanvasGroup>& group) {
    const platform::CanvasGroup* target = group.Get();
    return target ? target->Alpha() : 0.f;
}

std::string PlayerName() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Settings.PlayerName : std::string();
}

platform::Sprite SmallIcon(Tracks track) {
    const UIManager* shell = UIManager::Instance();
    return shell ? shell->GetSpriteForTrack(track, UIManager::TrackIconType::Small) : platform::Sprite{};
}

// The placeholders aren't in argument order: {3} is the text size and stands before {2}, the race
// number. Race 4 at size 32 reads "RACE 4 / 16", with the 16 fixed in the text.
std::string StatusLine(const std::string& country, const std::string& series, int raceNumber, int numberSize) {
    return platform::Format(
        "{0} - <color=#FFFFFF>{1}</color>     RACE <size={3}><color=#FFFFFF>{2}</color> / <color=#FFFFFF>16</color></size>", country,
        series, raceNumber, numberSize);
}

// The steps of a sequence are whole waits; a wait of 0 lasts one frame.
float StepTime(std::size_t entries, bool animate) {
    // Eight entries give (8 + 1) * 0.5 = 4.5 s, half a second more than the points routine spends
    // on eight rows. The sequence waits this long; it doesn't wait for the routine itself to
    // finish.
    return animate ? static_cast<float>(entries + 1) * CareerUI::TIME_BETWEEN_RANKING_RESULTS : 0.f;
}

}  // namespace

void CareerUI::SetTopBarButtons(bool home, bool back, bool statistics) {
    const UIManager* shell = UIManager::Instance();
    if (TopBarUI* bar = shell ? shell->TopBarUIInstance.Get() : nullptr) bar->EnableNavigationAndStatisticsButtons(home, back, statistics);
}

void CareerUI::SetRankingsMaskAndLayout(bool enabled) {
    if (platform::Mask* mask = CareerRankingsMask.Get()) mask->SetEnabled(enabled);
    if (platform::VerticalLayoutGroup* layout = CareerRankingsLayout.Get()) layout->SetEnabled(enabled);
}

std::string CareerUI::RowKey(const CareerRankingUIElement& row) const {
    // The lookup starts from the name the row displays now, so it has to happen before SetValues
    // gives the row another driver.
    const std::string shown = row.DriverNameText ? row.DriverNameText->GetText() : std::string();
    return shown == PlayerName() ? std::string(CareerModeManager::PlayerTag) : shown;
}

void CareerUI::ShowBanner() {
    SetActive(FireworksParentGo, true);
    SetActive(CompletedCareerSeriesGo, true);
    // The close button stays hidden until the caller has waited 3 s. Pressing it restarts the
    // sequence, so it appears only when the current one has no waits left.
    SetObjectActive(CompletedCareerCloseButton, false);
}

void CareerUI::ShowCompletedCareerState() {
    DisableTrackMapElements();
    SetActive(TopAreaGo, true);
    ShowCareerButtons(false, true);
    SetText(RaceStatusText, "You've completed career mode!");
}

platform::Routine CareerUI::AnimateCareerResults() {
    SetActive(TopAreaGo, false);
    if (platform::Button* next = NextCareerRaceButton.Get()) next->SetInteractable(false);
    SetTopBarButtons(true, true, false);
    // Copied once, so a change of the flag during the waits can't switch the sequence between its
    // two modes halfway.
    const bool animate = CanAnimateResults;
    if (animate) {
        SetTopBarButtons(false, false, false);
        co_await Seconds(TIME_BEFORE_SHOWING_RESULTS);
    }

    // Nothing to show and no race to offer until the backend's career is in.
    CareerModeManager* career = CareerModeManager::Instance();
    // The manager is fetched anew after each wait, since it may not exist yet on the first pass.
    // Leaving the loop means the career is loaded, which the dereference of CurrentStageData below
    // relies on.
    while (!career || !career->IsCareerLoaded()) {
        SetObjectActive(TimerBgImage, true);
        if (platform::Image* spinner = TimerFgImage.Get()) spinner->Owner().GetTransform().Rotate({0.f, 0.f, -2.f});
        co_await Seconds(0.1);
        career = CareerModeManager::Instance();
    }
    SetObjectActive(TimerBgImage, false);
    // A copy, so the standings shown stay the same through all the waits even if the model moves
    // on.
    const CareerStageData current = *career->CurrentStageData();
    const int completed = career->TimesCompletedCareerMode();
    SetText(TimesCompletedCareerText, platform::Format("Career completed {0} {1}.", completed, completed == 1 ? "time" : "times"));
    const float pause = animate ? 1.f : 0.f;
    co_await Seconds(pause);

    switch (career->CurrentCareerStatus()) {
        case Status::InRaces: {
            // With eight drivers and animation, the points and the sorting get 4.5 s each and the
            // next-race button opens 2.5 s after that. The flag and route routine takes 3.5 s, or
            // 4 s with a flag change, so it is still running at that moment.
            const float step = StepTime(current.CareerSeriesDriversAndScore.size(), animate);
            updatePointsRoutine_ = StartRoutine(UpdateCareerRankingPoints(current.CareerSeriesDriversAndScore, animate));
            co_await Seconds(step);
            sortRankingsRoutine_ = StartRoutine(SortCareerRankings(current.CareerSeriesDriversAndScore, animate));
            co_await Seconds(step);
            blendFlagRoutine_ = StartRoutine(BlendFlagAndTrackImages(current, animate));
            co_await Seconds(0.5);
            co_await Seconds(pause);
            co_await Seconds(pause);
            if (platform::Button* next = NextCareerRaceButton.Get()) next->SetInteractable(true);
            // Writes the table once more in plain rank order. Row k then holds rank k again, which
            // the next animated sort needs, as it takes a row's index for its old place.
            sortRankingsRoutine_ = StartRoutine(SortCareerRankings(current.CareerSeriesDriversAndScore, false));
            break;
        }
        case Status::CompletedFullCareer: {
            // A completed career that is merely looked at again gets no banner. There is no next
            // race to ask the career for, so the icon comes from the last entry of CareerStage.
            if (!animate) {
                SetSprite(RaceTrackImage, SmallIcon(GameConstants::CareerStage.back()));
                sortRankingsRoutine_ = StartRoutine(SortCareerRankings(current.CareerSeriesDriversAndScore, false));
                ShowCompletedCareerState();
                break;
            }
            const float step = StepTime(current.CareerSeriesDriversAndScore.size(), animate);
            updatePointsRoutine_ = StartRoutine(UpdateCareerRankingPoints(current.CareerSeriesDriversAndScore, animate));
            co_await Seconds(step);
            sortRankingsRoutine_ = StartRoutine(SortCareerRankings(current.CareerSeriesDriversAndScore, animate));
            co_await Seconds(step);
            ShowBanner();
            co_await Seconds(3.0);
            SetObjectActive(CompletedCareerCloseButton, true);
            ShowCompletedCareerState();
            break;
        }
        case Status::CompletedSeries:
        case Status::FailedSeries: {
            // The series that has just ended, as it ended; the model already holds the next.
            const CareerScores ended = career->CachedSeriesData().value_or(current.CareerSeriesDriversAndScore);
            // Read before the waits, because closing this screen sets a failed status back to
            // InRaces.
            const bool failed = career->CurrentCareerStatus() == Status::FailedSeries;
            // The waits are sized by the ended series, whose standings are the ones on show. The
            // flag, route and pin are not touched in this branch: they follow once the status is
            // InRaces and the sequence runs again.
            const float step = StepTime(ended.size(), animate);
            updatePointsRoutine_ = StartRoutine(UpdateCareerRankingPoints(ended, animate));
            co_await Seconds(step);
            sortRankingsRoutine_ = StartRoutine(SortCareerRankings(ended, animate));
            co_await Seconds(step);
            co_await Seconds(pause);
            if (failed) {
                // The popup's navigation hides this screen; the sequence still ends below.
                sequenceLeavesScreen_ = true;
                if (UIManager* shell = UIManager::Instance()) shell->ShowUI(Screen::FailedCareerSeriesWarningScreen);
                // Set only around the ShowUI call, so any later hiding stops the whole sequence as
                // usual.
                sequenceLeavesScreen_ = false;
                break;
            }
            ShowBanner();
            co_await Seconds(3.0);
            SetObjectActive(CompletedCareerCloseButton, true);
            break;
        }
    }

    // Asks the shell which screen is up rather than the career for its status, since hiding this
    // screen may already have reset that status. The failed-series popup keeps the top bar as the
    // sequence left it.
    const UIManager* shell = UIManager::Instance();
    if (!shell || shell->CurrentUIScreen() != Screen::FailedCareerSeriesWarningScreen) SetTopBarButtons(true, true, true);
    // Cleared last on purpose to the effect that a sequence stopped earlier leaves the flag set,
    // and the next showing animates again.
    CanAnimateResults = false;
}

// The standings are taken by value because they must live in the routine's own frame; a reference
// could dangle after the first wait.
platform::Routine CareerUI::UpdateCareerRankingPoints(CareerScores standings, bool animate) {
    // Nothing is lost without animation, as the unanimated sort writes the points along with the
    // names.
    if (!animate) co_return;
    for (const auto& handle : CareerPositionElements) {
        if (CareerRankingUIElement* row = handle.Get(); row && row->Owner().ActiveSelf()) {
            // The rows still show the last totals, so each counts on from its own.
            const std::string key = RowKey(*row);
            if (standings.contains(key)) row->AnimatePoints(standings.PointsOf(key));
        }
        // Hidden and missing rows use up their half second too, so the duration depends only on
        // the number of rows.
        co_await Seconds(TIME_BETWEEN_RANKING_RESULTS);
    }
}

platform::Routine CareerUI::SortCareerRankings(CareerScores standings, bool animate) {
    const std::vector<CareerScores::value_type> ranked = standings.Ranked();
    if (!animate) {
        // The shorter of the two lists sets the limit: surplus rows keep their content and surplus
        // entries aren't shown.
        for (std::size_t k = 0; k < ranked.size() && k < CareerPositionElements.size(); ++k) {
            if (CareerRankingUIElement* row = CareerPositionElements[k].Get()) {
                row->Owner().SetSiblingIndex(static_cast<int>(k));
                row->SetValues(ranked[k].first, ranked[k].second);
            }
        }
        co_return;
    }

    // While enabled, the layout would put the rows back in their places during a slide.
    SetRankingsMaskAndLayout(false);
    for (std::size_t i = 0; i < CareerPositionElements.size(); ++i) {
        CareerRankingUIElement* row = CareerPositionElements[i].Get();
        if (!row) continue;
        const std::string key = RowKey(*row);
        const auto found = std::find_if(ranked.begin(), ranked.end(), [&](const auto& entry) { return entry.first == key; });
        // The index in the ranked list is the new place, counted from 0: a row at i = 4 whose
        // entry is ranked[1] gets target 1 and shows position 2. A row without an entry keeps its
        // own place.
        const int target = found == ranked.end() ? static_cast<int>(i) : static_cast<int>(found - ranked.begin());
        row->ResetPointsDeltaText();
        // The sibling index is checked as well because earlier slides shift the other rows. If the
        // first two rows swap, the first slides to place 1 and the second is then already at 0, so
        // it only gets its new number.
        if (target != static_cast<int>(i) && target != row->Owner().SiblingIndex() && rankingPositions_ &&
            target < static_cast<int>(rankingPositions_->size())) {
            row->UpdateRankingPosition(target + 1);
            Play(SoundNames::tabChange);
            row->AnimatePosition((*rankingPositions_)[static_cast<std::size_t>(target)]);
            // Drawn above the others while it slides.
            const platform::SceneObject* parent = row->Owner().Parent();
            row->Owner().SetSiblingIndex(parent ? static_cast<int>(parent->Children().size()) - 1 : target);
            co_await Seconds(0.6);
            // The row leaves the top of the drawing order for its real place only after the
            // slide's 0.6 s. The layout is then switched on for 0.1 s so that the other rows close
            // up around it, and off again before the next slide.
            row->Owner().SetSiblingIndex(target);
            if (platform::VerticalLayoutGroup* layout = CareerRankingsLayout.Get()) layout->SetEnabled(true);
            co_await Seconds(0.1);
            if (platform::VerticalLayoutGroup* layout = CareerRankingsLayout.Get()) layout->SetEnabled(false);
            VOQDebug::LogWarningFormat("Player {0} {1} Position changed from {2} to {3}", row->DriverNameText->GetText(),
                                       target < static_cast<int>(i) ? "improved." : "did worse.", i + 1, target + 1);
            row->UpdateRankingPosition(target + 1);
        } else {
            row->UpdateRankingPosition(target + 1);
        }
    }
    co_await platform::NextFrame();
    SetRankingsMaskAndLayout(true);
}

// The animated part reveals the next race step by step; the part after it writes the final values
// in either mode. A value the animation left out or only approached is therefore settled there.
platform::Routine CareerUI::BlendFlagAndTrackImages(CareerStageData series, bool animate) {
    const CareerModeManager* career = CareerModeManager::Instance();
    if (!career) co_return;
    const std::string seriesText = EnumHelpers::Description(series.SeriesId);
    // The track comes from the career, not from the series passed in, and is read once so that
    // every step below shows the same race.
    const Tracks track = career->GetCurrentRaceTrack();
    const float fill = GetDotsFillValueForTrack(track);
    const bool inAustralia = track == Tracks::DownUnderSpeedway;
    const std::string country = inAustralia ? "Australia" : "USA";
    // The index counts from 0: index 3 is shown as race 4.
    const int raceNumber = career->CurrentRaceIndex() + 1;

    if (animate) {
        const float usa = AlphaOf(USAFlagGroup), australia = AlphaOf(AustraliaFlagGroup);
        // Fades only when the wrong country's flag is fully visible. The exact comparison with 1
        // works because the final step below sets the alphas to exactly 0 or 1; anything in
        // between skips the fade and is corrected there.
        if ((usa == 1.f && inAustralia) || (australia == 1.f && !inAustralia)) {
            VOQDebug::LogFormat("Animating flag change. USA alpha: {0}. Aus Alpha: {1}. Is in Aus: {2}", usa, australia, inAustralia);
            Play(inAustralia ? SoundNames::Aus : SoundNames::USA);
            const platform::Handle<platform::CanvasGroup>& arriving = inAustralia ? AustraliaFlagGroup : USAFlagGroup;
            const platform::Handle<platform::CanvasGroup>& leaving = inAustralia ? USAFlagGroup : AustraliaFlagGroup;
            float counter = 0.f;
            // t runs through 0.2, 0.4, 0.6, 0.8 and 1.0, so the flags cross-fade in half a second.
            for (int step = 0; step < 5; ++step) {
                counter += 0.1f;
                const float t = 2.f * counter;
                SetAlpha(arriving, t);
                SetAlpha(leaving, 1.f - t);
                co_await Seconds(0.1);
            }
        } else {
            VOQDebug::LogWarningFormat("NOT Animating flag change. USA alpha: {0}. Aus Alpha: {1}. Is in Aus: {2}", usa, australia,
                                       inAustralia);
        }

        // Hidden before the sprite is swapped, so the new icon fades in from nothing instead of
        // replacing the old one in view.
        SetAlpha(RaceTrackImageGroup, 0.f);
        SetSprite(RaceTrackImage, SmallIcon(track));
        Play(SoundNames::seriesname);
        for (int step = 1; step <= 5; ++step) {
            co_await Seconds(0.1);
            SetAlpha(RaceTrackImageGroup, 0.2f * static_cast<float>(step));
        }

        // Each step covers a growing share of the gap that is left. From 0.12 to 0.24 the first
        // step gives 0.132 and the second 0.132 + 0.108 * 0.2 = 0.1536. The tenth sets the target
        // itself, so no rounding remains.
        for (int step = 1; step <= 10; ++step) {
            co_await Seconds(0.1);
            if (platform::Image* route = DotsFillImage.Get())
                route->SetFillAmount(step == 10 ? fill
                                                : route->FillAmount() + (fill - route->FillAmount()) * 0.1f * static_cast<float>(step));
        }

        co_await Seconds(0.5);
        SetCurrentTrackMapElement(track);
        co_await Seconds(0.5);
        SetText(RaceStatusText, StatusLine(country, seriesText, raceNumber, REVEALING_RACE_NUMBER_SIZE));
        co_await Seconds(1.0);
    }
    co_await platform::NextFrame();

    // After the animation this changes no marker and so plays nothing; without it, this is the
    // call that lights the pin.
    SetCurrentTrackMapElement(track);
    if (platform::Image* route = DotsFillImage.Get()) route->SetFillAmount(fill);
    SetAlpha(USAFlagGroup, inAustralia ? 0.f : 1.f);
    SetAlpha(AustraliaFlagGroup, inAustralia ? 1.f : 0.f);
    SetAlpha(RaceTrackImageGroup, 1.f);
    SetSprite(RaceTrackImage, SmallIcon(track));
    SetText(RaceStatusText, StatusLine(country, seriesText, raceNumber, SETTLED_RACE_NUMBER_SIZE));
    SetText(RaceNameText, seriesText);
    // The area hidden at the start of the sequence comes back last, once the flag, icon and texts
    // hold their final values.
    SetActive(TopAreaGo, true);
}

/*
 * Loads and draws both boards through the same steps: free the pooled rows, take a read number,
 * ask the backend, and fill rows when the reply arrives. A class tab or the showing itself starts
 * a read; the reply handlers draw the top rows, start the glide and decide on the pinned row. The
 * number in readId_ ties each reply to the board it was asked for. The first row's time or points
 * are kept as the base for the gaps, including that of the pinned row. The best-lap board asks for
 * the own row after the top rows are drawn, whereas the rank board asks for both at once.
 */
#include "ui/shell/LeaderboardsUI.h"

#include <string>

#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/util/EnumHelpers.h"
#include "online/LeaderboardManager.h"
#include "platform/base/Format.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "race/RaceHelpers.h"
#include "ui/race/TrackSelectionUI.h"
#include "ui/shell/AutoScrollDown.h"
#include "ui/shell/LeaderboardEntryUI.h"
#include "ui/shell/UIManager.h"

using CarTypes = GameConstants::CarTypes;
using Tracks = GameConstants::Tracks;
using VOQ::Util::Helpers::EnumHelpers;

// Each toggle is stored as a pointer to member next to its car class, so subscribing and
// unsubscribing walk the same list and cannot drift apart.
const LeaderboardsUI::Tab LeaderboardsUI::TABS[4] = {{&LeaderboardsUI::WingedLeaderboardsTab, CarTypes::WingedCar},
                                                     {&LeaderboardsUI::NonWingedLeaderboardsTab, CarTypes::NonWingedCar},
                                                     {&LeaderboardsUI::MidgetLeaderboardsTab, CarTypes::MidgetCar},
                                                     {&LeaderboardsUI::BBModifiedLeaderboardsTab, CarTypes::BBModifiedCar}};

namespace {

void SetActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (platform::SceneObject* found = object.Get()) found->SetActive(active);
}

template <class T>
void SetActive(const platform::Handle<T>& component, bool active) {
    if (T* found = component.Get()) found->Owner().SetActive(active);
}

std::string SavedPlayerName() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Settings.PlayerName : std::string();
}

std::string ShownName(const std::string& name) {
    return name.empty() ? " - " : name;
}

// The first row minus itself is exactly 0 and gives "-", as does a tie with it; other gaps get a
// plus sign before the formatted time.
std::string TimeDifference(float difference) {
    return difference == 0.f ? "-" : platform::Format("{0}{1}", "+", RaceHelpers::FormatTime(difference));
}

// Falls back to a fixed track when the manager or the track screen is absent, so callers need no
// check.
Tracks SelectedTrack() {
    const UIManager* ui = UIManager::Instance();
    const TrackSelectionUI* tracks = ui ? ui->TrackSelectionUIInstance.Get() : nullptr;
    return tracks ? tracks->SelectedTrack() : Tracks::CushinPushin;
}

}  // namespace

void LeaderboardsUI::Show(bool state) {
    // Asking for the state already held does nothing, so a repeated Show(true) does not read the
    // board again, and a mode changed while showing waits for the next showing.
    if (state == IsShowing()) return;
    SetShowing(state);
    if (state) {
        // Both headings start hidden; ShowBoardContent turns on the one that fits once rows have
        // arrived.
        SetActive(LeaderboardBestTimesHeader, false);
        SetActive(LeaderboardPlayerRankHeader, false);
        SetActive(LeaderboardTabs, mode_ == LeaderboardsUIMode::BestTimes);
        if (platform::SceneObject* area = LeaderboardsParentArea.Get())
            if (platform::RectTransform* rect = platform::RectOf(*area))
                rect->SetAnchoredPosition(mode_ == LeaderboardsUIMode::BestTimes ? LEADERBOARDS_BEST_TIMES_ANCHORED_POSITION
                                                                                 : LEADERBOARDS_MP_PLAYER_RANK_ANCHORED_POSITION);
        // The rank board has no tab whose change could start the read, so it is asked for
        // directly.
        if (mode_ == LeaderboardsUIMode::PlayerMPRank) ShowPlayerRankLeaderboard();
    }
    // Through the tab's own change path: showing reads the winged board, and hiding lets
    // the next showing fire again.
    if (mode_ == LeaderboardsUIMode::BestTimes)
        if (platform::Toggle* winged = WingedLeaderboardsTab.Get()) winged->SetIsOn(state);
}

void LeaderboardsUI::OnEnable() {
    for (const Tab& tab : TABS)
        if (platform::Toggle* toggle = (this->*tab.field).Get()) {
            const CarTypes carType = tab.carType;
            // The car class is copied into the handler, and the subscription is made under this
            // screen so that OnDisable can remove it by the same key.
            toggle->onValueChanged.Add(*this, [this, carType](bool isOn) { OnTabChanged(carType, isOn); });
        }
}

void LeaderboardsUI::OnDisable() {
    for (const Tab& tab : TABS)
        if (platform::Toggle* toggle = (this->*tab.field).Get()) toggle->onValueChanged.RemoveAll(this);
}

void LeaderboardsUI::OnDestroy() {
    // The glide is run on the scroller, not on this screen, so it is stopped here by hand.
    GetWorld().GetScheduler().Kill(_animateToPlayerPositionRoutine);
    _animateToPlayerPositionRoutine.Reset();
}

void LeaderboardsUI::OnTabChanged(CarTypes carType, bool isOn) {
    // Moving from one tab to another reports an "off" and an "on"; ignoring the "off" leaves one
    // read and one sound per move.
    if (!isOn) return;
    ShowBestTimesLeaderboard(carType);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::select);
}

// If read 1 is still pending when a tab change begins read 2, the reply to 1 compares 1 with 2 and
// is dropped.
std::uint64_t LeaderboardsUI::BeginRead() {
    return ++readId_;
}

void LeaderboardsUI::FreeAllEntries() {
    for (const platform::Handle<LeaderboardEntryUI>& entry : _leaderboardEntries)
        if (LeaderboardEntryUI* row = entry.Get()) row->SetIsAvailable(true);
}

// The rows returned are still marked free, so the caller must take each one it fills with
// SetIsAvailable(false); otherwise a second call hands out the same rows. With 60 free rows and
// 100 needed, 40 are built. The result can be longer than asked for, as all free rows are
// returned.
std::vector<LeaderboardEntryUI*> LeaderboardsUI::GetAvailableEntries(int amountNeeded) {
    std::vector<LeaderboardEntryUI*> free;
    for (const platform::Handle<LeaderboardEntryUI>& entry : _leaderboardEntries)
        if (LeaderboardEntryUI* row = entry.Get(); row && row->IsAvailable()) free.push_back(row);
    const AutoScrollDown* scroller = LeaderboardsAutoScrollRef.Get();
    platform::SceneObject* content = scroller ? scroller->ContentArea.Get() : nullptr;
    // A template without a build function ends the loop at once and the result may be too short,
    // which is why the callers also bound their loops by the number of entries.
    while (static_cast<int>(free.size()) < amountNeeded && LeaderboardsEntryTemplate.build) {
        platform::SceneObject& object = GetWorld().Instantiate(LeaderboardsEntryTemplate, {}, platform::math::Identity(), content);
        LeaderboardEntryUI* row = object.GetComponent<LeaderboardEntryUI>();
        if (!row) throw std::runtime_error("Component of type 'LeaderboardEntryUI' is missing");
        // Set before the row is first filled, because the fill reads this colour for its gap
        // columns.
        row->LapDifferenceTextColour = LapDifferenceTextColour;
        row->SetIsAvailable(true);
        _leaderboardEntries.emplace_back(row);
        free.push_back(row);
    }
    return free;
}

void LeaderboardsUI::ShowBestTimesLeaderboard(CarTypes carType) {
    const Tracks track = SelectedTrack();
    if (platform::Text* title = LeaderboardTitleText.Get()) title->SetText(EnumHelpers::Description(track));
    if (platform::Image* icon = TrackIconImage.Get()) {
        if (const UIManager* ui = UIManager::Instance())
            icon->SetSprite(ui->GetSpriteForTrack(track, UIManager::TrackIconType::Transparent));
        icon->Owner().SetActive(true);
    }
    // The status background covers the wait, and OnTopRows takes it away; the rows and the pinned
    // row of the previous board are hidden now, before the reply.
    SetActive(LeaderboardsStatusBg, true);
    SetActive(NoLeaderboardsAvailableText, false);
    SetActive(PlayerStaticEntry, false);
    FreeAllEntries();

    bestTime_ = 0.f;
    // Taken before the request goes out, so that even a reply delivered during the call carries
    // the current number.
    const std::uint64_t read = BeginRead();
    if (LeaderboardManager* boards = LeaderboardManager::Instance()) {
        // The reply may outlive the screen, so the callback holds a handle and tests it before it
        // touches any member.
        platform::Handle<LeaderboardsUI> self(this);
        boards->GetLeaderboardsData(
            carType, track,
            [self, read, carType, track](const std::vector<LeaderboardBestLapTimeData>& rows) {
                if (self && self->readId_ == read) self->OnTopRows(rows, carType, track);
            },
            false, RESULTS_TO_SHOW);
    } else {
        // With no manager there will be no reply; drawing an empty board here shows the "none
        // available" text and removes the status background.
        OnTopRows({}, carType, track);
    }
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->SendCustomEvent("AccessLeaderboard", AnalyticsData{{"SelectedCarType", EnumHelpers::Description(carType)},
                                                                      {"SelectedTrack", EnumHelpers::Description(track)}});
}

// The "none available" text and the board's own parts are exact opposites, so an empty reply never
// leaves a heading over an empty list.
void LeaderboardsUI::ShowBoardContent(bool hasRows, platform::SceneObject* heading) {
    SetActive(NoLeaderboardsAvailableText, !hasRows);
    if (heading) heading->SetActive(hasRows);
    SetActive(LeaderboardTitleText, hasRows);
    if (const AutoScrollDown* scroller = LeaderboardsAutoScrollRef.Get()) SetActive(scroller->ContentArea, hasRows);
}

// The car class and track come from the request, not from the current selection, so the follow-up
// for the own row asks about the same board.
void LeaderboardsUI::OnTopRows(const std::vector<LeaderboardBestLapTimeData>& rows, CarTypes carType, Tracks track) {
    const bool hasRows = !rows.empty();
    ShowBoardContent(hasRows, LeaderboardBestTimesHeader.Get());
    SetActive(TrackIconImage, hasRows);
    const std::vector<LeaderboardEntryUI*> entries = GetAvailableEntries(static_cast<int>(rows.size()));
    const std::string player = SavedPlayerName();
    // Stays 0 if the player is not among the rows, which sends the glide to the first row. If
    // several rows carry the name, the last one counts.
    int ownIndex = 0;
    for (std::size_t i = 0; i < rows.size() && i < entries.size(); ++i) {
        const LeaderboardBestLapTimeData& row = rows[i];
        bestTime_ = rows.front().BestLapTime;
        LeaderboardEntryUI& entry = *entries[i];
        entry.SetIsAvailable(false);
        // Blank names are replaced before the comparison, so with no saved name a nameless row
        // does not count as the player's own.
        const std::string name = ShownName(row.PlayerName);
        const bool own = name == player;
        if (own) ownIndex = static_cast<int>(i);
        // Laps of 14.0 and 14.5 s give differences of 0 and 0.5: the first row shows "-", the
        // second a plus and the formatted 0.5.
        const float difference = row.BestLapTime - bestTime_;
        entry.SetupBestTimeEntry(static_cast<int>(i), name, RaceHelpers::FormatTime(row.BestLapTime), TimeDifference(difference),
                                 difference == 0.f, own);
    }
    SetActive(LeaderboardsStatusBg, false);
    // Row numbers for the glide count from 1, hence the added one.
    ScrollToRow(ownIndex + 1, static_cast<int>(rows.size()));

    if (LeaderboardManager* boards = LeaderboardManager::Instance()) {
        platform::Handle<LeaderboardsUI> self(this);
        // Keeps the current number instead of beginning a new read: the own row belongs to this
        // board and is dropped together with it.
        const std::uint64_t read = readId_;
        boards->GetLeaderboardsData(
            carType, track,
            [self, read](const std::vector<LeaderboardBestLapTimeData>& own) {
                if (self && self->readId_ == read) self->OnOwnRow(own);
            },
            true, 1);
    }
}

void LeaderboardsUI::OnOwnRow(const std::vector<LeaderboardBestLapTimeData>& rows) {
    if (rows.size() != 1) return;
    const LeaderboardBestLapTimeData& row = rows.front();
    // Positions count from 0: 99 is the hundredth row and already in the list, while 100 is the
    // first outside it and is pinned, reading "101".
    const bool pinned = row.Position >= RESULTS_TO_SHOW;
    SetActive(PlayerStaticEntry, pinned);
    if (!pinned) return;
    if (LeaderboardEntryUI* entry = PlayerStaticEntry.Get()) {
        // bestTime_ is already set here, because this request is sent after the top rows were
        // drawn.
        const float difference = row.BestLapTime - bestTime_;
        entry->LapDifferenceTextColour = LapDifferenceTextColour;
        entry->SetupBestTimeEntry(row.Position, row.PlayerName, RaceHelpers::FormatTime(row.BestLapTime), TimeDifference(difference),
                                  difference == 0.f, true);
    }
}

void LeaderboardsUI::ShowPlayerRankLeaderboard() {
    SetActive(TrackIconImage, false);
    if (platform::Text* title = LeaderboardTitleText.Get()) title->SetText("Player Rank");
    SetActive(LeaderboardsStatusBg, true);
    SetActive(NoLeaderboardsAvailableText, false);
    SetActive(PlayerStaticEntry, false);
    FreeAllEntries();

    // Zero also means "no first row known yet", which OnOwnRank relies on.
    bestRank_ = 0;
    const std::uint64_t read = BeginRead();
    if (LeaderboardManager* boards = LeaderboardManager::Instance()) {
        platform::Handle<LeaderboardsUI> self(this);
        boards->GetRankLeaderboardData(
            [self, read](const std::vector<LeaderboardPlayerRankData>& rows) {
                if (self && self->readId_ == read) self->OnTopRanks(rows);
            },
            false, RESULTS_TO_SHOW);
        // Sent without waiting for the top rows, so the two replies may come in either order. This
        // one is not dropped when outdated; it passes on whether it is current, since the points
        // are wanted either way.
        boards->GetRankLeaderboardData(
            [self, read](const std::vector<LeaderboardPlayerRankData>& rows) {
                if (self) self->OnOwnRank(rows, self->readId_ == read);
            },
            true, 1);
    } else {
        OnTopRanks({});
    }
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendCustomEvent("AccessMultiplayerRankLeaderboard");
}

void LeaderboardsUI::OnTopRanks(const std::vector<LeaderboardPlayerRankData>& rows) {
    ShowBoardContent(!rows.empty(), LeaderboardPlayerRankHeader.Get());
    const std::vector<LeaderboardEntryUI*> entries = GetAvailableEntries(static_cast<int>(rows.size()));
    const std::string player = SavedPlayerName();
    int ownIndex = 0;
    for (std::size_t i = 0; i < rows.size() && i < entries.size(); ++i) {
        const LeaderboardPlayerRankData& row = rows[i];
        bestRank_ = rows.front().PlayerRank;
        LeaderboardEntryUI& entry = *entries[i];
        entry.SetIsAvailable(false);
        const std::string name = ShownName(row.PlayerName);
        const bool own = name == player;
        if (own) ownIndex = static_cast<int>(i);
        // Points fall down the list, so the gap carries its own minus sign: 1150 behind a first
        // row of 1200 gives -50, and no sign is added.
        const float difference = static_cast<float>(row.PlayerRank - bestRank_);
        entry.SetupPlayerRankEntry(static_cast<int>(i), name, std::to_string(row.PlayerRank),
                                   difference == 0.f ? "-" : platform::Format("{0}", difference), difference == 0.f, own);
    }
    SetActive(LeaderboardsStatusBg, false);
    ScrollToRow(ownIndex + 1, static_cast<int>(rows.size()));
}

void LeaderboardsUI::OnOwnRank(const std::vector<LeaderboardPlayerRankData>& rows, bool current) {
    // Unless exactly one row comes back, the local points and the pinned row stay as they are.
    if (rows.size() != 1) return;
    const LeaderboardPlayerRankData& row = rows.front();
    // The backend's points are the truth whichever board is drawn now.
    if (ApplicationManager* application = ApplicationManager::Instance()) application->MultiPlayerXp = row.PlayerRank;
    if (!current) return;
    const bool pinned = row.Position >= RESULTS_TO_SHOW;
    SetActive(PlayerStaticEntry, pinned);
    if (!pinned) return;
    if (LeaderboardEntryUI* entry = PlayerStaticEntry.Get()) {
        const float difference = static_cast<float>(row.PlayerRank - bestRank_);
        // While the first row's points are unknown the difference would just be the player's full
        // points, so "-" is shown instead.
        const bool none = difference == 0.f || bestRank_ == 0;
        entry->LapDifferenceTextColour = LapDifferenceTextColour;
        entry->SetupPlayerRankEntry(row.Position, row.PlayerName, std::to_string(row.PlayerRank),
                                    none ? "-" : platform::Format("{0}", difference), difference == 0.f, true);
    }
}

void LeaderboardsUI::ScrollToRow(int rowNumber, int rowCount) {
    AutoScrollDown* scroller = LeaderboardsAutoScrollRef.Get();
    if (!scroller) return;
    platform::Scheduler& scheduler = GetWorld().GetScheduler();
    // A glide cut short would leave the list locked, and two would pull it apart.
    if (_animateToPlayerPositionRoutine.IsRunning()) {
        scheduler.Kill(_animateToPlayerPositionRoutine);
        scroller->ReleaseScrolling();
    }
    // The first row that still exists serves as the sample for the row height, whether it is in
    // use or free; with an empty pool the pointer stays null.
    const platform::RectTransform* rowRect = nullptr;
    for (const platform::Handle<LeaderboardEntryUI>& entry : _leaderboardEntries)
        if (const LeaderboardEntryUI* row = entry.Get()) {
            rowRect = row->Rect();
            break;
        }
    // The handle is kept so that the next board, or the end of the screen, can stop this glide.
    _animateToPlayerPositionRoutine = scheduler.Run(
        *scroller, scroller->AnimateToElementPosition(rowNumber, rowCount, LEADERBOARD_ELEMENTS_REQUIRED_TO_AUTO_SCROLL, rowRect));
}

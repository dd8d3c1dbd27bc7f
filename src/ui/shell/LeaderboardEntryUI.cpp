/*
 * Fills one leaderboard row in a fixed order: clear all texts, write the pair of columns that
 * belongs to the board, then finish with what both boards share. The last step reads the texts
 * back to decide what shows, so the columns must be written before it. Widgets that are not set
 * are skipped.
 */
#include "ui/shell/LeaderboardEntryUI.h"

#include <initializer_list>

#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace {

std::string SavedPlayerName() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Settings.PlayerName : std::string();
}

void Write(const platform::Handle<platform::Text>& field, const std::string& text) {
    if (platform::Text* shown = field.Get()) shown->SetText(text);
}

void Colour(const platform::Handle<platform::Text>& field, const platform::Color& color) {
    if (platform::Text* shown = field.Get()) shown->SetColor(color);
}

}  // namespace

// The flag and the visibility are opposites and change together here, so taking a row from the
// pool also shows it.
void LeaderboardEntryUI::SetIsAvailable(bool available) {
    _isAvailable = available;
    Owner().SetActive(!available);
}

platform::RectTransform* LeaderboardEntryUI::Rect() const {
    return platform::RectOf(Owner());
}

// Emptying the texts matters as much as hiding them, since Finish shows a field again by its
// content.
void LeaderboardEntryUI::Clear() {
    for (const auto* field : {&NameText, &PositionText, &TimeText, &TimeDifferenceText, &RankText, &RankDifferenceText})
        if (platform::Text* text = field->Get()) {
            text->SetText("");
            text->Owner().SetActive(false);
        }
}

void LeaderboardEntryUI::SetupBestTimeEntry(int placement, const std::string& playerName, const std::string& time,
                                            const std::string& timeDifference, bool isFirst, bool isPlayerChunk) {
    Clear();
    Write(TimeText, time);
    Write(TimeDifferenceText, timeDifference);
    Finish(placement, playerName, isFirst, isPlayerChunk);
}

void LeaderboardEntryUI::SetupPlayerRankEntry(int placement, const std::string& playerName, const std::string& rank,
                                              const std::string& rankDifference, bool isFirst, bool isPlayerChunk) {
    Clear();
    Write(RankText, rank);
    Write(RankDifferenceText, rankDifference);
    Finish(placement, playerName, isFirst, isPlayerChunk);
}

void LeaderboardEntryUI::Finish(int placement, const std::string& playerName, bool isFirst, bool isPlayerChunk) {
    _position = placement;
    // Placements count from 0, so placement 0 reads "1".
    Write(PositionText, std::to_string(placement + 1));
    Write(NameText, playerName);

    // A row is the player's own if the caller says so or if its name equals the saved one.
    const bool own = isPlayerChunk || playerName == SavedPlayerName();
    // Placement 1, shown as "2", takes the alternate colour; 0 and 2 take the default.
    const platform::Color& byParity =
        placement % 2 != 0 ? GameConstants::LIST_RESULTS_ALTERNATE_TEXT_COLOUR : GameConstants::LIST_RESULTS_DEFAULT_TEXT_COLOUR;
    const platform::Color& main = own ? GameConstants::LIST_RESULTS_PLAYER_TEXT_COLOUR : byParity;
    for (const auto* field : {&NameText, &PositionText, &TimeText, &RankText}) Colour(*field, main);
    Colour(TimeDifferenceText, LapDifferenceTextColour);
    // The first row's rank gap blends in with the row's parity colour, even on the player's own
    // row, while the time gap keeps the gap colour.
    Colour(RankDifferenceText, isFirst ? byParity : LapDifferenceTextColour);
    if (platform::Image* highlight = BackgroundImage.Get()) highlight->SetEnabled(own);

    // Has to come last: a best-time row has empty rank texts by now, so those two columns stay
    // hidden.
    for (const auto* field : {&NameText, &PositionText, &TimeText, &TimeDifferenceText, &RankText, &RankDifferenceText})
        if (platform::Text* text = field->Get()) text->Owner().SetActive(!text->GetText().empty());
}

#include <string>
#include <vector>

#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/race/HotLapsResultElement.h"
#include "ui/race/SinglePlayerResultElement.h"
#include "ui/shell/UIManager.h"

using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;

namespace {

constexpr float PANEL_WIDTH = 1200.f;
constexpr float PANEL_HEIGHT = 660.f;
constexpr float SIDE_WIDTH = 300.f;  ///< the left column: title, track, personal best and buttons
constexpr float TABLE_WIDTH = PANEL_WIDTH - SIDE_WIDTH - 3.f * Theme::MARGIN;
constexpr float ROW_HEIGHT = 38.f;
constexpr float ROW_GAP = 4.f;
constexpr float HEADER_HEIGHT = 34.f;
constexpr int HOT_LAPS_ROWS = 8;
constexpr int SINGLE_RACE_ROWS = 11;  ///< a full field: ten AI cars and the player

struct Column {
    const char* heading;
    float width;
    platform::Alignment alignment;
};

// A row's cells left to right; answers the texts in column order.
std::vector<platform::Text*> Cells(platform::World& world, SceneObject& row, const std::vector<Column>& columns, TextStyle style,
                                   bool literalSecond) {
    std::vector<platform::Text*> texts;
    float x = Theme::GAP;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        platform::Text& text =
            ScreenKit::Label(world, row, "Cell" + std::to_string(i), "", style, columns[i].alignment, literalSecond && i == 1);
        text.SetWrap(false);
        text.SetOverflow(platform::Text::Overflow::Truncate);
        RectOf(text.Owner())->SetAnchors({0.f, 0.f}, {0.f, 1.f});
        RectOf(text.Owner())->SetPivot({0.f, 0.5f});
        RectOf(text.Owner())->SetAnchoredPosition({x, 0.f});
        RectOf(text.Owner())->SetSizeDelta({columns[i].width - Theme::GAP, 0.f});
        x += columns[i].width;
        texts.push_back(&text);
    }
    return texts;
}

SceneObject& Table(platform::World& world, SceneObject& parent, const std::string& name, const std::vector<Column>& columns) {
    SceneObject& table = ScreenKit::Node(world, parent, name);
    RectOf(table)->Place({1.f, 1.f}, {-Theme::MARGIN, -Theme::MARGIN}, {TABLE_WIDTH, PANEL_HEIGHT - 2.f * Theme::MARGIN});
    SceneObject& header = ScreenKit::Node(world, table, "Header");
    RectOf(header)->Place({0.f, 1.f}, {0.f, 0.f}, {TABLE_WIDTH, HEADER_HEIGHT});
    const std::vector<platform::Text*> headings = Cells(world, header, columns, TextStyle::Small, false);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        headings[i]->SetText(columns[i].heading);
        headings[i]->SetFont(Theme::BODY_BOLD_FONT);
    }
    return table;
}

SceneObject& Row(platform::World& world, SceneObject& table, int index, const platform::Sprite& plate) {
    platform::Image& row = ScreenKit::Icon(world, table, "Row" + std::to_string(index + 1), plate, {1.f, 1.f, 1.f, 1.f});
    row.SetType(platform::Image::Type::Sliced);
    RectOf(row.Owner())
        ->Place({0.f, 1.f}, {0.f, -HEADER_HEIGHT - static_cast<float>(index) * (ROW_HEIGHT + ROW_GAP)}, {TABLE_WIDTH, ROW_HEIGHT});
    row.Owner().SetActive(false);
    return row.Owner();
}

platform::Sprite Plate(platform::SpriteLibrary& art, const std::string& path) {
    platform::Sprite sprite = art.Get(path);
    sprite.border = {24.f, 16.f, 16.f, 16.f};
    return sprite;
}

}  // namespace

void BuildResultsScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    SceneObject* made = nullptr;
    EndOfGameUI& results = ScreenKit::MakeScreen<EndOfGameUI>(world, shell.screens.Owner(), "EndOfGame", made);
    SceneObject& page = *made;
    platform::Image& scrim = ScreenKit::Panel(world, page, "Scrim", Theme::SCRIM, 0.f);
    scrim.SetRaycastTarget(false);
    platform::Image& main = ScreenKit::Panel(world, page, "MainBg", Theme::PANEL);
    RectOf(main.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, {PANEL_WIDTH, PANEL_HEIGHT});
    SceneObject& panel = main.Owner();

    // Left column.
    platform::Text& title = ScreenKit::Label(world, panel, "Title", "RESULTS", TextStyle::Title);
    RectOf(title.Owner())->Place({0.f, 1.f}, {Theme::MARGIN, -Theme::MARGIN}, {SIDE_WIDTH, 56.f});
    platform::Image& trackWell = ScreenKit::Panel(world, panel, "TrackWell", Theme::PANEL_DEEP);
    RectOf(trackWell.Owner())->Place({0.f, 1.f}, {Theme::MARGIN, -Theme::MARGIN - 56.f - Theme::GAP}, {SIDE_WIDTH, 200.f});
    platform::Image& track = ScreenKit::Icon(world, trackWell.Owner(), "Track", {}, Theme::INK);
    RectOf(track.Owner())->Stretch(Theme::GAP);
    platform::Image& best = ScreenKit::Panel(world, panel, "PersonalBest", Theme::PANEL_RAISED);
    RectOf(best.Owner())->Place({0.f, 1.f}, {Theme::MARGIN, -Theme::MARGIN - 56.f - 200.f - 2.f * Theme::GAP}, {SIDE_WIDTH, 64.f});
    platform::Text& bestText = ScreenKit::Label(world, best.Owner(), "Text", "", TextStyle::BodyBold, platform::Alignment::MiddleCenter);
    bestText.SetColor(Theme::YELLOW);
    bestText.SetFontSize(Theme::BODY_SIZE - 2.f);
    bestText.SetWrap(false);
    RectOf(bestText.Owner())->Stretch(Theme::GAP / 2.f);

    platform::Button& restart = ScreenKit::MakeButton(world, panel, "RestartButton", "RESTART", ScreenKit::ButtonStyle::Primary);
    RectOf(restart.Owner())
        ->Place({0.f, 0.f}, {Theme::MARGIN, Theme::MARGIN + Theme::TOUCH_TARGET + Theme::GAP}, {SIDE_WIDTH, Theme::TOUCH_TARGET});
    platform::Button& close = ScreenKit::MakeButton(world, panel, "CloseButton", "MENU", ScreenKit::ButtonStyle::Secondary);
    RectOf(close.Owner())->Place({0.f, 0.f}, {Theme::MARGIN, Theme::MARGIN}, {SIDE_WIDTH, Theme::TOUCH_TARGET});

    // The tables, right of it.
    const platform::Sprite plate = Plate(art, "Race/ResultRow"), ownPlate = Plate(art, "Race/ResultRowPlayer");
    const float third = TABLE_WIDTH / 3.f;
    SceneObject& hotLaps = Table(world, panel, "HotLaps",
                                 {{"LAP", third * 0.6f, platform::Alignment::MiddleLeft},
                                  {"TIME", third * 1.2f, platform::Alignment::MiddleLeft},
                                  {"DIFFERENCE", third * 1.2f, platform::Alignment::MiddleLeft}});
    std::vector<platform::Handle<HotLapsResultElement>> lapRows;
    for (int i = 0; i < HOT_LAPS_ROWS; ++i) {
        SceneObject& row = Row(world, hotLaps, i, plate);
        const std::vector<platform::Text*> cells = Cells(world, row,
                                                         {{"", third * 0.6f, platform::Alignment::MiddleLeft},
                                                          {"", third * 1.2f, platform::Alignment::MiddleLeft},
                                                          {"", third * 1.2f, platform::Alignment::MiddleLeft}},
                                                         TextStyle::BodyBold, false);
        cells[0]->SetColor(Theme::INK_DIM);
        HotLapsResultElement& element = row.AddComponent<HotLapsResultElement>();
        element.LapIndexText = cells[0];
        element.LapTimeText = cells[1];
        element.LapDifferenceText = cells[2];
        lapRows.emplace_back(&element);
    }
    const std::vector<Column> single = {{"POS", 70.f, platform::Alignment::MiddleLeft},
                                        {"DRIVER", TABLE_WIDTH - 70.f - 2.f * 170.f - Theme::GAP, platform::Alignment::MiddleLeft},
                                        {"TOTAL", 170.f, platform::Alignment::MiddleRight},
                                        {"BEST LAP", 170.f, platform::Alignment::MiddleRight}};
    SceneObject& singleRace = Table(world, panel, "SingleRace", single);
    std::vector<platform::Handle<SinglePlayerResultElement>> raceRows;
    for (int i = 0; i < SINGLE_RACE_ROWS; ++i) {
        SceneObject& row = Row(world, singleRace, i, plate);
        const std::vector<platform::Text*> cells = Cells(world, row, single, TextStyle::BodyBold, true);
        cells[0]->SetFont(Theme::DISPLAY_FONT);
        cells[0]->SetSlant(Theme::DISPLAY_SLANT);
        cells[0]->SetColor(Theme::YELLOW);
        SinglePlayerResultElement& element = row.AddComponent<SinglePlayerResultElement>();
        element.BgImage = row.GetComponent<platform::Image>();
        element.FinishPositionText = cells[0];
        element.DriverNameText = cells[1];
        element.TotalRaceTimeText = cells[2];
        element.BestLapTimeText = cells[3];
        raceRows.emplace_back(&element);
    }
    SceneObject& online = ScreenKit::Node(world, panel, "MultiPlayer");
    online.SetActive(false);

    results.MainBg = &panel;
    results.TrackImage = &track;
    results.HotLapsEndOfRaceBgGo = &hotLaps;
    results.HotLapsResultElements = lapRows;
    results.SinglePlayerEndOfRaceBgGo = &singleRace;
    results.SinglePlayerResultElements = raceRows;
    results.DefaultRaceResultBg = plate;
    results.PlayerRaceResultBg = ownPlate;
    results.MultiPlayerEndOfRaceBgGo = &online;
    results.CloseGameButton = &close;
    results.RestartGameButton = &restart;
    results.RestartGameButtonText = ScreenKit::CaptionOf(restart.Owner());
    results.BestLapTimeEverGo = &best.Owner();
    results.BestLapTimeEverText = &bestText;
    results.FasterLapTimeTextColour = Theme::GREEN;
    results.SlowerLapTimeTextColour = Theme::DANGER;
    results.SameLapTimeTextColour = Theme::INK_DIM;
    shell.ui.EndOfGameUIInstance = &results;
}

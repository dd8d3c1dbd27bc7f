/*
 * Builds the end-of-race screen: a left column with title, track, personal best and buttons, and
 * on its right three tables for hot laps, single races and online races. The tables share one
 * rectangle, so they are meant to be shown one at a time. Each table is a header plus a fixed pool
 * of rows, created hidden, whose cells are cut from a list of columns and wired by index into a
 * result element. Nothing is filled with results here. The builder hands the tables, row handles,
 * plates and buttons to EndOfGameUI and registers that screen with the shell at the very end.
 */
#include <string>
#include <vector>

#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "online/MultiPlayerResultElement.h"
#include "online/PhotonManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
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
// The three margins are the one left of the side column, the one between it and the table, and the
// one right of the table.
constexpr float TABLE_WIDTH = PANEL_WIDTH - SIDE_WIDTH - 3.f * Theme::MARGIN;
// With the gap a row takes 42 units. Eleven rows under the header end at 34 + 11 * 38 + 10 * 4 =
// 492, which has to fit the panel's 660 less two margins.
constexpr float ROW_HEIGHT = 38.f;
constexpr float ROW_GAP = 4.f;
constexpr float HEADER_HEIGHT = 34.f;
constexpr int HOT_LAPS_ROWS = 8;
constexpr int SINGLE_RACE_ROWS = 11;                             ///< a full field: ten AI cars and the player
constexpr int ONLINE_ROWS = PhotonManager::MAX_PLAYERS_IN_ROOM;  ///< every player of a full room
// With its gap an online row takes 36 units instead of 42, so each row added to a full room costs
// that much of the table's height.
constexpr float ONLINE_ROW_HEIGHT = 33.f;                        ///< a full room's rows fit the table
constexpr float ONLINE_ROW_GAP = 3.f;
constexpr float ONLINE_TEXT_SIZE = 22.f;
constexpr float STATUS_ICON_SIZE = 24.f;

// Describes one column for both the header and the rows. The rows use just the width and
// alignment, which is why the heading may be empty there.
struct Column {
    const char* heading;
    float width;
    platform::Alignment alignment;
};

// A row's cells left to right; answers the texts in column order.
std::vector<platform::Text*> Cells(platform::World& world, SceneObject& row, const std::vector<Column>& columns, TextStyle style,
                                   bool literalSecond) {
    std::vector<platform::Text*> texts;
    // Each text starts one gap into its column and is one gap narrower, so it ends exactly on the
    // column's right border. For a first column of 70, the text runs from GAP to 70 and the next
    // one starts at 70 + GAP.
    float x = Theme::GAP;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        platform::Text& text =
            ScreenKit::Label(world, row, "Cell" + std::to_string(i), "", style, columns[i].alignment, literalSecond && i == 1);
        // Neighbouring cells have no clip between them, so a long name must be cut at its own
        // width or it would run into the times.
        text.SetWrap(false);
        text.SetOverflow(platform::Text::Overflow::Truncate);
        // Anchored to the row's left edge over its full height, so the same code serves the header
        // and both row heights.
        RectOf(text.Owner())->SetAnchors({0.f, 0.f}, {0.f, 1.f});
        RectOf(text.Owner())->SetPivot({0.f, 0.5f});
        RectOf(text.Owner())->SetAnchoredPosition({x, 0.f});
        RectOf(text.Owner())->SetSizeDelta({columns[i].width - Theme::GAP, 0.f});
        x += columns[i].width;
        texts.push_back(&text);
    }
    return texts;
}

// Makes the table's root in the panel's upper right corner and its header, but no rows. The rows
// added later must use the same columns, or their values will not line up with the headings.
SceneObject& Table(platform::World& world, SceneObject& parent, const std::string& name, const std::vector<Column>& columns) {
    SceneObject& table = ScreenKit::Node(world, parent, name);
    RectOf(table)->Place({1.f, 1.f}, {-Theme::MARGIN, -Theme::MARGIN}, {TABLE_WIDTH, PANEL_HEIGHT - 2.f * Theme::MARGIN});
    SceneObject& header = ScreenKit::Node(world, table, "Header");
    RectOf(header)->Place({0.f, 1.f}, {0.f, 0.f}, {TABLE_WIDTH, HEADER_HEIGHT});
    // Cells answers one text per column in the same order, so the index below fits both lists.
    const std::vector<platform::Text*> headings = Cells(world, header, columns, TextStyle::Small, false);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        headings[i]->SetText(columns[i].heading);
        headings[i]->SetFont(Theme::BODY_BOLD_FONT);
    }
    return table;
}

// Places a row by its index, counted from 0: the first sits 34 below the table's top, the second
// 76, the eleventh 454. Nothing checks the index against the table's height. The row comes back
// inactive, and the caller adds its cells and element.
SceneObject& Row(platform::World& world, SceneObject& table, int index, const platform::Sprite& plate) {
    platform::Image& row = ScreenKit::Icon(world, table, "Row" + std::to_string(index + 1), plate, {1.f, 1.f, 1.f, 1.f});
    // Sliced drawing stretches the middle of the plate across the wide row and leaves its borders
    // unstretched.
    row.SetType(platform::Image::Type::Sliced);
    RectOf(row.Owner())
        ->Place({0.f, 1.f}, {0.f, -HEADER_HEIGHT - static_cast<float>(index) * (ROW_HEIGHT + ROW_GAP)}, {TABLE_WIDTH, ROW_HEIGHT});
    row.Owner().SetActive(false);
    return row.Owner();
}

// Sets the border on a copy, so the library's own sprite keeps whatever border it had. Without
// one, the sliced rows would have no fixed edges.
platform::Sprite Plate(platform::SpriteLibrary& art, const std::string& path) {
    platform::Sprite sprite = art.Get(path);
    sprite.border = {24.f, 16.f, 16.f, 16.f};
    return sprite;
}

// The online table: place, the player's state, name, times and rank points, a row for
// every player of a full room.
std::vector<platform::Handle<MultiPlayerResultElement>> OnlineRows(platform::World& world, SceneObject& table,
                                                                   const std::vector<Column>& columns, const platform::Sprite& plate) {
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    // Fetched once before the loop, then given to every row's element, which needs all three to
    // show a change of state.
    const platform::Sprite idle = art.Get("Room/Idle"), restarting = art.Get("Room/Restarting"), gone = art.Get("Room/Disconnected");
    std::vector<platform::Handle<MultiPlayerResultElement>> rows;
    for (int i = 0; i < ONLINE_ROWS; ++i) {
        platform::Image& plateImage = ScreenKit::Icon(world, table, "Row" + std::to_string(i + 1), plate, {1.f, 1.f, 1.f, 1.f});
        plateImage.SetType(platform::Image::Type::Sliced);
        SceneObject& row = plateImage.Owner();
        // Same scheme as Row, but with the tighter online pitch: the tops lie at 34, 70, 106 and
        // so on.
        RectOf(row)->Place({0.f, 1.f}, {0.f, -HEADER_HEIGHT - static_cast<float>(i) * (ONLINE_ROW_HEIGHT + ONLINE_ROW_GAP)},
                           {TABLE_WIDTH, ONLINE_ROW_HEIGHT});
        platform::CanvasGroup& group = row.AddComponent<platform::CanvasGroup>();
        const std::vector<platform::Text*> cells = Cells(world, row, columns, TextStyle::BodyBold, true);
        // Has to follow Cells, because the text style given there brings its own size.
        for (platform::Text* cell : cells) cell->SetFontSize(ONLINE_TEXT_SIZE);
        cells[0]->SetFont(Theme::DISPLAY_FONT);
        cells[0]->SetSlant(Theme::DISPLAY_SLANT);
        cells[0]->SetColor(Theme::YELLOW);
        platform::Image& icon = ScreenKit::Icon(world, row, "StatusIcon", idle, {1.f, 1.f, 1.f, 1.f});
        // The icon takes the place of the second cell, whose text stays empty. Both start at one
        // gap plus the first column's width, and the column is the icon's size plus a gap, so the
        // icon fills the cell exactly.
        RectOf(icon.Owner())->Place({0.f, 0.5f}, {Theme::GAP + columns[0].width, 0.f}, {STATUS_ICON_SIZE, STATUS_ICON_SIZE});
        // Hidden before the element is added, so the element joins an inactive row and gets its
        // fields while nothing of it is on screen.
        row.SetActive(false);
        MultiPlayerResultElement& element = row.AddComponent<MultiPlayerResultElement>();
        element.BgImage = &plateImage;
        element.StatusIcon = &icon;
        // The indexes follow the order of the online columns; 1 is left out because the icon
        // stands there. Moving or adding a column means changing these too.
        element.FinishPositionText = cells[0];
        element.DriverNameText = cells[2];
        element.TotalRaceTimeText = cells[3];
        element.BestLapTimeText = cells[4];
        element.RankText = cells[5];
        element.GroupInstance = &group;
        element.IdleIcon = idle;
        element.RestartingIcon = restarting;
        element.DisconnectedIcon = gone;
        rows.emplace_back(&element);
    }
    return rows;
}

// Told over the results when too few players voted to race again; a tap anywhere closes it.
SceneObject& NotEnoughPlayers(platform::World& world, SceneObject& page, EndOfGameUI& results) {
    SceneObject& notice = ScreenKit::Node(world, page, "NotEnoughPlayers");
    // Unlike the scrim behind the results, this one takes taps: it is the graphic of a button of
    // its own, stored below as the background button.
    platform::Image& scrim = ScreenKit::Panel(world, notice, "Scrim", Theme::SCRIM, 0.f);
    platform::Button& outside = scrim.Owner().AddComponent<platform::Button>();
    outside.SetTargetGraphic(&scrim);
    platform::Image& box = ScreenKit::Panel(world, notice, "Box", Theme::PANEL_RAISED);
    RectOf(box.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, {600.f, 280.f});
    platform::Text& heading =
        ScreenKit::Label(world, box.Owner(), "Title", "NOT ENOUGH PLAYERS", TextStyle::Heading, platform::Alignment::MiddleCenter);
    RectOf(heading.Owner())->Place({0.5f, 1.f}, {0.f, -Theme::MARGIN}, {540.f, 44.f});
    platform::Text& body =
        ScreenKit::Label(world, box.Owner(), "Text", "Fewer than two drivers voted to race again, so the room has closed.", TextStyle::Body,
                         platform::Alignment::MiddleCenter);
    body.SetColor(Theme::INK_DIM);
    // Starts below the title: the margin, the title's height of 44 and half a gap. A taller title
    // needs the same change here.
    RectOf(body.Owner())->Place({0.5f, 1.f}, {0.f, -Theme::MARGIN - 44.f - Theme::GAP / 2.f}, {520.f, 72.f});
    platform::Button& ok = ScreenKit::MakeButton(world, box.Owner(), "CloseButton", "OK", ScreenKit::ButtonStyle::Primary);
    RectOf(ok.Owner())->Place({0.5f, 0.f}, {0.f, Theme::MARGIN}, {240.f, Theme::TOUCH_TARGET});
    // Stays hidden until the screen shows it; its two buttons are handed over separately, so both
    // need a handler to close it.
    notice.SetActive(false);
    results.NotEnoughPlayersGo = &notice;
    results.NotEnoughPlayersBgButton = &outside;
    results.NotEnoughPlayersCloseButton = &ok;
    return notice;
}

}  // namespace

void BuildResultsScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [results, page] = ScreenKit::MakeScreen<EndOfGameUI>(world, shell.screens.Owner(), "EndOfGame");
    platform::Image& scrim = ScreenKit::Panel(world, page, "Scrim", Theme::SCRIM, 0.f);
    // This scrim just darkens the page and is left out of hit testing.
    scrim.SetRaycastTarget(false);
    platform::Image& main = ScreenKit::Panel(world, page, "MainBg", Theme::PANEL);
    RectOf(main.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, {PANEL_WIDTH, PANEL_HEIGHT});
    SceneObject& panel = main.Owner();

    // Left column.
    platform::Text& title = ScreenKit::Label(world, panel, "Title", "RESULTS", TextStyle::Title);
    RectOf(title.Owner())->Place({0.f, 1.f}, {Theme::MARGIN, -Theme::MARGIN}, {SIDE_WIDTH, 56.f});
    platform::Image& trackWell = ScreenKit::Panel(world, panel, "TrackWell", Theme::PANEL_DEEP);
    // The left column is stacked by hand: every offset repeats the heights above it, 56 for the
    // title and 200 for the track. Changing one of them means changing the offsets below it.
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
    // The two buttons are stacked from the bottom instead: MENU sits on the margin and RESTART one
    // button height and one gap above it.
    RectOf(restart.Owner())
        ->Place({0.f, 0.f}, {Theme::MARGIN, Theme::MARGIN + Theme::TOUCH_TARGET + Theme::GAP}, {SIDE_WIDTH, Theme::TOUCH_TARGET});
    platform::Button& close = ScreenKit::MakeButton(world, panel, "CloseButton", "MENU", ScreenKit::ButtonStyle::Secondary);
    RectOf(close.Owner())->Place({0.f, 0.f}, {Theme::MARGIN, Theme::MARGIN}, {SIDE_WIDTH, Theme::TOUCH_TARGET});

    // The tables, right of it.
    const platform::Sprite plate = Plate(art, "Race/ResultRow"), ownPlate = Plate(art, "Race/ResultRowPlayer");
    // The shares 0.6, 1.2 and 1.2 add up to 3, so the three columns together are exactly as wide
    // as the table. The rows below repeat the shares and must keep the same ones.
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
        // The lap number is dimmed so that the times stand out.
        cells[0]->SetColor(Theme::INK_DIM);
        HotLapsResultElement& element = row.AddComponent<HotLapsResultElement>();
        element.LapIndexText = cells[0];
        element.LapTimeText = cells[1];
        element.LapDifferenceText = cells[2];
        lapRows.emplace_back(&element);
    }
    // The driver's column takes what the fixed ones leave: the table less 70, twice 170 and one
    // gap. That last gap keeps the right-aligned best lap one gap inside the row's edge.
    const std::vector<Column> single = {{"POS", 70.f, platform::Alignment::MiddleLeft},
                                        {"DRIVER", TABLE_WIDTH - 70.f - 2.f * 170.f - Theme::GAP, platform::Alignment::MiddleLeft},
                                        {"TOTAL", 170.f, platform::Alignment::MiddleRight},
                                        {"BEST LAP", 170.f, platform::Alignment::MiddleRight}};
    SceneObject& singleRace = Table(world, panel, "SingleRace", single);
    std::vector<platform::Handle<SinglePlayerResultElement>> raceRows;
    for (int i = 0; i < SINGLE_RACE_ROWS; ++i) {
        SceneObject& row = Row(world, singleRace, i, plate);
        // The second column holds the driver's name here, so it is the one cell drawn literally.
        const std::vector<platform::Text*> cells = Cells(world, row, single, TextStyle::BodyBold, true);
        cells[0]->SetFont(Theme::DISPLAY_FONT);
        cells[0]->SetSlant(Theme::DISPLAY_SLANT);
        cells[0]->SetColor(Theme::YELLOW);
        SinglePlayerResultElement& element = row.AddComponent<SinglePlayerResultElement>();
        // Row puts the plate's image on the row object itself, so it can be fetched from there.
        element.BgImage = row.GetComponent<platform::Image>();
        element.FinishPositionText = cells[0];
        element.DriverNameText = cells[1];
        element.TotalRaceTimeText = cells[2];
        element.BestLapTimeText = cells[3];
        raceRows.emplace_back(&element);
    }
    // The icon's column includes the gap that Cells takes off every text, which leaves exactly the
    // icon's size.
    const float timeWidth = 150.f, rankWidth = 130.f, placeWidth = 60.f, iconWidth = STATUS_ICON_SIZE + Theme::GAP;
    const std::vector<Column> onlineColumns = {
        {"POS", placeWidth, platform::Alignment::MiddleLeft},
        {"", iconWidth, platform::Alignment::MiddleLeft},
        {"DRIVER", TABLE_WIDTH - placeWidth - iconWidth - 2.f * timeWidth - rankWidth - Theme::GAP, platform::Alignment::MiddleLeft},
        {"TOTAL", timeWidth, platform::Alignment::MiddleRight},
        {"BEST LAP", timeWidth, platform::Alignment::MiddleRight},
        {"RANK", rankWidth, platform::Alignment::MiddleRight}};
    SceneObject& online = Table(world, panel, "MultiPlayer", onlineColumns);
    const std::vector<platform::Handle<MultiPlayerResultElement>> onlineRows = OnlineRows(world, online, onlineColumns, plate);
    // Hidden as a whole, header included, because its headings would lie over those of the other
    // tables.
    online.SetActive(false);
    // Added to the page after the main panel, not inside it, so that it covers the results and is
    // not bound to the panel's size.
    NotEnoughPlayers(world, page, results);

    results.MainBg = &panel;
    results.TrackImage = &track;
    results.HotLapsEndOfRaceBgGo = &hotLaps;
    results.HotLapsResultElements = lapRows;
    results.SinglePlayerEndOfRaceBgGo = &singleRace;
    results.SinglePlayerResultElements = raceRows;
    // The rows were all built with the default plate; the player's own plate is handed over here
    // and is not yet on any row.
    results.DefaultRaceResultBg = plate;
    results.PlayerRaceResultBg = ownPlate;
    results.MultiPlayerEndOfRaceBgGo = &online;
    results.MultiPlayerResultElements = onlineRows;
    results.MPDefaultRaceResultBg = plate;
    results.MPPlayerRaceResultBg = ownPlate;
    results.CloseGameButton = &close;
    results.RestartGameButton = &restart;
    // MakeButton answers the button alone, so its caption is looked up to let the screen change
    // the wording.
    results.RestartGameButtonText = ScreenKit::CaptionOf(restart.Owner());
    results.BestLapTimeEverGo = &best.Owner();
    results.BestLapTimeEverText = &bestText;
    results.FasterLapTimeTextColour = Theme::GREEN;
    results.SlowerLapTimeTextColour = Theme::DANGER;
    results.SameLapTimeTextColour = Theme::INK_DIM;
    // Registered last, when every field above is set, so the shell never holds a half-wired
    // screen.
    shell.ui.EndOfGameUIInstance = &results;
}

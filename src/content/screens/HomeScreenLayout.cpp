/*
 * Builds the home screen: a grid of six picture tiles on the left and the game's name at the
 * bottom right, with an area for dragging the car added to the same screen. A constant table
 * describes the tiles, MakeTile turns an entry into a button, and the builder places them by
 * index. The finished buttons are then handed to HomeScreenUI by position, so the table's order
 * and those assignments form one contract.
 */
#include <array>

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
#include "ui/shell/HomeScreenUI.h"
#include "ui/shell/UIManager.h"

using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;

namespace {

// Three rows of two tiles down the left; the menu car turns in the middle of the screen,
// over the game's name at the bottom right.
constexpr Vec2 TILE{250.f, 184.f};
// Measured from the tile's top edge and including the inset above the picture, so the picture
// itself is 120 - 6 = 114 high.
constexpr float PICTURE_HEIGHT = 120.f;
constexpr int COLUMNS = 2;
constexpr float PICTURE_INSET = 6.f;
constexpr float LOGO_SIZE = 84.f;
constexpr float CAPTION_SIZE = Theme::HEADING_SIZE - 4.f;  ///< so that the longest caption keeps clear of the strip's ends

struct Tile {
    const char* name;
    const char* caption;
    const char* picture;
    bool lead;  ///< the main way in: a yellow caption strip
};

// The position in this table decides both the tile's place in the grid and the field it is
// assigned to at the end of BuildHomeScreen. Reordering entries without changing those assignments
// would make a tile open another tile's screen.
constexpr std::array<Tile, 6> TILES{{
    {"SinglePlayerButton", "SINGLE RACE", "Home/SingleRace", true},
    {"HotLapsButton", "HOT LAPS", "Home/HotLaps", false},
    {"CareerButton", "CAREER", "Home/Career", false},
    {"MultiplayerButton", "MULTIPLAYER", "Home/Multiplayer", false},
    {"LeaderboardsButton", "LEADERBOARDS", "Home/Leaderboards", false},
    {"SettingsButton", "SETTINGS", "Home/Settings", false},
}};

platform::Button& MakeTile(platform::World& world, SceneObject& parent, const Tile& tile, platform::SpriteLibrary& art) {
    platform::Image& fill = ScreenKit::Panel(world, parent, tile.name, Theme::PANEL_RAISED);
    SceneObject& object = fill.Owner();
    platform::Button& button = object.AddComponent<platform::Button>();
    button.SetTargetGraphic(&fill);
    button.SetColors(Theme::ControlColors());
    platform::Image& picture = ScreenKit::Icon(world, object, "Picture", art.Get(tile.picture), {1.f, 1.f, 1.f, 1.f});
    RectOf(picture.Owner())->Place({0.5f, 1.f}, {0.f, -PICTURE_INSET}, {TILE.x - 2.f * PICTURE_INSET, PICTURE_HEIGHT - PICTURE_INSET});
    // 184 - 120 - 6 = 58. With the inset below it the strip's top edge lies 64 above the tile's
    // bottom, which is just where the picture ends, so the two meet without a gap or an overlap.
    const float stripHeight = TILE.y - PICTURE_HEIGHT - PICTURE_INSET;
    platform::Image& strip =
        ScreenKit::Panel(world, object, "CaptionStrip", tile.lead ? Theme::YELLOW : Theme::PANEL_RAISED, Theme::SMALL_RADIUS);
    strip.SetRaycastTarget(false);
    RectOf(strip.Owner())->Place({0.5f, 0.f}, {0.f, PICTURE_INSET}, {TILE.x - 2.f * PICTURE_INSET, stripHeight});
    platform::Text& caption =
        ScreenKit::Label(world, strip.Owner(), "Label", tile.caption, TextStyle::Heading, platform::Alignment::MiddleCenter);
    // The lead tile's strip is yellow and needs the dark-on-accent ink; the other strips have the
    // tile's own colour and take the normal ink.
    caption.SetColor(tile.lead ? Theme::INK_ON_ACCENT : Theme::INK);
    caption.SetWrap(false);
    caption.SetFontSize(CAPTION_SIZE);
    return button;
}

}  // namespace

void BuildHomeScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [home, area] = ScreenKit::MakeScreen<HomeScreenUI>(world, shell.screens.Owner(), "HomeScreen");
    AddCarDragArea(world, area, UIManager::UIScreen::HomeScreen);

    SceneObject& logo = ScreenKit::Node(world, area, "Logo");
    // The box is 84 + 34 = 118 high: the name fills the top 84 and the tagline the bottom 30,
    // which leaves 4 between them.
    RectOf(logo)->Place({1.f, 0.f}, {-Theme::MARGIN, Theme::MARGIN}, {440.f, LOGO_SIZE + 34.f});
    platform::Text& name = ScreenKit::Label(world, logo, "Name", "VOSTREL", TextStyle::Title, platform::Alignment::MiddleRight);
    name.SetFontSize(LOGO_SIZE);
    name.SetColor(Theme::YELLOW);
    name.SetWrap(false);
    RectOf(name.Owner())->Place({1.f, 1.f}, {0.f, 0.f}, {440.f, LOGO_SIZE});
    platform::Text& line =
        ScreenKit::Label(world, logo, "Tagline", "DIRT OVAL RACING", TextStyle::Heading, platform::Alignment::MiddleRight);
    line.SetFontSize(Theme::SMALL_SIZE + 4.f);
    line.SetColor(Theme::INK_DIM);
    RectOf(line.Owner())->Place({1.f, 0.f}, {-6.f, 0.f}, {440.f, 30.f});

    SceneObject& grid = ScreenKit::Node(world, area, "Tiles");
    // The division is exact for six tiles in two columns. It rounds down, so an odd number of
    // tiles would need it rounded up, or the grid's box would be one row too short.
    const int rows = static_cast<int>(TILES.size()) / COLUMNS;
    // Gaps are counted between tiles and not around them: 2 * 250 plus one gap wide, 3 * 184 plus
    // two gaps high.
    const Vec2 gridSize{COLUMNS * TILE.x + (COLUMNS - 1) * Theme::GAP, rows * TILE.y + (rows - 1) * Theme::GAP};
    // In the middle of the height under the top bar, so a taller screen leaves no hole above.
    RectOf(grid)->Place({0.f, 0.5f}, {Theme::MARGIN, -Theme::TOP_BAR_HEIGHT / 2.f}, gridSize);
    std::array<platform::Button*, TILES.size()> buttons{};
    for (std::size_t i = 0; i < TILES.size(); ++i) {
        platform::Button& button = MakeTile(world, grid, TILES[i], art);
        // Both divisions are done on integers before the cast, which keeps row and column whole.
        // Tile 3 goes to column 1, row 1, so its corner is at 250 plus a gap across and 184 plus a
        // gap down.
        const float column = static_cast<float>(i % COLUMNS), row = static_cast<float>(i / COLUMNS);
        RectOf(button.Owner())->Place({0.f, 1.f}, {column * (TILE.x + Theme::GAP), -row * (TILE.y + Theme::GAP)}, TILE);
        buttons[i] = &button;
    }
    // The indices follow TILES; the compiler checks neither the order nor the pairing.
    home.SinglePlayerButton = buttons[0];
    home.HotLapsButton = buttons[1];
    home.CareerButton = buttons[2];
    home.MultiplayerButton = buttons[3];
    home.LeaderboardsButton = buttons[4];
    home.SettingsButton = buttons[5];
    shell.ui.HomeScreenUIInstance = &home;
}

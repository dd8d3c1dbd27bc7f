/*
 * Builds the track selection screen: a grid of eight track tiles, a hidden time-of-day panel and a
 * footer strip. Each tile is placed by fractions of the grid, gets its picture from the sprite
 * library by the track's enum name, and is tied to one field of the screen through two arrays read
 * in step. The icon paths must already be known to the library, under the names that
 * TrackIcons::RegisterAll uses. The screen is handed to the shell's UI as the last step, when its
 * fields are filled.
 */
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "content/screens/TrackIcons.h"
#include "core/util/EnumHelpers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/race/TrackSelectionUI.h"
#include "ui/race/TrackToggleElement.h"
#include "ui/shell/UIManager.h"

#include <iterator>

using Tracks = GameConstants::Tracks;
using platform::Alignment;
using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

constexpr int COLUMNS = 4;
constexpr int ROWS = 2;
constexpr float NAME_HEIGHT = 48.f;       ///< the track's name along the bottom of its tile
constexpr float NAME_SIZE = 24.f;         ///< a little under body size, so the longest name fits the narrowest tile
constexpr float FOOTER = 72.f;            ///< the strip below the tiles
constexpr Vec2 TIME_CHOICE{84.f, 104.f};  ///< one time of day on the panel

platform::Toggle& TimeChoice(platform::World& world, SceneObject& panel, const std::string& name, const std::string& caption,
                             const std::string& picture, int index) {
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    platform::Toggle& choice = ScreenKit::ChoiceTile(world, panel, name);
    // Index 1 sits in the middle, with 0 and 2 one tile width plus half a gap to either side, so
    // the row is centred only for three choices.
    const float x = (static_cast<float>(index) - 1.f) * (TIME_CHOICE.x + Theme::GAP * 0.5f);
    RectOf(choice.Owner())->Place({0.5f, 0.5f}, {x, 0.f}, TIME_CHOICE);
    // Glow and picture share a centre. Hung from the tile's top edge, the glow runs from 4 above
    // it to 76 below and the picture from 8 to 64 below, so both centre 36 below; move them
    // together.
    platform::Image& glow = ScreenKit::Icon(world, choice.Owner(), "Glow", art.Get("TimeOfDay/" + picture + "Glow"), {1.f, 1.f, 1.f, 1.f});
    RectOf(glow.Owner())->Place({0.5f, 1.f}, {0.f, 4.f}, {80.f, 80.f});
    platform::Image& icon = ScreenKit::Icon(world, choice.Owner(), "Icon", art.Get("TimeOfDay/" + picture), {1.f, 1.f, 1.f, 1.f});
    RectOf(icon.Owner())->Place({0.5f, 1.f}, {0.f, -8.f}, {56.f, 56.f});
    platform::Text& label = ScreenKit::Label(world, choice.Owner(), "Label", caption, TextStyle::Small, Alignment::MiddleCenter);
    label.SetColor(Theme::INK);
    RectOf(label.Owner())->Place({0.5f, 0.f}, {0.f, 4.f}, {TIME_CHOICE.x, 32.f});
    return choice;
}

}  // namespace

void BuildTrackSelectionScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [screen, area] = ScreenKit::MakeScreen<TrackSelectionUI>(world, shell.screens.Owner(), "TrackSelection");

    SceneObject& grid = ScreenKit::Node(world, area, "Tracks");
    const float top = Theme::TOP_BAR_HEIGHT + Theme::GAP, bottom = Theme::MARGIN + FOOTER + Theme::GAP;
    // Shifting by half the difference makes unequal insets out of one size change. A top of 100
    // and a bottom of 120 would move the grid up by 10 and shorten it by 220.
    RectOf(grid)->SetAnchoredPosition({0.f, (bottom - top) * 0.5f});
    // The added gap makes up for the half gap that each tile gives away on its outer side, so the
    // outermost tiles line up with the screen margin.
    RectOf(grid)->SetSizeDelta({-2.f * Theme::MARGIN + Theme::GAP, -(top + bottom) + Theme::GAP});

    const Tracks tracks[] = {Tracks::CushinPushin,   Tracks::VXM,         Tracks::ElbowsUp,
                             Tracks::Floodplains,    Tracks::TheClip,     Tracks::DownUnderSpeedway,
                             Tracks::AtomicSpeedway, Tracks::SlideJobCity};
    // Must stay in the same order as `tracks`. The fields share one type, so a swapped pair would
    // still compile and bind a tile to the wrong track; the assertion below checks only the count.
    platform::Handle<TrackToggleElement>* fields[] = {&screen.CushinPushinSelection,   &screen.VXMSelection,
                                                      &screen.ElbowsUpSelection,       &screen.FloodplainsSelection,
                                                      &screen.TheClipSelection,        &screen.DownUnderSpeedwaySelection,
                                                      &screen.AtomicSpeedwaySelection, &screen.SlideJobCitySelection};
    static_assert(std::size(tracks) == std::size(fields), "every track needs its tile field");
    static_assert(std::size(tracks) <= COLUMNS * ROWS, "the grid must hold every track");
    for (int i = 0; i < static_cast<int>(std::size(tracks)); ++i) {
        const Tracks track = tracks[i];
        // This name is also the end of the icon's path, so it has to equal the track's name in the
        // track table.
        const std::string name = EnumHelpers::Name(track);
        platform::Toggle& tile = ScreenKit::ChoiceTile(world, grid, name);
        const float column = static_cast<float>(i % COLUMNS), row = static_cast<float>(i / COLUMNS);
        platform::RectTransform* rect = RectOf(tile.Owner());
        // Rows count from the top while anchors count from the bottom, hence the 1 minus. Tile 5
        // is column 1, row 1, and spans 0.25 to 0.5 across and 0 to 0.5 up.
        rect->SetAnchors({column / COLUMNS, 1.f - (row + 1.f) / ROWS}, {(column + 1.f) / COLUMNS, 1.f - row / ROWS});
        rect->SetSizeDelta({-Theme::GAP, -Theme::GAP});
        // The icon keeps its own proportions, centred in the tile above the name.
        const Vec2 iconSize = TrackIcons::SizeOf(TrackIcons::Kind::Small);
        platform::Image& icon =
            ScreenKit::Icon(world, tile.Owner(), "Icon", art.Get("TrackSelectionIconsSmall/" + name), {1.f, 1.f, 1.f, 1.f});
        // Raised by half the name's height, 24, to centre it in the space above the name. The icon
        // is 260 x 150 units, drawn here at about 239 x 138.
        RectOf(icon.Owner())->Place({0.5f, 0.5f}, {0.f, NAME_HEIGHT * 0.5f}, iconSize * 0.92f);
        platform::Text& label =
            ScreenKit::Label(world, tile.Owner(), "Label", EnumHelpers::Description(track), TextStyle::BodyBold, Alignment::MiddleCenter);
        label.SetWrap(false);
        label.SetFontSize(NAME_SIZE);
        // Tied to the whole bottom edge, so the label's width follows the tile's and only its
        // height is fixed.
        RectOf(label.Owner())->SetAnchors({0.f, 0.f}, {1.f, 0.f});
        RectOf(label.Owner())->SetPivot({0.5f, 0.f});
        RectOf(label.Owner())->SetAnchoredPosition({0.f, Theme::GAP * 0.5f});
        RectOf(label.Owner())->SetSizeDelta({-Theme::GAP, NAME_HEIGHT});
        TrackToggleElement& element = tile.Owner().AddComponent<TrackToggleElement>();
        element.Track = track;
        element.TrackToggle = &tile;
        *fields[i] = &element;
    }

    // The time-of-day panel; a pick moves it onto the picked track's tile.
    platform::Image& panel = ScreenKit::Panel(world, area, "TimeOfDay", Theme::PANEL_DEEP);
    // The three choices with half a gap between them take 252 units plus one gap, which leaves
    // half a gap free at either end of the panel.
    RectOf(panel.Owner())
        ->Place({0.5f, 0.5f}, {0.f, NAME_HEIGHT * 0.5f}, {3.f * TIME_CHOICE.x + 2.f * Theme::GAP, TIME_CHOICE.y + Theme::GAP});
    screen.TimeOfDayTogglesBg = &panel.Owner();
    screen.DayTimeToggle = &TimeChoice(world, panel.Owner(), "Day", "Day", "Day", 0);
    screen.SunsetTimeToggle = &TimeChoice(world, panel.Owner(), "Sunset", "Sunset", "Sunset", 1);
    screen.NightTimeToggle = &TimeChoice(world, panel.Owner(), "Night", "Night", "Night", 2);
    // Hidden after its toggles are built and bound, so the screen can show the panel later without
    // building anything.
    panel.Owner().SetActive(false);

    platform::Text& hint = ScreenKit::Label(world, area, "Hint", "Tap a track to choose it", TextStyle::Body);
    hint.SetColor(Theme::INK_DIM);
    RectOf(hint.Owner())->Place({0.f, 0.f}, {Theme::MARGIN, Theme::MARGIN}, {560.f, FOOTER});
    SceneObject& ranks = ScreenKit::Node(world, area, "OnlineRanks");
    platform::Button& rankButton = ScreenKit::MakeButton(world, ranks, "Button", "ONLINE RANKS", ScreenKit::ButtonStyle::Secondary);
    RectOf(rankButton.Owner())->Place({1.f, 0.f}, {-Theme::MARGIN, Theme::MARGIN}, {320.f, FOOTER});
    screen.MPRankLeaderboardButton = &rankButton;
    // The node around the button is hidden, not the button, whose own active state stays as it was
    // made.
    ranks.SetActive(false);

    shell.ui.TrackSelectionUIInstance = &screen;
}

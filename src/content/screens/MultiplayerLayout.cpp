/*
 * Builds two online screens, the menu with its two big tiles and the lobby with its scrolling list
 * of races, out of widgets made in code. Each builder makes its screen component, hangs the
 * widgets under the screen's area, stores their addresses on the component and lastly publishes it
 * on the shell's UI manager. Both share one helper for the summary band, which the lobby then
 * resizes to suit its header. The lobby's rows are not made here: it stores a template whose
 * function builds and wires one row at a time. Its password popup stands outside the content
 * group, so what is done to the group leaves the popup alone.
 */
#include "content/screens/OnlineWidgets.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "online/LobbyElementHandler.h"
#include "online/MultiPlayerLobbyUI.h"
#include "online/MultiplayerMenuUI.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "ui/shell/UIManager.h"

using platform::Alignment;
using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::ButtonStyle;
using ScreenKit::TextStyle;

namespace {

constexpr float STATS_HEIGHT = 60.f;  ///< the summary band under the top bar
constexpr Vec2 MENU_TILE{440.f, 330.f};
constexpr float MENU_PICTURE = 150.f;
constexpr float ROW_HEIGHT = 100.f;
constexpr float ROW_GAP = 8.f;
constexpr Vec2 ROW_TRACK{150.f, 88.f};  ///< the track icon's proportions
constexpr Vec2 ROW_CAR{96.f, 48.f};
constexpr float ROW_TIME = 56.f;
constexpr Vec2 JOIN_BUTTON{170.f, Theme::TOUCH_TARGET};
constexpr float PADLOCK = 40.f;
constexpr float LAPS_WIDTH = 150.f;
constexpr float PLAYERS_WIDTH = 320.f;
// Used both for the button and for the band beside it, which gives up this much width, so the two
// stay clear of each other when it changes.
constexpr float JOIN_RANDOM_WIDTH = 300.f;
constexpr float HEADER_HEIGHT = Theme::TOUCH_TARGET;

// The summary line in a band of its own: players online and races in progress.
platform::Text& StatsBand(platform::World& world, SceneObject& parent, platform::SpriteLibrary& art, float width, float left) {
    platform::Image& band = ScreenKit::Panel(world, parent, "LobbyStats", Theme::PANEL);
    band.SetRaycastTarget(false);
    // A negative `left` is a signal, not a position: it centres the band, as the menu does with
    // -1. Zero or more is the distance from the parent's left edge.
    if (left < 0.f)
        RectOf(band.Owner())->Place({0.5f, 1.f}, {0.f, -(Theme::TOP_BAR_HEIGHT + Theme::GAP)}, {width, STATS_HEIGHT});
    else
        RectOf(band.Owner())->Place({0.f, 1.f}, {left, -(Theme::TOP_BAR_HEIGHT + Theme::GAP)}, {width, STATS_HEIGHT});
    platform::Image& icon = ScreenKit::Icon(world, band.Owner(), "Icon", art.Get("Online/Players"), Theme::GREEN);
    RectOf(icon.Owner())->Place({0.f, 0.5f}, {Theme::GAP, 0.f}, {40.f, 40.f});
    platform::Text& text = ScreenKit::Label(world, band.Owner(), "Text", "", TextStyle::BodyBold);
    text.SetWrap(false);
    RectOf(text.Owner())->Stretch(0.f);
    RectOf(text.Owner())->SetAnchoredPosition({(40.f + Theme::GAP * 2.f) / 2.f, 0.f});
    // Narrows and shifts the stretched text to make room for the icon. About a central pivot, its
    // left edge comes to 40 + 2.5 gaps, which is 1.5 gaps past the icon, and its right edge stays
    // half a gap inside the band.
    RectOf(text.Owner())->SetSizeDelta({-(40.f + Theme::GAP * 3.f), 0.f});
    return text;
}

// A big tile of the menu: a picture over a caption strip and a line on what it does.
platform::Button& MenuTile(platform::World& world, SceneObject& parent, const std::string& name, const std::string& caption,
                           const std::string& line, const platform::Sprite& picture, bool lead) {
    platform::Image& fill = ScreenKit::Panel(world, parent, name, Theme::PANEL_RAISED);
    SceneObject& tile = fill.Owner();
    platform::Button& button = tile.AddComponent<platform::Button>();
    // The panel is both the button's surface and the graphic that takes its colour states, so the
    // whole tile reacts to a press and not just the caption strip.
    button.SetTargetGraphic(&fill);
    button.SetColors(Theme::ControlColors());
    platform::Image& art = ScreenKit::Icon(world, tile, "Picture", picture, lead ? Theme::YELLOW : Theme::GREEN);
    RectOf(art.Owner())->Place({0.5f, 1.f}, {0.f, -Theme::GAP * 2.f}, {MENU_PICTURE * 0.9f, MENU_PICTURE * 0.9f});
    platform::Text& text = ScreenKit::Label(world, tile, "Line", line, TextStyle::Body, Alignment::MiddleCenter);
    text.SetColor(Theme::INK_DIM);
    // Stacked from the bottom: a gap, the strip of 68, half a gap, then this line of 60. With the
    // picture 135 tall and two gaps from the top, 330 - 135 - 68 - 60 = 67 less 3.5 gaps is left
    // between picture and line, so a larger gap soon brings them together.
    RectOf(text.Owner())->Place({0.5f, 0.f}, {0.f, Theme::GAP + 68.f + Theme::GAP * 0.5f}, {MENU_TILE.x - 2.f * Theme::GAP, 60.f});
    platform::Image& strip = ScreenKit::Panel(world, tile, "CaptionStrip", lead ? Theme::YELLOW : Theme::GREEN, Theme::SMALL_RADIUS);
    // The strip covers part of the button, so it leaves the pointer to the tile beneath.
    strip.SetRaycastTarget(false);
    RectOf(strip.Owner())->Place({0.5f, 0.f}, {0.f, Theme::GAP}, {MENU_TILE.x - 2.f * Theme::GAP, 68.f});
    platform::Text& label = ScreenKit::Label(world, strip.Owner(), "Label", caption, TextStyle::Heading, Alignment::MiddleCenter);
    label.SetColor(Theme::INK_ON_ACCENT);
    label.SetWrap(false);
    // The tile has its colours and contents but no place yet: the caller must position it and give
    // it the size MENU_TILE, which the widths inside assume.
    return button;
}

// One race of the lobby, left to right: track with its time of day, the name line with the
// car class, laps and players beneath, a padlock for a private race, and the join button.
platform::Template LobbyRowTemplate(platform::World& world) {
    // The sprite is looked up once and captured by value, because the row function runs after this
    // one has returned. The world is captured by reference and must outlive the template.
    const platform::Sprite padlock = world.GetService<platform::SpriteLibrary>().Get("Online/Padlock");
    return {"LobbyRow", [&world, padlock](SceneObject& root) {
                root.AddComponent<platform::RectTransform>().SetSizeDelta({0.f, ROW_HEIGHT});
                platform::Image& plate = ScreenKit::Panel(world, root, "Plate", Theme::PANEL_RAISED, Theme::SMALL_RADIUS);
                // The plate lets the pointer through, so a drag that starts on a row reaches the
                // viewport behind it.
                plate.SetRaycastTarget(false);
                const platform::Color white{1.f, 1.f, 1.f, 1.f};

                platform::Image& track = ScreenKit::Icon(world, root, "Track", {}, white);
                RectOf(track.Owner())->Place({0.f, 0.5f}, {Theme::GAP * 0.5f, 0.f}, ROW_TRACK);
                platform::Image& glow = ScreenKit::Icon(world, root, "TimeGlow", {}, white);
                // Shares its centre with the time icon: 144 + 72 / 2 and 152 + 56 / 2 both come to
                // 180, plus one gap. It is made first, so it is drawn behind the icon.
                RectOf(glow.Owner())->Place({0.f, 0.5f}, {Theme::GAP + ROW_TRACK.x - 6.f, 0.f}, {ROW_TIME + 16.f, ROW_TIME + 16.f});
                platform::Image& time = ScreenKit::Icon(world, root, "Time", {}, white);
                RectOf(time.Owner())->Place({0.f, 0.5f}, {Theme::GAP + ROW_TRACK.x + 2.f, 0.f}, {ROW_TIME, ROW_TIME});

                // The name across the top line, up to the padlock; the car, laps and players beneath.
                const float textLeft = Theme::GAP * 2.f + ROW_TRACK.x + ROW_TIME + 16.f;
                // The space kept at the row's right: the button, the padlock and three gaps. The
                // padlock's outer side lies at 210 plus two gaps, so the name stops one gap before
                // it.
                const float rightBlock = JOIN_BUTTON.x + PADLOCK + Theme::GAP * 3.f;
                // A name of wide letters may be longer than its place: it is cut at the padlock.
                SceneObject& nameClip = ScreenKit::Node(world, root, "NameClip");
                nameClip.AddComponent<platform::Mask>();
                RectOf(nameClip)->SetAnchors({0.f, 1.f}, {1.f, 1.f});
                RectOf(nameClip)->SetPivot({0.f, 1.f});
                RectOf(nameClip)->SetAnchoredPosition({textLeft, -Theme::GAP * 0.75f});
                // The clip spans the row's width less both blocks, so it alone widens and narrows
                // with the row; the car, laps and players keep fixed places from the left.
                RectOf(nameClip)->SetSizeDelta({-(textLeft + rightBlock), 36.f});
                platform::Text& name =
                    ScreenKit::Label(world, nameClip, "ServerName", "", TextStyle::BodyBold, Alignment::MiddleLeft, true);
                name.SetWrap(false);
                name.SetOverflow(platform::Text::Overflow::Truncate);
                platform::Image& car = ScreenKit::Icon(world, root, "Car", {}, Theme::INK);
                RectOf(car.Owner())->Place({0.f, 0.f}, {textLeft - 4.f, Theme::GAP * 0.5f}, ROW_CAR);
                const float lineLeft = textLeft + ROW_CAR.x + Theme::GAP;
                platform::Text& laps = ScreenKit::Label(world, root, "Laps", "", TextStyle::Body);
                laps.SetWrap(false);
                // Raised by 4 to line up with the car: a text of 40 has its middle at 4 + 20 = 24,
                // the same as the car icon of 48, both above the same half gap.
                RectOf(laps.Owner())->Place({0.f, 0.f}, {lineLeft, Theme::GAP * 0.5f + 4.f}, {LAPS_WIDTH, 40.f});
                platform::Text& players = ScreenKit::Label(world, root, "Players", "", TextStyle::Body);
                players.SetWrap(false);
                RectOf(players.Owner())
                    ->Place({0.f, 0.f}, {lineLeft + LAPS_WIDTH + Theme::GAP, Theme::GAP * 0.5f + 4.f}, {PLAYERS_WIDTH, 40.f});

                platform::Button& join = ScreenKit::MakeButton(world, root, "JoinRoomButton", "JOIN", ButtonStyle::Primary);
                RectOf(join.Owner())->Place({1.f, 0.5f}, {-Theme::GAP, 0.f}, JOIN_BUTTON);
                platform::Image& lock = ScreenKit::Icon(world, root, "Padlock", padlock, Theme::YELLOW);
                RectOf(lock.Owner())->Place({1.f, 0.5f}, {-(Theme::GAP * 2.f + JOIN_BUTTON.x), 0.f}, {PADLOCK, PADLOCK});

                LobbyElementHandler& row = root.AddComponent<LobbyElementHandler>();
                row.ServerNameText = &name;
                row.PadlockImage = &lock;
                row.CarImage = &car;
                row.TrackImage = &track;
                row.TimeImage1 = &time;
                // The second time image is the glow and the first the icon itself; swapping them
                // would put the large picture in front.
                row.TimeImage2 = &glow;
                row.NumberOfPlayersText = &players;
                row.LapCounterText = &laps;
                row.JoinRoomButton = &join;
            }};
}

}  // namespace

void BuildMultiplayerMenuScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [menu, area] = ScreenKit::MakeScreen<MultiplayerMenuUI>(world, shell.screens.Owner(), "MultiplayerMenu");

    // The tiles are pinned to opposite ends of this width, so the two gaps added here become the
    // space between them. The band takes the same width and lines up with their outer edges.
    const float width = 2.f * MENU_TILE.x + Theme::GAP * 2.f;
    menu.CurrentLobbyStatsText = &StatsBand(world, area, art, width, -1.f);
    SceneObject& tiles = ScreenKit::Node(world, area, "Tiles");
    // Centred in the height left under the summary band.
    const float below = Theme::TOP_BAR_HEIGHT + Theme::GAP + STATS_HEIGHT;
    // Moves down by half of what is taken above and back up by half the bottom margin, which puts
    // the tiles midway between the two. With 160 above and 20 below, they would sit 70 under the
    // centre.
    RectOf(tiles)->Place({0.5f, 0.5f}, {0.f, -below / 2.f + Theme::MARGIN / 2.f}, {width, MENU_TILE.y});
    platform::Button& join = MenuTile(world, tiles, "JoinGameButton", "JOIN A RACE", "Pick a race in the lobby, or a random one",
                                      art.Get("Online/Players"), true);
    RectOf(join.Owner())->Place({0.f, 0.5f}, {0.f, 0.f}, MENU_TILE);
    platform::Button& create = MenuTile(world, tiles, "CreateNewGameButton", "CREATE A RACE", "Choose the track, car and laps, then host",
                                        art.Get("Icons/Flag"), false);
    RectOf(create.Owner())->Place({1.f, 0.5f}, {0.f, 0.f}, MENU_TILE);
    menu.JoinGameButton = &join;
    menu.CreateNewGameButton = &create;
    shell.ui.MultiplayerMenuUIInstance = &menu;
}

void BuildMultiPlayerLobbyScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [lobby, area] = ScreenKit::MakeScreen<MultiPlayerLobbyUI>(world, shell.screens.Owner(), "MultiPlayerLobby");

    SceneObject& content = ScreenKit::Node(world, area, "Content");
    // The group covers the band, the random button and the list together, so one setting on it
    // reaches the whole lobby behind the popup.
    lobby.ContentGroup = &content.AddComponent<platform::CanvasGroup>();

    // Along the top: the summary on the left, join random on the right.
    const float top = Theme::TOP_BAR_HEIGHT + Theme::GAP;
    platform::Text& stats =
        StatsBand(world, content, art, Theme::REFERENCE.x - 2.f * Theme::MARGIN - JOIN_RANDOM_WIDTH - Theme::GAP, Theme::MARGIN);
    // The helper returns the text, so the band is reached as its parent. Only the height changes,
    // from 60 to the button's; the text follows since it is stretched, and the icon since it is
    // anchored at mid height.
    RectOf(*stats.Owner().Parent())
        ->SetSizeDelta({Theme::REFERENCE.x - 2.f * Theme::MARGIN - JOIN_RANDOM_WIDTH - Theme::GAP, HEADER_HEIGHT});
    lobby.CurrentLobbyStatsText = &stats;
    platform::Button& random =
        ScreenKit::MakeButton(world, content, "JoinRandomGameButton", "JOIN RANDOM", ButtonStyle::Primary, art.Get("Online/Players"));
    RectOf(random.Owner())->Place({1.f, 1.f}, {-Theme::MARGIN, -top}, {JOIN_RANDOM_WIDTH, HEADER_HEIGHT});
    lobby.JoinRandomGameButton = &random;

    // The races, in a well that scrolls, as tall as the reference canvas allows.
    const float listTop = top + HEADER_HEIGHT + Theme::GAP;
    platform::Image& well = ScreenKit::Panel(world, content, "Races", Theme::PANEL);
    well.SetRaycastTarget(false);
    RectOf(well.Owner())->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    RectOf(well.Owner())->SetPivot({0.5f, 1.f});
    RectOf(well.Owner())->SetAnchoredPosition({0.f, -listTop});
    // Here the width follows the canvas but the height is fixed, since both anchors lie on the top
    // edge: what the reference height leaves under the header, less the bottom margin.
    RectOf(well.Owner())->SetSizeDelta({-2.f * Theme::MARGIN, Theme::REFERENCE.y - listTop - Theme::MARGIN});
    platform::Text& status = ScreenKit::Label(world, well.Owner(), "LobbyStatus", "", TextStyle::Heading, Alignment::MiddleCenter);
    status.SetColor(Theme::INK_DIM);
    RectOf(status.Owner())->Place({0.5f, 1.f}, {0.f, -110.f}, {900.f, 60.f});
    lobby.LobbyStatusText = &status;
    platform::Button& shortcut =
        ScreenKit::MakeButton(world, well.Owner(), "CreateRaceShortcutButton", "CREATE A RACE", ButtonStyle::Go, art.Get("Icons/Flag"));
    // Hung from the well's top like the status line, whose 110 and 60 are repeated here, so the
    // button lies two gaps under it. Moving that line means changing this sum as well.
    RectOf(shortcut.Owner())->Place({0.5f, 1.f}, {0.f, -(110.f + 60.f + Theme::GAP * 2.f)}, {340.f, 84.f});
    shortcut.Owner().SetActive(false);
    lobby.CreateRaceShortcutButton = &shortcut;

    // The list has a node of its own in the well, next to the status line and the shortcut, so it
    // can be hidden or shown without touching them.
    SceneObject& list = ScreenKit::Node(world, well.Owner(), "List");
    SceneObject& viewport = ScreenKit::Node(world, list, "Viewport");
    RectOf(viewport)->Stretch(Theme::GAP * 0.75f);
    // The viewport takes the drags between the rows.
    viewport.AddComponent<platform::Image>().SetColor({1.f, 1.f, 1.f, 1.f});
    // The white image gives the mask its shape and takes the pointer, but is itself kept from
    // being drawn.
    viewport.AddComponent<platform::Mask>().SetShowGraphic(false);
    SceneObject& rows = world.CreateObject("Rows", viewport);
    rows.AddComponent<platform::RectTransform>();
    platform::VerticalLayoutSettings stack;
    stack.spacing = ROW_GAP;
    // Lets the content grow with the races, which gives the scroll view its range: five rows and
    // their gaps take 5 * 100 + 4 * 8 = 532.
    stack.fitHeightToContent = true;
    rows.AddComponent<platform::VerticalLayoutGroup>().SetSettings(stack);
    platform::ScrollView& scroll = list.AddComponent<platform::ScrollView>();
    scroll.SetViewport(RectOf(viewport));
    scroll.SetContent(RectOf(rows));
    lobby.LobbyElementsScrollView = &scroll;
    lobby.LobbyContentParent = &rows;
    lobby.LobbyElementTemplate = LobbyRowTemplate(world);

    // Parented to the area and made after the content, so it is drawn over the lobby and is not
    // affected by the content's group.
    OnlineWidgets::PasswordPopup popup = OnlineWidgets::MakePasswordPopup(world, area, "PRIVATE RACE", "JOIN");
    lobby.PasswordPopupBg = &popup.background;
    lobby.PasswordMessageText = &popup.message;
    lobby.PasswordField = &popup.field;
    lobby.ClosePasswordPopupButton = &popup.close;
    lobby.ConfirmPasswordButton = &popup.confirm;
    lobby.CancelButton = &popup.cancel;
    shell.ui.MultiPlayerLobbyUIInstance = &lobby;
}

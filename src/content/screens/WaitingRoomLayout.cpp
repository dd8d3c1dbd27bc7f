/*
 * Builds the online waiting room as two views on one page: a "please wait" box that is shown at
 * first, and a hidden room with a race card on the left and a scrolling player list on the right.
 * Widgets are made empty or with fixed captions, and pointers to them are then stored in the room
 * component, which needs them to fill in live data. Player rows are not built here; the room
 * receives a template that makes one on demand. The panel sizes come from a 1280 x 720 page, so
 * the card, the list and the row text widths depend on each other.
 */
#include <string>

#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "online/MultiPlayerWaitingRoomUI.h"
#include "online/WaitingRoomElementHandler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "ui/effects/SimpleSpriteRotate.h"
#include "ui/shell/UIManager.h"

using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;

namespace {

constexpr float TOP = Theme::TOP_BAR_HEIGHT + Theme::GAP;  ///< from the screen's top edge to the panels
// What is left of the 720 units of page height under the top bar and above the bottom margin.
constexpr float PANEL_HEIGHT = 720.f - TOP - Theme::MARGIN;
constexpr float CARD_WIDTH = 400.f;
// The card hangs from the left edge and the list from the right, so this remainder is what leaves
// exactly one gap between them.
constexpr float LIST_WIDTH = 1280.f - 2.f * Theme::MARGIN - CARD_WIDTH - Theme::GAP;
constexpr float INNER = CARD_WIDTH - 2.f * Theme::GAP;
constexpr float ROW_HEIGHT = 84.f;
constexpr float READY_WIDTH = 150.f;
constexpr float READY_TEXT_WIDTH = 230.f;
constexpr float CHIP_HEIGHT = 64.f;
/// Clockwise, a turn in 90 frames.
constexpr float SPINNER_DEGREES_A_FRAME = -4.f;

// A single line of text that starts empty and is cut off rather than wrapped, for content whose
// length is not known here. `literal` goes straight to Label; the player's name in a row is the
// one use that sets it.
platform::Text& Line(platform::World& world, SceneObject& parent, const std::string& name, TextStyle style, platform::Alignment alignment,
                     bool literal = false) {
    platform::Text& text = ScreenKit::Label(world, parent, name, "", style, alignment, literal);
    text.SetWrap(false);
    text.SetOverflow(platform::Text::Overflow::Truncate);
    return text;
}

// One player: the name over the rank points and host mark, the ready state on the right.
platform::Template RowTemplate(platform::World& world) {
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    const platform::Sprite ready = art.Get("Room/Ready"), ranked = art.Get("Room/Ranked");
    // The sprites are looked up once and copied into the maker, so adding a row needs no library.
    // The world is held by reference and must outlive the template.
    return {"WaitingRoomRow", [&world, ready, ranked](SceneObject& root) {
                root.AddComponent<platform::RectTransform>().SetSizeDelta({0.f, ROW_HEIGHT});
                platform::Image& plate = ScreenKit::Panel(world, root, "Plate", Theme::PANEL_RAISED, Theme::SMALL_RADIUS);
                plate.SetRaycastTarget(false);
                // The row is as wide as the list's viewport, LIST_WIDTH less two gaps. Taking off
                // the button, the ready text and three more gaps leaves 500 less two margins and
                // six gaps for the name, so wider theme spacing shortens names first.
                const float textWidth = LIST_WIDTH - 2.f * Theme::GAP - READY_WIDTH - READY_TEXT_WIDTH - 3.f * Theme::GAP;
                platform::Text& name = Line(world, root, "Name", TextStyle::BodyBold, platform::Alignment::MiddleLeft, true);
                RectOf(name.Owner())->Place({0.f, 1.f}, {Theme::GAP + 4.f, -10.f}, {textWidth, 36.f});
                platform::Image& badge = ScreenKit::Icon(world, root, "RankIcon", ranked, Theme::INK_DIM);
                // The lower line is laid out by hand: the badge ends at 28 past the gap, the
                // points run from 36 to 146, and the host mark starts at 150. Widening one means
                // moving those after it.
                RectOf(badge.Owner())->Place({0.f, 0.f}, {Theme::GAP + 4.f, 12.f}, {24.f, 24.f});
                platform::Text& rank = Line(world, root, "Rank", TextStyle::Small, platform::Alignment::MiddleLeft);
                rank.SetColor(Theme::INK_DIM);
                RectOf(rank.Owner())->Place({0.f, 0.f}, {Theme::GAP + 36.f, 10.f}, {110.f, 28.f});
                platform::Text& host = Line(world, root, "Host", TextStyle::Small, platform::Alignment::MiddleLeft);
                // Each row is made with the host mark set and visible; it is up to the handler,
                // which gets the text below, to decide what becomes of it.
                host.SetText("HOST");
                host.SetFont(Theme::BODY_BOLD_FONT);
                host.SetColor(Theme::YELLOW);
                RectOf(host.Owner())->Place({0.f, 0.f}, {Theme::GAP + 150.f, 10.f}, {90.f, 28.f});

                platform::Text& status = Line(world, root, "ReadyText", TextStyle::Small, platform::Alignment::MiddleRight);
                status.SetColor(Theme::INK_DIM);
                RectOf(status.Owner())
                    ->Place({1.f, 0.5f}, {-Theme::GAP - READY_WIDTH - Theme::GAP, 0.f}, {READY_TEXT_WIDTH, ROW_HEIGHT - 2.f * Theme::GAP});
                platform::Button& button = ScreenKit::MakeButton(world, root, "ReadyButton", "READY", ScreenKit::ButtonStyle::Primary);
                RectOf(button.Owner())->Place({1.f, 0.5f}, {-Theme::GAP + 2.f, 0.f}, {READY_WIDTH, Theme::TOUCH_TARGET});
                platform::Image& check = ScreenKit::Icon(world, root, "ReadyCheck", ready, {1.f, 1.f, 1.f, 1.f});
                // Half of what is left of the button's width, (150 - 52) / 2 = 49, puts the mark
                // in the middle of the button's place.
                RectOf(check.Owner())->Place({1.f, 0.5f}, {-Theme::GAP - (READY_WIDTH - 52.f) / 2.f, 0.f}, {52.f, 52.f});
                // Mark and button occupy the same spot, so only one of them should be showing; a
                // new row starts with the button.
                check.Owner().SetActive(false);

                // Added last, when this row's own widgets exist. The pointers lead only to
                // children of the same root.
                WaitingRoomElementHandler& row = root.AddComponent<WaitingRoomElementHandler>();
                row.NameText = &name;
                row.PlayerRankText = &rank;
                row.HostText = &host;
                row.ReadyCheckText = &status;
                row.ReadyCheckButton = &button;
                // The button's background is the image on the button's own object, so it is looked
                // up there instead of being kept from MakeButton.
                row.ReadyCheckButtonImage = button.Owner().GetComponent<platform::Image>();
                row.ReadyStateCheckMarkImage = &check;
                row.PlayerColor = Theme::YELLOW;
                row.DefaultColor = Theme::INK;
            }};
}

// A picture with a caption under it, one of the race card's facts.
platform::Image& Fact(platform::World& world, SceneObject& parent, const std::string& name, const platform::Sprite& sprite, float x,
                      float width, const std::string& caption) {
    SceneObject& chip = ScreenKit::Node(world, parent, name);
    // The chip is 90 high: the picture takes the upper 56 and the caption the lower 26, with 8
    // free between them.
    RectOf(chip)->Place({0.f, 0.f}, {x, 0.f}, {width, CHIP_HEIGHT + 26.f});
    platform::Image& picture = ScreenKit::Icon(world, chip, "Picture", sprite, {1.f, 1.f, 1.f, 1.f});
    RectOf(picture.Owner())->Place({0.5f, 1.f}, {0.f, 0.f}, {width - 8.f, CHIP_HEIGHT - 8.f});
    if (!caption.empty()) {
        platform::Text& text = Line(world, chip, "Caption", TextStyle::Small, platform::Alignment::MiddleCenter);
        text.SetText(caption);
        text.SetColor(Theme::INK_DIM);
        RectOf(text.Owner())->Place({0.5f, 0.f}, {0.f, 0.f}, {width, 26.f});
    }
    return picture;
}

}  // namespace

void BuildWaitingRoomScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [room, page] = ScreenKit::MakeScreen<MultiPlayerWaitingRoomUI>(world, shell.screens.Owner(), "WaitingRoom");

    // Until the room is joined.
    platform::Image& wait = ScreenKit::Panel(world, page, "PleaseWait", Theme::PANEL);
    // Lowered by half the top bar's height, which centres the box in the space under the bar
    // instead of on the whole page.
    RectOf(wait.Owner())->Place({0.5f, 0.5f}, {0.f, -Theme::TOP_BAR_HEIGHT / 2.f}, {560.f, 200.f});
    platform::Image& spinner = ScreenKit::Icon(world, wait.Owner(), "Spinner", art.Get("Career/Spinner"), Theme::YELLOW);
    RectOf(spinner.Owner())->Place({0.f, 0.5f}, {Theme::MARGIN, 0.f}, {72.f, 72.f});
    spinner.Owner().AddComponent<SimpleSpriteRotate>().RotationSpeed = SPINNER_DEGREES_A_FRAME;
    platform::Text& joining = ScreenKit::Label(world, wait.Owner(), "Title", "JOINING RACE", TextStyle::Heading);
    RectOf(joining.Owner())->Place({0.f, 0.5f}, {Theme::MARGIN + 72.f + Theme::GAP, 22.f}, {400.f, 44.f});
    platform::Text& please = ScreenKit::Label(world, wait.Owner(), "Text", "Please wait while the room opens", TextStyle::Body);
    please.SetColor(Theme::INK_DIM);
    RectOf(please.Owner())->Place({0.f, 0.5f}, {Theme::MARGIN + 72.f + Theme::GAP, -24.f}, {420.f, 36.f});

    SceneObject& content = ScreenKit::Node(world, page, "Room");
    // Hidden from the start so that the waiting box is the only view. The room component gets both
    // objects below and can swap them.
    content.SetActive(false);

    // The race card: name, track and the room's set-up.
    platform::Image& card = ScreenKit::Panel(world, content, "RaceCard", Theme::PANEL);
    RectOf(card.Owner())->Place({0.f, 1.f}, {Theme::MARGIN, -TOP}, {CARD_WIDTH, PANEL_HEIGHT});
    platform::Text& serverName = Line(world, card.Owner(), "RaceName", TextStyle::Heading, platform::Alignment::MiddleLeft);
    RectOf(serverName.Owner())->Place({0.f, 1.f}, {Theme::GAP, -Theme::GAP}, {INNER, 44.f});
    platform::Image& trackWell = ScreenKit::Panel(world, card.Owner(), "TrackWell", Theme::PANEL_DEEP);
    // The card is stacked from the top by adding up heights: the name's 44, half a gap, then this
    // well of 230. The facts row repeats the same sum, so a new height here must be entered there
    // as well.
    RectOf(trackWell.Owner())->Place({0.f, 1.f}, {Theme::GAP, -Theme::GAP - 44.f - Theme::GAP / 2.f}, {INNER, 230.f});
    // Has no sprite yet, because the track is not known while the screen is being built.
    platform::Image& track = ScreenKit::Icon(world, trackWell.Owner(), "Track", {}, Theme::INK);
    RectOf(track.Owner())->Stretch(Theme::GAP);

    SceneObject& facts = ScreenKit::Node(world, card.Owner(), "Facts");
    RectOf(facts)->Place({0.f, 1.f}, {Theme::GAP, -Theme::GAP - 44.f - Theme::GAP / 2.f - 230.f - Theme::GAP}, {INNER, CHIP_HEIGHT + 26.f});
    const float chip = INNER / 3.f;
    platform::Image& car = Fact(world, facts, "Car", {}, 0.f, chip, "CLASS");
    platform::Image& glow = Fact(world, facts, "TimeOfDay", {}, chip, chip, "TIME");
    // Overrides the place that Fact gave it with a 60 x 60 square, so the glow does not depend on
    // the chip's width.
    RectOf(glow.Owner())->Place({0.5f, 1.f}, {0.f, 0.f}, {CHIP_HEIGHT - 4.f, CHIP_HEIGHT - 4.f});
    // A child of the glow, inset by 8 on each side to 44 x 44, so it moves and hides together with
    // the glow.
    platform::Image& time = ScreenKit::Icon(world, glow.Owner(), "Icon", {}, {1.f, 1.f, 1.f, 1.f});
    RectOf(time.Owner())->Stretch(8.f);
    SceneObject& lapsChip = ScreenKit::Node(world, facts, "Laps");
    // Built by hand because it holds a number instead of a picture, yet with the same frame as the
    // chips from Fact, so the three line up.
    RectOf(lapsChip)->Place({0.f, 0.f}, {2.f * chip, 0.f}, {chip, CHIP_HEIGHT + 26.f});
    platform::Text& laps = Line(world, lapsChip, "Text", TextStyle::Heading, platform::Alignment::MiddleCenter);
    RectOf(laps.Owner())->Place({0.5f, 1.f}, {0.f, -4.f}, {chip, CHIP_HEIGHT - 8.f});

    // Ranked and private marks, lit or dimmed.
    SceneObject& marks = ScreenKit::Node(world, card.Owner(), "Marks");
    // The player count below takes 48 units from the gap upward, so starting at 64 leaves 16
    // between the two lines.
    RectOf(marks)->Place({0.f, 0.f}, {Theme::GAP, Theme::GAP + 64.f}, {INNER, 48.f});
    platform::Image& rankedIcon = ScreenKit::Icon(world, marks, "Ranked", art.Get("Room/Ranked"), Theme::YELLOW);
    RectOf(rankedIcon.Owner())->Place({0.f, 0.5f}, {0.f, 0.f}, {40.f, 40.f});
    // The caption hangs on the icon, so hiding the icon hides both. Its offset of 48 is the icon's
    // 40 plus 8.
    platform::Text& rankedText = ScreenKit::Label(world, rankedIcon.Owner(), "Caption", "RANKED", TextStyle::BodyBold);
    RectOf(rankedText.Owner())->Place({0.f, 0.5f}, {48.f, 0.f}, {130.f, 36.f});
    platform::Image& padlock = ScreenKit::Icon(world, marks, "Private", art.Get("Room/Private"), Theme::YELLOW);
    RectOf(padlock.Owner())->Place({0.f, 0.5f}, {INNER / 2.f + 8.f, 0.f}, {40.f, 40.f});
    platform::Text& privateText = ScreenKit::Label(world, padlock.Owner(), "Caption", "PRIVATE", TextStyle::BodyBold);
    RectOf(privateText.Owner())->Place({0.f, 0.5f}, {48.f, 0.f}, {130.f, 36.f});
    platform::Text& players = Line(world, card.Owner(), "Players", TextStyle::Heading, platform::Alignment::MiddleLeft);
    RectOf(players.Owner())->Place({0.f, 0.f}, {Theme::GAP, Theme::GAP}, {INNER, 48.f});

    // The players and the start.
    platform::Image& list = ScreenKit::Panel(world, content, "PlayersPanel", Theme::PANEL);
    RectOf(list.Owner())->Place({1.f, 1.f}, {-Theme::MARGIN, -TOP}, {LIST_WIDTH, PANEL_HEIGHT});
    platform::Text& heading = ScreenKit::Label(world, list.Owner(), "Heading", "DRIVERS", TextStyle::Heading);
    RectOf(heading.Owner())->Place({0.f, 1.f}, {Theme::GAP + 4.f, -Theme::GAP}, {300.f, 44.f});
    const float listTop = Theme::GAP + 44.f + Theme::GAP / 2.f;
    // Keeps the start button's height free with a gap above and below it, even while that button
    // is hidden, so the list does not change size when it appears.
    const float listBottom = Theme::GAP + Theme::TOUCH_TARGET + Theme::GAP;
    SceneObject& viewport = ScreenKit::Node(world, list.Owner(), "Viewport");
    // The width here is also the row width assumed in RowTemplate's `textWidth`; change both
    // together.
    RectOf(viewport)->Place({0.5f, 1.f}, {0.f, -listTop}, {LIST_WIDTH - 2.f * Theme::GAP, PANEL_HEIGHT - listTop - listBottom});
    // The mask clips to the shape of this image, so the image has to exist and be opaque although
    // it is not itself shown.
    viewport.AddComponent<platform::Image>().SetColor({1.f, 1.f, 1.f, 1.f});
    viewport.AddComponent<platform::Mask>().SetShowGraphic(false);
    SceneObject& rows = world.CreateObject("Rows", viewport);
    rows.AddComponent<platform::RectTransform>();
    platform::VerticalLayoutSettings stack;
    stack.spacing = 6.f;
    // The content grows with its rows, which is what gives the scroll view something to scroll.
    // Three rows of 84 with spacing 6 come to 264.
    stack.fitHeightToContent = true;
    rows.AddComponent<platform::VerticalLayoutGroup>().SetSettings(stack);
    platform::ScrollView& scroll = list.Owner().AddComponent<platform::ScrollView>();
    scroll.SetViewport(RectOf(viewport));
    scroll.SetContent(RectOf(rows));

    platform::Button& start =
        ScreenKit::MakeButton(world, list.Owner(), "StartRaceButton", MultiPlayerWaitingRoomUI::START_TEXT, ScreenKit::ButtonStyle::Go);
    RectOf(start.Owner())->Place({1.f, 0.f}, {-Theme::GAP, Theme::GAP}, {420.f, Theme::TOUCH_TARGET});
    // Hidden until the room shows it, so a player sees no start button before the room's state is
    // known.
    start.Owner().SetActive(false);

    room.WaitingRoomGo = &content;
    room.PleaseWaitGo = &wait.Owner();
    room.CarImage = &car;
    // Image1 is the small icon and Image2 the glow around it, the reverse of the order in which
    // they are built.
    room.TimeOfDayImage1 = &time;
    room.TimeOfDayImage2 = &glow;
    room.TrackImage = &track;
    room.LapsText = &laps;
    room.RankedRaceImage = &rankedIcon;
    room.PadlockImage = &padlock;
    // The same yellow that the two marks were created with, so they look lit until the room first
    // sets their state.
    room.IconEnabledColour = Theme::YELLOW;
    room.IconDisabledColour = platform::Color::FromHex(0xa3aab6, 0.3f);
    room.ServerNameText = &serverName;
    room.NumberOfPlayersText = &players;
    room.StartRaceButton = &start;
    // The caption is a separate text inside the button, handed over so that the room can change
    // the wording without knowing how the button is built.
    room.StartRaceButtonText = ScreenKit::CaptionOf(start.Owner());
    room.ScrollViewContentParent = &rows;
    room.RowTemplate = RowTemplate(world);
    // Published last, so the UI manager does not hold a room whose fields are still unset.
    shell.ui.MultiPlayerWaitingRoomUIInstance = &room;
}

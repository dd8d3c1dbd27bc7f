/*
 * Builds the leaderboards screen as a tree of widgets and stores handles to the parts on a
 * LeaderboardsUI component, which is published on the shell's UI manager at the end. Everything
 * hangs from one board panel: title, tabs and headings are placed down from its top, and the list
 * takes the height left above a pinned row. Listed rows and the pinned row come from one template,
 * and the headings use the same column helper and insets, so the columns line up. Both headings,
 * the two messages over the list and the pinned row start inactive. The template has to be stored
 * on the screen before the pinned row is made from it.
 */
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "ui/shell/AutoScrollDown.h"
#include "ui/shell/LeaderboardEntryUI.h"
#include "ui/shell/LeaderboardsUI.h"
#include "ui/shell/UIManager.h"

using platform::Alignment;
using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;

namespace {

constexpr Vec2 BOARD{1100.f, Theme::REFERENCE.y - Theme::TOP_BAR_HEIGHT - Theme::GAP - Theme::MARGIN};
constexpr float PAD = Theme::GAP;
constexpr float TITLE_TOP = 12.f;
constexpr float TITLE_HEIGHT = 64.f;
constexpr Vec2 TRACK_ICON{110.f, 64.f};
// Each top is worked out from the one above, here 12 + 64 + 8 = 84, so a taller title pushes the
// tabs, headings and list down together and the list gives up the height.
constexpr float TABS_TOP = TITLE_TOP + TITLE_HEIGHT + 8.f;
constexpr float TAB_HEIGHT = Theme::TOUCH_TARGET;
constexpr float HEADINGS_TOP = TABS_TOP + TAB_HEIGHT + 8.f;
constexpr float HEADINGS_HEIGHT = 32.f;
constexpr float LIST_TOP = HEADINGS_TOP + HEADINGS_HEIGHT + 4.f;
constexpr float ROW_HEIGHT = 44.f;
constexpr float ROW_GAP = 4.f;
constexpr float PINNED_HEIGHT = 48.f;
constexpr float LIST_BOTTOM = PAD + PINNED_HEIGHT + 8.f;  ///< from the board's bottom, room for the pinned row
// Columns of a row, in from its edges: placement on the left, the name after it, the value
// and its gap on the right.
constexpr float POSITION_WIDTH = 76.f;
constexpr float NAME_LEFT = POSITION_WIDTH + 12.f;
constexpr float GAP_WIDTH = 170.f;
constexpr float VALUE_WIDTH = 170.f;
// Counted in from the row's right edge, the gap column covers 16 to 186, the value 186 to 356, and
// the name stops at 368, leaving 12 clear. The 16 is written again as the inset of the gap
// columns, so the two must change together.
constexpr float VALUE_RIGHT = GAP_WIDTH + 16.f;
constexpr float NAME_RIGHT = VALUE_RIGHT + VALUE_WIDTH + 12.f;

// Takes distances from the parent's top left corner with `top` counted downwards. Widget y runs
// upwards, so it is negated: a top of 84 becomes y = -84.
void PlaceTopLeft(SceneObject& object, float left, float top, Vec2 size) {
    RectOf(object)->Place({0.f, 1.f}, {left, -top}, size);
}

/// A text column of a row: anchored left (`fromRight` false) or right, full height.
platform::Text& Column(platform::World& world, SceneObject& row, const std::string& name, TextStyle style, Alignment alignment, float inset,
                       float width, bool fromRight, bool literal = false) {
    platform::Text& text = ScreenKit::Label(world, row, name, "", style, alignment, literal);
    text.SetWrap(false);
    platform::RectTransform* rect = RectOf(text.Owner());
    // Both anchors lie on one side edge but span it from bottom to top, so with a height delta of
    // 0 the text is as tall as its row, whether that is a list row of 44, the pinned row of 48 or
    // the headings of 32.
    rect->SetAnchors({fromRight ? 1.f : 0.f, 0.f}, {fromRight ? 1.f : 0.f, 1.f});
    rect->SetPivot({fromRight ? 1.f : 0.f, 0.5f});
    // The pivot is on the same edge as the anchors, so the inset runs from that edge to the near
    // side of the text. It is negated on the right to move inwards.
    rect->SetAnchoredPosition({fromRight ? -inset : inset, 0.f});
    rect->SetSizeDelta({width, 0.f});
    return text;
}

// The template carries a function that builds a row on the root it is given, so each instance gets
// widgets of its own and an entry component pointing at them. The world is captured by reference
// and must outlive the template.
platform::Template EntryTemplate(platform::World& world) {
    return {
        "LeaderboardEntry", [&world](SceneObject& root) {
            root.AddComponent<platform::RectTransform>().SetSizeDelta({0.f, ROW_HEIGHT});
            platform::Image& plate = ScreenKit::Panel(world, root, "Plate", Theme::PANEL_RAISED, Theme::SMALL_RADIUS);
            // Neither the plate nor the highlight takes the pointer, so a drag that starts on a
            // row reaches the viewport behind it.
            plate.SetRaycastTarget(false);
            platform::Image& highlight =
                ScreenKit::Panel(world, root, "OwnHighlight", platform::Color::FromHex(0xffd64f, 0.3f), Theme::SMALL_RADIUS);
            highlight.SetRaycastTarget(false);
            highlight.SetEnabled(false);

            platform::Text& position =
                Column(world, root, "Position", TextStyle::BodyBold, Alignment::MiddleCenter, 0.f, POSITION_WIDTH, false);
            // A long name is cut where the values begin; it is another player's text, drawn literally.
            SceneObject& clip = ScreenKit::Node(world, root, "NameClip");
            clip.AddComponent<platform::Mask>();
            platform::RectTransform* clipRect = RectOf(clip);
            clipRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
            clipRect->SetPivot({0.f, 0.5f});
            clipRect->SetAnchoredPosition({NAME_LEFT, 0.f});
            // The anchors sit on both side edges, so the negative width is what is taken off the
            // row: 88 + 368 = 456. A row 1000 wide gives a clip of 544, from 88 to 632.
            clipRect->SetSizeDelta({-(NAME_LEFT + NAME_RIGHT), 0.f});
            platform::Text& name = ScreenKit::Label(world, clip, "Name", "", TextStyle::Body, Alignment::MiddleLeft, true);
            name.SetWrap(false);
            name.SetOverflow(platform::Text::Overflow::Truncate);

            platform::Text& time = Column(world, root, "Time", TextStyle::BodyBold, Alignment::MiddleRight, VALUE_RIGHT, VALUE_WIDTH, true);
            // Rank lies exactly over Time, and RankGap over TimeGap, so a row can show lap times
            // or rank points but not both without printing one over the other.
            platform::Text& rank = Column(world, root, "Rank", TextStyle::BodyBold, Alignment::MiddleRight, VALUE_RIGHT, VALUE_WIDTH, true);
            platform::Text& timeGap = Column(world, root, "TimeGap", TextStyle::Body, Alignment::MiddleRight, 16.f, GAP_WIDTH, true);
            platform::Text& rankGap = Column(world, root, "RankGap", TextStyle::Body, Alignment::MiddleRight, 16.f, GAP_WIDTH, true);

            LeaderboardEntryUI& entry = root.AddComponent<LeaderboardEntryUI>();
            entry.NameText = &name;
            entry.PositionText = &position;
            entry.TimeText = &time;
            entry.TimeDifferenceText = &timeGap;
            entry.RankText = &rank;
            entry.RankDifferenceText = &rankGap;
            // The entry's background is the highlight, not the plate: switching it off leaves the
            // row's plate in view.
            entry.BackgroundImage = &highlight;
        }};
}

/// Column headings over the list, laid out as the rows are.
SceneObject& Headings(platform::World& world, SceneObject& board, const std::string& name, const std::string& value) {
    SceneObject& row = ScreenKit::Node(world, board, name);
    RectOf(row)->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    RectOf(row)->SetPivot({0.5f, 1.f});
    RectOf(row)->SetAnchoredPosition({0.f, -HEADINGS_TOP});
    // PAD is the list well's side inset and 6 the viewport's inside it, so the headings come out
    // as wide as the rows. A change to either inset has to be made here and on the pinned row too.
    RectOf(row)->SetSizeDelta({-2.f * (PAD + 6.f), HEADINGS_HEIGHT});
    Column(world, row, "Position", TextStyle::Small, Alignment::MiddleCenter, 0.f, POSITION_WIDTH, false).SetText("POS");
    Column(world, row, "Name", TextStyle::Small, Alignment::MiddleLeft, NAME_LEFT, 300.f, false).SetText("DRIVER");
    Column(world, row, "Value", TextStyle::Small, Alignment::MiddleRight, VALUE_RIGHT, VALUE_WIDTH, true).SetText(value);
    Column(world, row, "Gap", TextStyle::Small, Alignment::MiddleRight, 16.f, GAP_WIDTH, true).SetText("GAP");
    // Both sets of headings are built on the same spot, so they start hidden and just one should
    // be active at a time.
    row.SetActive(false);
    return row;
}

platform::Toggle& ClassTab(platform::World& world, SceneObject& tabs, const std::string& name, const std::string& caption, int index,
                           float width) {
    platform::Toggle& tab = ScreenKit::ChoiceTile(world, tabs, name);
    // Tabs are placed by index from the left, a width plus 8 apart. The 8 has to match the spacing
    // used to work out the tab width, or the last tab misses the board's right padding.
    RectOf(tab.Owner())->Place({0.f, 0.5f}, {static_cast<float>(index) * (width + 8.f), 0.f}, {width, TAB_HEIGHT});
    platform::Text& label = ScreenKit::Label(world, tab.Owner(), "Label", caption, TextStyle::BodyBold, Alignment::MiddleCenter);
    label.SetWrap(false);
    RectOf(label.Owner())->Stretch(4.f);
    return tab;
}

}  // namespace

void BuildLeaderboardsScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    auto [screen, area] = ScreenKit::MakeScreen<LeaderboardsUI>(world, shell.screens.Owner(), "Leaderboards");
    screen.LapDifferenceTextColour = Theme::YELLOW;

    // The mode nudges this area, so it fills the screen and the board sits inside it.
    SceneObject& parentArea = ScreenKit::Node(world, area, "LeaderboardsParentArea");
    screen.LeaderboardsParentArea = &parentArea;
    platform::Image& panel = ScreenKit::Panel(world, parentArea, "Board", Theme::PANEL);
    panel.SetRaycastTarget(false);
    // As tall as the screen allows, so a taller screen shows more rows.
    platform::RectTransform* boardRect = RectOf(panel.Owner());
    boardRect->SetAnchors({0.5f, 0.f}, {0.5f, 1.f});
    boardRect->SetPivot({0.5f, 1.f});
    boardRect->SetAnchoredPosition({0.f, -(Theme::TOP_BAR_HEIGHT + Theme::GAP)});
    // With the anchors spanning the height, the delta is what the board gives up: the top bar and
    // gap, which the position above moves it down by, and the margin, which is left at the bottom.
    boardRect->SetSizeDelta({BOARD.x, -(Theme::TOP_BAR_HEIGHT + Theme::GAP + Theme::MARGIN)});
    SceneObject& board = panel.Owner();

    platform::Text& title = ScreenKit::Label(world, board, "Title", "", TextStyle::Title);
    title.SetWrap(false);
    // The title stops short of the track icon: it ends at 994 - 2 * PAD from the left, and the
    // icon begins at 990 - PAD, which leaves PAD - 4 between them.
    PlaceTopLeft(title.Owner(), PAD + 4.f, TITLE_TOP, {BOARD.x - 3.f * PAD - TRACK_ICON.x, TITLE_HEIGHT});
    screen.LeaderboardTitleText = &title;
    platform::Image& icon = ScreenKit::Icon(world, board, "TrackIcon", {}, {1.f, 1.f, 1.f, 1.f});
    icon.SetRaycastTarget(false);
    RectOf(icon.Owner())->Place({1.f, 1.f}, {-PAD, -TITLE_TOP}, TRACK_ICON);
    screen.TrackIconImage = &icon;

    // The class tabs: a group that may be all off, with none on until the screen first shows.
    SceneObject& tabs = ScreenKit::Node(world, board, "ClassTabs");
    PlaceTopLeft(tabs, PAD, TABS_TOP, {BOARD.x - 2.f * PAD, TAB_HEIGHT});
    platform::ToggleGroup& group = tabs.AddComponent<platform::ToggleGroup>();
    group.SetAllowSwitchOff(true);
    // Four tabs and the three gaps of 8 between them fill the padded width: 4 * tabWidth + 24 =
    // 1100 - 2 * PAD.
    const float tabWidth = (BOARD.x - 2.f * PAD - 3.f * 8.f) / 4.f;
    const std::pair<const char*, const char*> captions[] = {
        {"WingedTab", "410 WING"}, {"NonWingedTab", "NON WING"}, {"MidgetTab", "MIDGETS"}, {"BBModifiedTab", "BIG BLOCK"}};
    // Runs parallel to `captions`: entry i of both describes the same tab, so the two must keep
    // the same order and length, and the loop bound and the width sum above must agree with them.
    platform::Handle<platform::Toggle>* fields[] = {&screen.WingedLeaderboardsTab, &screen.NonWingedLeaderboardsTab,
                                                    &screen.MidgetLeaderboardsTab, &screen.BBModifiedLeaderboardsTab};
    for (int i = 0; i < 4; ++i) {
        platform::Toggle& tab = ClassTab(world, tabs, captions[i].first, captions[i].second, i, tabWidth);
        tab.SetGroup(&group);
        *fields[i] = &tab;
    }
    screen.LeaderboardTabs = &tabs;

    screen.LeaderboardBestTimesHeader = &Headings(world, board, "BestTimesHeadings", "BEST LAP");
    // The rank board has no class tabs; a line on what its points are stands in their place.
    SceneObject& rankHeadings = Headings(world, board, "RankHeadings", "POINTS");
    platform::Text& about = ScreenKit::Label(world, rankHeadings, "About", "Rank points won and lost in online races", TextStyle::Body);
    about.SetColor(Theme::INK_DIM);
    about.SetWrap(false);
    // Being a child of the rank headings, this line shows and hides with them. The positive y
    // lifts it out of its parent by TAB_HEIGHT + 8, up to the row of the tabs.
    RectOf(about.Owner())->Place({0.f, 1.f}, {8.f, HEADINGS_TOP - TABS_TOP}, {BOARD.x - 4.f * PAD, TAB_HEIGHT});
    screen.LeaderboardPlayerRankHeader = &rankHeadings;

    // The list: a well that scrolls, down to the pinned row's place.
    platform::Image& well = ScreenKit::Panel(world, board, "List", Theme::PANEL_DEEP);
    RectOf(well.Owner())->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    RectOf(well.Owner())->SetPivot({0.5f, 1.f});
    RectOf(well.Owner())->SetAnchoredPosition({0.f, -LIST_TOP});
    // Takes LIST_TOP off above and LIST_BOTTOM off below. The pinned row stands PAD from the
    // board's bottom and is 48 tall, so 8 stay free between it and the well.
    RectOf(well.Owner())->SetSizeDelta({-2.f * PAD, -(LIST_TOP + LIST_BOTTOM)});
    SceneObject& viewport = ScreenKit::Node(world, well.Owner(), "Viewport");
    RectOf(viewport)->Stretch(6.f);
    // The viewport takes the drags between the rows.
    viewport.AddComponent<platform::Image>().SetColor({1.f, 1.f, 1.f, 1.f});
    // The mask clips the rows to the viewport; its white image serves as the shape and the pointer
    // target and is not drawn itself.
    viewport.AddComponent<platform::Mask>().SetShowGraphic(false);
    SceneObject& rows = world.CreateObject("Rows", viewport);
    rows.AddComponent<platform::RectTransform>();
    platform::VerticalLayoutSettings stack;
    stack.spacing = ROW_GAP;
    // The content must grow with its rows for the scroll view to have a distance to scroll: ten
    // rows and their gaps take 10 * 44 + 9 * 4 = 476.
    stack.fitHeightToContent = true;
    platform::VerticalLayoutGroup& layout = rows.AddComponent<platform::VerticalLayoutGroup>();
    layout.SetSettings(stack);
    platform::ScrollView& scroll = well.Owner().AddComponent<platform::ScrollView>();
    scroll.SetViewport(RectOf(viewport));
    scroll.SetContent(RectOf(rows));
    AutoScrollDown& scroller = well.Owner().AddComponent<AutoScrollDown>();
    scroller.ScrollViewRef = &scroll;
    scroller.ContentArea = &rows;
    scroller.RowLayout = &layout;
    screen.LeaderboardsAutoScrollRef = &scroller;
    screen.LeaderboardsEntryTemplate = EntryTemplate(world);

    platform::Text& empty =
        ScreenKit::Label(world, well.Owner(), "NoEntries", "No one is on this board yet", TextStyle::Heading, Alignment::MiddleCenter);
    empty.SetColor(Theme::INK_DIM);
    // This message and the status plate below are centred in the well, outside the viewport, so
    // they neither scroll nor get clipped. Made after the viewport, they are drawn over the rows.
    RectOf(empty.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, {BOARD.x - 4.f * PAD, 60.f});
    empty.Owner().SetActive(false);
    screen.NoLeaderboardsAvailableText = &empty;

    platform::Image& status = ScreenKit::Panel(world, well.Owner(), "Status", Theme::PANEL_RAISED);
    status.SetRaycastTarget(false);
    RectOf(status.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, {420.f, 84.f});
    platform::Text& reading =
        ScreenKit::Label(world, status.Owner(), "Text", "Reading the board...", TextStyle::BodyBold, Alignment::MiddleCenter);
    reading.SetWrap(false);
    RectOf(reading.Owner())->Stretch(8.f);
    status.Owner().SetActive(false);
    screen.LeaderboardsStatusBg = &status.Owner();

    // The player's own row below the list, for a player outside the rows read.
    SceneObject& pinned = world.Instantiate(screen.LeaderboardsEntryTemplate, {}, platform::math::Identity(), &board);
    pinned.SetName("PlayerStaticEntry");
    // These settings have to follow the instantiation, since the template's builder sets the list
    // row's height of 44 on the root. Here the row is tied to the board's bottom edge and made 48
    // tall.
    RectOf(pinned)->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    RectOf(pinned)->SetPivot({0.5f, 0.f});
    RectOf(pinned)->SetAnchoredPosition({0.f, PAD});
    RectOf(pinned)->SetSizeDelta({-2.f * (PAD + 6.f), PINNED_HEIGHT});
    pinned.SetActive(false);
    screen.PlayerStaticEntry = pinned.GetComponent<LeaderboardEntryUI>();

    shell.ui.LeaderboardsUInstance = &screen;
}

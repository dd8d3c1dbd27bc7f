/*
 * Builds the loading screen shown before a race: a backdrop with the track's icon, a tip and
 * percentage above a progress bar, and a scrolling player list that starts hidden. The bar and the
 * tip row are stacked from the bottom edge, and the list fills the height left between them and
 * the title. Progress, texts and rows are not set here; LoadingScreenUI receives the widgets
 * together with a template from which player rows can be made.
 */
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "ui/shell/LoadingScreenElementHandler.h"
#include "ui/shell/LoadingScreenUI.h"
#include "ui/shell/UIManager.h"

using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;

namespace {

// Also sets the corner radius of the bar, which is half of it, so the ends stay round when the
// height changes.
constexpr float BAR_HEIGHT = 20.f;
constexpr float BAR_BOTTOM = 64.f;  ///< from the screen's bottom edge to the bar
// The percentage uses this height too, which keeps it level with the tip panel.
constexpr float TIP_HEIGHT = 92.f;
/// From the screen's bottom edge to the tip panel's and the percentage's top.
constexpr float TIP_TOP = BAR_BOTTOM + BAR_HEIGHT + Theme::GAP * 1.5f + TIP_HEIGHT;
constexpr float LIST_TOP = Theme::MARGIN + 80.f;  ///< from the screen's top edge to the player list
constexpr float LIST_WIDTH = 420.f;
constexpr float ROW_HEIGHT = 56.f;
// Lamps are spaced 8 units apart, so one lamp takes 36 units of a row and three take 108; the
// name's rectangle is derived from the same sum.
constexpr float LAMP_SIZE = 28.f;
const platform::Color BACKDROP = platform::Color::FromHex(0x121419);

// One player's row: a slanted plate with the name and three lamps on the right.
platform::Template RowTemplate(platform::World& world) {
    // The sprites are looked up once, when the template is made, and captured by value. The world
    // is captured by reference and therefore has to outlive the template.
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    const platform::Sprite red = art.Get("Loading/LampRed"), black = art.Get("Loading/LampBlack"), green = art.Get("Loading/LampGreen"),
                           orange = art.Get("Loading/LampOrange"), own = art.Get("Loading/RowOwn"), other = art.Get("Loading/RowOther");
    return {"LoadingRow", [&world, red, black, green, orange, own, other](SceneObject& root) {
                // The width delta of 0 leaves the row's width to its anchors and the layout group;
                // only the height is fixed here.
                root.AddComponent<platform::RectTransform>().SetSizeDelta({0.f, ROW_HEIGHT});
                platform::CanvasGroup& group = root.AddComponent<platform::CanvasGroup>();
                // Starts with the plate for other players; the handler gets both plates below and
                // can exchange them.
                platform::Image& plate = ScreenKit::Icon(world, root, "Plate", other, {1.f, 1.f, 1.f, 1.f});
                RectOf(plate.Owner())->Stretch(3.f);
                platform::Text& name =
                    ScreenKit::Label(world, root, "Name", "", TextStyle::BodyBold, platform::Alignment::MiddleLeft, true);
                name.SetWrap(false);
                name.SetOverflow(platform::Text::Overflow::Truncate);
                RectOf(name.Owner())->Stretch(0.f);
                RectOf(name.Owner())->SetAnchors({0.f, 0.f}, {1.f, 1.f});
                // Shift and size work together: the width shrinks by 108 + 44 = 152 and the centre
                // moves by -54 + 10 = -44. With a centred pivot that leaves 76 - 44 = 32 units
                // free on the left and 76 + 44 = 120 on the right.
                RectOf(name.Owner())->SetAnchoredPosition({-(3.f * (LAMP_SIZE + 8.f)) / 2.f + 10.f, 0.f});
                RectOf(name.Owner())->SetSizeDelta({-(3.f * (LAMP_SIZE + 8.f)) - 44.f, 0.f});
                platform::Image* lamps[3];
                // The lamps are counted from the left but placed from the right edge: for i = 0,
                // 1, 2 the offsets are -96, -60 and -24. All of them start black.
                for (int i = 0; i < 3; ++i) {
                    lamps[i] = &ScreenKit::Icon(world, root, "Lamp" + std::to_string(i + 1), black, {1.f, 1.f, 1.f, 1.f});
                    RectOf(lamps[i]->Owner())
                        ->Place({1.f, 0.5f}, {-24.f - static_cast<float>(2 - i) * (LAMP_SIZE + 8.f), 0.f}, {LAMP_SIZE, LAMP_SIZE});
                }
                // The handler is added last and points at the parts of this one row, so rows made
                // from the template do not share widgets, only sprites.
                LoadingScreenElementHandler& row = root.AddComponent<LoadingScreenElementHandler>();
                row.NameText = &name;
                row.StatusImage1 = lamps[0];
                row.StatusImage2 = lamps[1];
                row.StatusImage3 = lamps[2];
                row.PlayerBgImage = &plate;
                row.PlayerNameTextColor = Theme::INK_ON_ACCENT;
                row.GroupInstance = &group;
                row.LoadingSpriteRed = red;
                row.LoadingSpriteBlack = black;
                row.LoadingSpriteGreen = green;
                row.LoadingSpriteOrange = orange;
                row.OwnPlayerNameBgSprite = own;
                row.DefaultPlayerNameBgSprite = other;
            }};
}

}  // namespace

// The order of creation matters for drawing: siblings made later lie over earlier ones, so the
// backdrop comes first and the player list last.
void BuildRaceLoadingScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [loading, page] = ScreenKit::MakeScreen<LoadingScreenUI>(world, shell.raceLoading.Owner(), "LoadingScreen");

    // Opaque: a restart shows this over the pause screen, which must neither show nor take taps.
    platform::Image& backdrop = ScreenKit::Panel(world, page, "Backdrop", BACKDROP, 0.f);
    backdrop.SetRaycastTarget(false);
    platform::Image& band = ScreenKit::Panel(world, page, "ClayBand", platform::Color::FromHex(0xb8643a, 0.22f), 0.f);
    // Anchors at 34% and 74% of the height with no size delta make the band exactly 40% of the
    // page tall on every screen.
    RectOf(band.Owner())->SetAnchors({0.f, 0.34f}, {1.f, 0.74f});
    RectOf(band.Owner())->SetSizeDelta({0.f, 0.f});
    band.SetRaycastTarget(false);

    // Created without a sprite, because the track is not known at this point.
    platform::Image& track = ScreenKit::Icon(world, page, "TrackIcon", {}, Theme::INK);
    RectOf(track.Owner())->Place({0.5f, 0.5f}, {0.f, 70.f}, {520.f, 340.f});
    platform::Image& wheel = ScreenKit::Icon(world, page, "Wheel", art.Get("Loading/Wheel"), Theme::YELLOW);
    RectOf(wheel.Owner())->Place({0.f, 1.f}, {Theme::MARGIN, -Theme::MARGIN}, {56.f, 56.f});
    platform::Text& title = ScreenKit::Label(world, page, "Title", "LOADING", TextStyle::Title);
    RectOf(title.Owner())->Place({0.f, 1.f}, {Theme::MARGIN + 72.f, -Theme::MARGIN}, {500.f, 56.f});

    // The tip, above the bar, in a panel of its own.
    platform::Image& tipPanel = ScreenKit::Panel(world, page, "TipPanel", Theme::PANEL);
    RectOf(tipPanel.Owner())->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    RectOf(tipPanel.Owner())->SetPivot({0.5f, 0.f});
    // The panel is 180 units narrower than the space between the margins and moved left by half of
    // that. Its left edge thus stays on the margin while the right end leaves exactly the 180
    // units that the percentage takes.
    RectOf(tipPanel.Owner())->SetAnchoredPosition({-90.f, BAR_BOTTOM + BAR_HEIGHT + Theme::GAP * 1.5f});
    RectOf(tipPanel.Owner())->SetSizeDelta({-2.f * Theme::MARGIN - 180.f, TIP_HEIGHT});
    platform::Text& tip = ScreenKit::Label(world, tipPanel.Owner(), "Tip", "", TextStyle::Body);
    tip.SetOverflow(platform::Text::Overflow::Truncate);
    RectOf(tip.Owner())->Stretch(Theme::GAP * 0.6f);
    // Widens the side insets to a full GAP; the vertical ones stay at the 0.6 * GAP that Stretch
    // has just set.
    RectOf(tip.Owner())->SetSizeDelta({-2.f * Theme::GAP, -Theme::GAP * 1.2f});

    platform::Text& percentage = ScreenKit::Label(world, page, "Percentage", "0%", TextStyle::Number, platform::Alignment::MiddleRight);
    RectOf(percentage.Owner())->Place({1.f, 0.f}, {-Theme::MARGIN, BAR_BOTTOM + BAR_HEIGHT + Theme::GAP * 1.5f}, {180.f, TIP_HEIGHT});
    percentage.SetColor(Theme::YELLOW);

    // The bar: a well, its yellow fill and the marker with its glow.
    platform::Image& well = ScreenKit::Panel(world, page, "Bar", Theme::PANEL_RAISED, BAR_HEIGHT / 2.f);
    RectOf(well.Owner())->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    RectOf(well.Owner())->SetPivot({0.5f, 0.f});
    RectOf(well.Owner())->SetAnchoredPosition({0.f, BAR_BOTTOM});
    RectOf(well.Owner())->SetSizeDelta({-2.f * Theme::MARGIN, BAR_HEIGHT});
    platform::Image& fill = ScreenKit::Icon(world, well.Owner(), "Fill", {}, Theme::YELLOW);
    // The fill amount changes how much of the image is drawn, not its rectangle, so the marker
    // inside can be anchored against the full length of the bar.
    fill.SetType(platform::Image::Type::Filled);
    fill.SetFillMethod(platform::Image::FillMethod::Horizontal);
    fill.SetFillAmount(0.f);
    RectOf(fill.Owner())->Stretch(4.f);
    // The marker spans the stretch of the fill it runs behind; its knob and glow sit at its
    // leading end, on the fill's edge.
    SceneObject& marker = world.CreateObject("Marker", fill.Owner());
    platform::RectTransform& markerRect = marker.AddComponent<platform::RectTransform>();
    // Both horizontal anchors start at 0, so the marker has no width at the left end, matching the
    // fill amount of 0. Vertically it follows the fill, 20 - 2 * 4 = 12 units, plus 14, which
    // makes 26 and lets the notch stand out 3 units above and below the bar.
    markerRect.SetAnchors({0.f, 0.f}, {0.f, 1.f});
    markerRect.SetSizeDelta({0.f, 14.f});
    platform::Image& glow = ScreenKit::Icon(world, marker, "Glow", art.Get("Loading/BarGlow"), {1.f, 1.f, 1.f, 0.8f});
    // An offset of 60, half the glow's width, centres it on the marker's right end.
    RectOf(glow.Owner())->Place({1.f, 0.5f}, {60.f, 0.f}, {120.f, 40.f});
    platform::Image& notch = ScreenKit::Icon(world, marker, "Notch", platform::RoundedBoxSprite(3.f), Theme::INK);
    RectOf(notch.Owner())->SetAnchors({1.f, 0.f}, {1.f, 1.f});
    RectOf(notch.Owner())->SetPivot({0.5f, 0.5f});
    RectOf(notch.Owner())->SetSizeDelta({10.f, 0.f});
    RectOf(notch.Owner())->SetAnchoredPosition({0.f, 0.f});

    // The players of an online race, right of the track, down to a gap above the tip and
    // the percentage; more rows than fit scroll.
    platform::Image& list = ScreenKit::Panel(world, page, "Players", Theme::PANEL);
    RectOf(list.Owner())->SetAnchors({1.f, 0.f}, {1.f, 1.f});
    RectOf(list.Owner())->SetPivot({1.f, 1.f});
    RectOf(list.Owner())->SetAnchoredPosition({-Theme::MARGIN, -LIST_TOP});
    // The height is what remains of the page after LIST_TOP above and TIP_TOP + GAP below, so the
    // list grows with taller screens.
    RectOf(list.Owner())->SetSizeDelta({LIST_WIDTH, -LIST_TOP - TIP_TOP - Theme::GAP});
    SceneObject& viewport = ScreenKit::Node(world, list.Owner(), "Viewport");
    RectOf(viewport)->Stretch(Theme::GAP);
    // The mask takes its shape from this image, which is why it is opaque although the mask keeps
    // it from being drawn.
    viewport.AddComponent<platform::Image>().SetColor({1.f, 1.f, 1.f, 1.f});
    viewport.AddComponent<platform::Mask>().SetShowGraphic(false);
    SceneObject& content = world.CreateObject("Rows", viewport);
    content.AddComponent<platform::RectTransform>();
    platform::VerticalLayoutSettings rows;
    rows.spacing = 4.f;
    // The content has to grow with its rows, or the scroll view would have nothing to scroll. Five
    // rows need 5 * 56 + 4 * 4 = 296 units, before any padding.
    rows.fitHeightToContent = true;
    content.AddComponent<platform::VerticalLayoutGroup>().SetSettings(rows);
    platform::ScrollView& scroll = list.Owner().AddComponent<platform::ScrollView>();
    scroll.SetViewport(RectOf(viewport));
    scroll.SetContent(RectOf(content));
    list.Owner().SetActive(false);

    loading.LoadingTipText = &tip;
    loading.TrackIconImage = &track;
    // Negative means to the left: half the list's width, 210, plus a GAP, to make room for the
    // list.
    loading.TrackIconShiftOnline = -(LIST_WIDTH / 2.f + Theme::GAP);
    loading.ProgressFillImage = &fill;
    loading.LoadingPercentageText = &percentage;
    // The marker's rectangle is handed over rather than a scrollbar, whatever the field's name
    // suggests.
    loading.ProgressBarScrollbar = &markerRect;
    loading.ProgressBarLoadingGlowImage = &glow;
    loading.MultiplayerScrollRect = &scroll;
    loading.MultiplayerScrollViewContentParent = &content;
    loading.RowTemplate = RowTemplate(world);
    shell.ui.LoadingScreenUIInstance = &loading;
}

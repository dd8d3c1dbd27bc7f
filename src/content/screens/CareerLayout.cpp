// The career screen: the standings on the left; on the right the series and race, the
// map with the route and a pin per career track, the flags, the podium with the car on
// it and the race button. Everything is anchored to the bottom of a frame below the top
// bar, so that the frame's notch offsets only add room above.

#include <array>
#include <string>
#include <vector>

#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "core/GameConstants.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "platform/widgets/WidgetAnimator.h"
#include "ui/career/CareerFireworks.h"
#include "ui/career/CareerMapRaceElement.h"
#include "ui/career/CareerRankingUIElement.h"
#include "ui/race/CareerUI.h"
#include "ui/shell/UIManager.h"

using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;
using Tracks = GameConstants::Tracks;

namespace {

constexpr int ROWS = 9;  ///< a full series: the player and eight drivers
// The right column's left edge is derived from this width, so widening the standings pushes that
// column over as well.
constexpr float STANDINGS_WIDTH = 440.f;
// The rows start 64 below the top and their list is 436 high, so it ends at 500. That leaves 72
// units at the foot, where the completed-series text takes 12 to 42.
constexpr float STANDINGS_HEIGHT = 572.f;
constexpr float ROW_WIDTH = STANDINGS_WIDTH - 2.f * Theme::GAP;
constexpr float ROW_HEIGHT = 44.f;
constexpr float ROW_SPACING = 4.f;
constexpr float RIGHT_LEFT = Theme::MARGIN + STANDINGS_WIDTH + 20.f;  ///< the right column's left edge
constexpr float RIGHT_HEIGHT = 584.f;
const Vec2 MAP_SIZE{764.f, 300.f};
constexpr float MAP_BOTTOM = 104.f;
// Works out at 416, which leaves the header 584 - 416 = 168 units. The 300 repeats the map's
// height because `MAP_SIZE` is const, not constexpr, and cannot be read in a constant expression;
// change both together.
constexpr float HEADER_BOTTOM = MAP_BOTTOM + 300.f + 12.f;
const Vec2 ICON_SIZE{156.f, 90.f};  ///< the small track icon, at its own proportions
// The route's ends in the map picture; the route picture spans them and a little more.
constexpr float ROUTE_LEFT = 48.f;
// The picture covers x 48 to 716, while the first and last pins stand at 52 and 712, so it reaches
// 4 units past each of them.
constexpr float ROUTE_WIDTH = 668.f;

// Ties a track to its place on the map picture. `at.y` grows downwards, as in an image, so it is
// negated when the pin is placed.
struct PinSpot {
    Tracks track;
    Vec2 at;  ///< map units from the map's top left, where the route passes
};
// In career order, on the route's dots.
const std::array<PinSpot, 8> PINS = {{{Tracks::CushinPushin, {52.f, 112.f}},
                                      {Tracks::ElbowsUp, {131.2f, 176.f}},
                                      {Tracks::Floodplains, {210.4f, 118.f}},
                                      {Tracks::VXM, {256.6f, 204.f}},
                                      {Tracks::TheClip, {342.4f, 150.f}},
                                      {Tracks::SlideJobCity, {415.f, 222.f}},
                                      {Tracks::AtomicSpeedway, {467.8f, 128.f}},
                                      {Tracks::DownUnderSpeedway, {712.f, 226.f}}}};

// Stretches `rect` over its parent less these insets (canvas units).
void Inset(platform::RectTransform& rect, float left, float right, float top, float bottom) {
    // With the anchors on the parent's corners, the size delta is a difference from the parent's
    // size and not a size of its own, so the rectangle follows the parent when it is resized.
    rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({-(left + right), -(top + bottom)});
    // The centre moves by half the difference of opposite insets. With only a top inset of 100,
    // the height shrinks by 100 and the centre drops by 50, so the bottom edge stays where it was.
    rect.SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

// One column of a standings row: `x` is its left edge within the row and `width` its fixed width,
// while its height follows the row. The text starts empty and is reached later through the row's
// `CareerRankingUIElement`.
platform::Text& Cell(platform::World& world, SceneObject& row, const char* name, float x, float width, TextStyle style,
                     platform::Alignment alignment, bool literal = false) {
    platform::Text& text = ScreenKit::Label(world, row, name, "", style, alignment, literal);
    text.SetWrap(false);
    // With wrapping off, a long name is cut at the column's width instead of running into the
    // points beside it.
    text.SetOverflow(platform::Text::Overflow::Truncate);
    RectOf(text.Owner())->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    RectOf(text.Owner())->SetPivot({0.f, 0.5f});
    RectOf(text.Owner())->SetAnchoredPosition({x, 0.f});
    // The anchors span the row's height, so a vertical delta of 0 means exactly as tall as the
    // row.
    RectOf(text.Owner())->SetSizeDelta({width, 0.f});
    return text;
}

platform::Sprite Plate(platform::SpriteLibrary& art, const char* path) {
    platform::Sprite sprite = art.Get(path);
    // The 20 unit borders keep the plate's ends undistorted when the sliced image is stretched to
    // the row's width. The border is set on a sprite held by value, so each caller gets its own
    // with the border in place.
    sprite.border = {20.f, 0.f, 20.f, 0.f};
    return sprite;
}

// Builds the panel, its rows and the waiting indicator. Widgets that the screen uses directly are
// stored in `career` here; the rows are returned in order from the top, and the caller stores
// them.
std::vector<platform::Handle<CareerRankingUIElement>> BuildStandings(platform::World& world, platform::SpriteLibrary& art,
                                                                     SceneObject& frame, CareerUI& career) {
    platform::Image& panel = ScreenKit::Panel(world, frame, "Standings", Theme::PANEL);
    RectOf(panel.Owner())->Place({0.f, 0.f}, {Theme::MARGIN, Theme::MARGIN}, {STANDINGS_WIDTH, STANDINGS_HEIGHT});
    platform::Text& heading = ScreenKit::Label(world, panel.Owner(), "Heading", "STANDINGS", TextStyle::Heading);
    RectOf(heading.Owner())->Place({0.f, 1.f}, {20.f, -12.f}, {STANDINGS_WIDTH - 40.f, 44.f});
    platform::Text& points =
        ScreenKit::Label(world, panel.Owner(), "PointsHeading", "PTS", TextStyle::Small, platform::Alignment::MiddleRight);
    points.SetColor(Theme::INK_DIM);
    // The right edge is `GAP` + 18 in from the panel's, which puts it 18 units inside the right
    // end of the rows.
    RectOf(points.Owner())->Place({1.f, 1.f}, {-Theme::GAP - 18.f, -20.f}, {80.f, 30.f});

    // A fully transparent panel that carries the mask and the layout. It takes no raycasts, so
    // this unseen area does not catch the pointer.
    platform::Image& list = ScreenKit::Panel(world, panel.Owner(), "Rows", {1.f, 1.f, 1.f, 0.f}, 0.f);
    list.SetRaycastTarget(false);
    // Nine rows of 44, eight gaps of 4 and 8 spare units make 436. The spare units are split by
    // the top padding of 4 below, which leaves 4 under the last row.
    RectOf(list.Owner())->Place({0.f, 1.f}, {Theme::GAP, -64.f}, {ROW_WIDTH, ROWS * ROW_HEIGHT + (ROWS - 1) * ROW_SPACING + 8.f});
    platform::Mask& mask = list.Owner().AddComponent<platform::Mask>();
    mask.SetShowGraphic(false);
    platform::VerticalLayoutGroup& layout = list.Owner().AddComponent<platform::VerticalLayoutGroup>();
    platform::VerticalLayoutSettings settings;
    settings.spacing = ROW_SPACING;
    settings.padding.top = 4.f;
    layout.SetSettings(settings);

    // Both plates are handed to every row's element, so any row can show the player or a rival.
    // Rows start out with the rival's plate.
    const platform::Sprite own = Plate(art, "Career/RowPlayer"), rival = Plate(art, "Career/RowRival");
    std::vector<platform::Handle<CareerRankingUIElement>> rows;
    for (int i = 0; i < ROWS; ++i) {
        platform::Image& plate = ScreenKit::Icon(world, list.Owner(), "Row" + std::to_string(i + 1), rival, {1.f, 1.f, 1.f, 1.f});
        plate.SetType(platform::Image::Type::Sliced);
        plate.SetRaycastTarget(false);
        // All rows get the same position, because the list's vertical layout group stacks them;
        // only the size matters here.
        RectOf(plate.Owner())->Place({0.f, 1.f}, {0.f, 0.f}, {ROW_WIDTH, ROW_HEIGHT});
        SceneObject& row = plate.Owner();
        platform::Text& rank = Cell(world, row, "Rank", 14.f, 44.f, TextStyle::Heading, platform::Alignment::MiddleCenter);
        rank.SetFontSize(28.f);
        rank.SetColor(Theme::INK_DIM);
        platform::Text& name = Cell(world, row, "Name", 64.f, 214.f, TextStyle::BodyBold, platform::Alignment::MiddleLeft, true);
        name.SetFontSize(24.f);
        name.SetOutline({false, Theme::INK_ON_ACCENT, 1.5f});
        platform::Text& gain = Cell(world, row, "Gain", 274.f, 54.f, TextStyle::BodyBold, platform::Alignment::MiddleRight);
        gain.SetFontSize(24.f);
        gain.SetColor(Theme::GREEN);
        platform::Text& total = Cell(world, row, "Points", 326.f, 66.f, TextStyle::Heading, platform::Alignment::MiddleRight);
        // The size comes from the element's own constant, so the layout and the element cannot
        // drift apart.
        total.SetFontSize(static_cast<float>(CareerRankingUIElement::COUNTED_POINTS_SIZE));
        // Must be added before the element's fields are filled, since `AnimatorInstance` is looked
        // up on this row below.
        row.AddComponent<platform::WidgetAnimator>();

        CareerRankingUIElement& element = row.AddComponent<CareerRankingUIElement>();
        element.PointDeltaText = &gain;
        element.DriverNameText = &name;
        element.AnimatorInstance = row.GetComponent<platform::WidgetAnimator>();
        element.FinishPositionText = &total;
        element.RankingPositionText = &rank;
        element.PlayerPositionElementSprite = own;
        element.SecondPositionElementSprite = rival;
        element.AINameTextColor = Theme::INK;
        element.PlayerNameTextColor = Theme::INK_ON_ACCENT;
        // Rows start hidden, after their fields are wired, so the list is empty until the rows are
        // switched on.
        row.SetActive(false);
        rows.emplace_back(&element);
    }

    platform::Text& completed = ScreenKit::Label(world, panel.Owner(), "TimesCompleted", "", TextStyle::Small);
    completed.SetColor(Theme::INK_DIM);
    RectOf(completed.Owner())->Place({0.f, 0.f}, {20.f, 12.f}, {STANDINGS_WIDTH - 40.f, 30.f});

    // The waiting indicator over the empty list.
    platform::Image& waiting = ScreenKit::Icon(world, panel.Owner(), "TimerBg", platform::DiscSprite(96.f), Theme::PANEL_DEEP);
    RectOf(waiting.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, {96.f, 96.f});
    platform::Image& spinner = ScreenKit::Icon(world, waiting.Owner(), "TimerFg", art.Get("Career/Spinner"), Theme::YELLOW);
    RectOf(spinner.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, {64.f, 64.f});
    // The spinner is a child of this disc, so switching the disc on or off takes both along.
    waiting.Owner().SetActive(false);

    career.CareerRankingsMask = &mask;
    career.CareerRankingsLayout = &layout;
    career.TimesCompletedCareerText = &completed;
    career.TimerBgImage = &waiting;
    career.TimerFgImage = &spinner;
    return rows;
}

// Builds the map from back to front: land, the plain route, the coloured route, pins, then flags.
// The pins are returned in the order of `PINS`, which is career order, so an index into the result
// is also an index into the career.
std::vector<platform::Handle<CareerMapRaceElement>> BuildMap(platform::World& world, platform::SpriteLibrary& art, SceneObject& right,
                                                             CareerUI& career) {
    platform::Image& panel = ScreenKit::Panel(world, right, "Map", Theme::PANEL_DEEP);
    RectOf(panel.Owner())->Place({0.5f, 0.f}, {0.f, MAP_BOTTOM}, MAP_SIZE);
    SceneObject& map = panel.Owner();
    platform::Image& land = ScreenKit::Icon(world, map, "Land", art.Get("Career/Map"), {1.f, 1.f, 1.f, 1.f});
    land.SetRaycastTarget(false);
    RectOf(land.Owner())->Stretch();

    // Both route pictures go through this one helper so that they share a rectangle; the coloured
    // dots then lie exactly over the plain ones as they are filled in.
    const auto route = [&](const char* name, const char* path, const platform::Color& color) -> platform::Image& {
        platform::Image& line = ScreenKit::Icon(world, map, name, art.Get(path), color);
        line.SetRaycastTarget(false);
        RectOf(line.Owner())->Place({0.f, 0.f}, {ROUTE_LEFT, 0.f}, {ROUTE_WIDTH, MAP_SIZE.y});
        return line;
    };
    route("RouteBase", "Career/RouteBase", Theme::INK);
    platform::Image& dots = route("Route", "Career/Route", Theme::YELLOW);
    // The yellow route is revealed across its width and starts at 0, with nothing shown. The fill
    // is a fraction of this picture, not of the map: a pin at x lies (x - 48) / 668 of the way
    // along, so x = 415 is about 0.55.
    dots.SetType(platform::Image::Type::Filled);
    dots.SetFillMethod(platform::Image::FillMethod::Horizontal);
    dots.SetFillOrigin(0);
    dots.SetFillAmount(0.f);

    std::vector<platform::Handle<CareerMapRaceElement>> pins;
    for (const PinSpot& spot : PINS) {
        // The number comes from the pins already added, so names run from Pin1 to Pin8. It is a
        // single character, which works up to Pin9; a tenth pin would get a colon instead of a
        // number.
        SceneObject& pin = ScreenKit::Node(world, map, "Pin" + std::string(1, static_cast<char>('1' + pins.size())));
        RectOf(pin)->Place({0.f, 1.f}, {spot.at.x - 36.f, -(spot.at.y - 36.f)}, {72.f, 72.f});
        // Moving the pivot to the centre makes the pin scale and turn about its spot. The position
        // is then set again to suit: the first pin goes from its corner at (16, -76) to its centre
        // at (52, -112), which is the same square.
        RectOf(pin)->SetPivot({0.5f, 0.5f});
        RectOf(pin)->SetAnchoredPosition({spot.at.x, -spot.at.y});
        platform::Image& glow = ScreenKit::Icon(world, pin, "Glow", art.Get("Career/PinGlow"), Theme::YELLOW);
        RectOf(glow.Owner())->Stretch();
        glow.Owner().SetActive(false);
        platform::Image& dot = ScreenKit::Icon(world, pin, "Dot", art.Get("Career/PinDot"), {1.f, 1.f, 1.f, 1.f});
        RectOf(dot.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, {16.f, 16.f});
        platform::Image& marker = ScreenKit::Icon(world, pin, "Marker", art.Get("Career/Pin"), Theme::YELLOW);
        RectOf(marker.Owner())->Place({0.5f, 0.5f}, {0.f, 22.f}, {30.f, 40.f});
        // The pivot goes to the marker's foot, so that scaling it keeps the foot in place 2 units
        // above the pin's centre. The rectangle does not move: a 40 unit marker centred at 22 also
        // starts at 2.
        RectOf(marker.Owner())->SetPivot({0.5f, 0.f});
        RectOf(marker.Owner())->SetAnchoredPosition({0.f, 2.f});
        marker.Owner().SetActive(false);
        pin.AddComponent<platform::WidgetAnimator>();
        CareerMapRaceElement& element = pin.AddComponent<CareerMapRaceElement>();
        element.GlowImage = &glow;
        element.TrackerUnlockedImage = &marker;
        // The element carries its track, so a pin can be matched to a race without relying on its
        // position in the list.
        element.CareerTrack = spot.track;
        pins.emplace_back(&element);
    }

    // The flag of the next race's country, in the sea above the southern country.
    const auto flag = [&](const char* name, const char* path, float alpha) -> platform::CanvasGroup& {
        platform::Image& picture = ScreenKit::Icon(world, map, name, art.Get(path), {1.f, 1.f, 1.f, 1.f});
        // Both flags occupy the same place in the top right corner. They are told apart by alpha
        // and both stay active, which lets one fade into the other.
        RectOf(picture.Owner())->Place({1.f, 1.f}, {-20.f, -18.f}, {96.f, 60.f});
        platform::CanvasGroup& group = picture.Owner().AddComponent<platform::CanvasGroup>();
        group.SetAlpha(alpha);
        return group;
    };
    // The starting alphas must leave just one flag visible, as the two overlap completely.
    career.USAFlagGroup = &flag("USAFlag", "Career/FlagUSA", 1.f);
    career.AustraliaFlagGroup = &flag("AustraliaFlag", "Career/FlagAustralia", 0.f);
    career.DotsFillImage = &dots;
    career.MapParent = &map;
    return pins;
}

// Fills the 168 units above the map with the race's name and status on the left and the track
// picture on the right. The texts and the picture start empty and are reached through the fields
// set at the end.
void BuildHeader(platform::World& world, SceneObject& right, CareerUI& career) {
    SceneObject& top = ScreenKit::Node(world, right, "TopArea");
    RectOf(top)->Place({0.f, 0.f}, {0.f, HEADER_BOTTOM}, {MAP_SIZE.x, RIGHT_HEIGHT - HEADER_BOTTOM});
    // What is left of the map's width beside the picture and one gap, so neither text reaches
    // under the track well.
    const float textWidth = MAP_SIZE.x - ICON_SIZE.x - Theme::GAP;
    platform::Text& name = ScreenKit::Label(world, top, "RaceName", "", TextStyle::Title);
    name.SetFontSize(40.f);
    name.SetWrap(false);
    RectOf(name.Owner())->Place({0.f, 1.f}, {4.f, 0.f}, {textWidth, 50.f});
    platform::Text& status = ScreenKit::Label(world, top, "RaceStatus", "", TextStyle::BodyBold);
    status.SetFontSize(Theme::BODY_SIZE - 2.f);
    status.SetColor(Theme::YELLOW);
    RectOf(status.Owner())->Place({0.f, 0.f}, {4.f, 6.f}, {textWidth, 100.f});

    platform::Image& well = ScreenKit::Panel(world, top, "TrackWell", Theme::PANEL_DEEP, Theme::SMALL_RADIUS);
    // The well is 12 units taller than the picture centred in it, which leaves 6 above and below
    // and none at the sides.
    RectOf(well.Owner())->Place({1.f, 0.f}, {0.f, 8.f}, ICON_SIZE + Vec2(0.f, 12.f));
    platform::Image& icon = ScreenKit::Icon(world, well.Owner(), "Track", {}, {1.f, 1.f, 1.f, 1.f});
    RectOf(icon.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, ICON_SIZE);
    // The group sits on the picture and not on the well, so fading the track leaves its dark
    // backing in place.
    platform::CanvasGroup& fade = icon.Owner().AddComponent<platform::CanvasGroup>();

    career.TopAreaGo = &top;
    career.RaceNameText = &name;
    career.RaceStatusText = &status;
    career.RaceTrackImage = &icon;
    career.RaceTrackImageGroup = &fade;
}

// The banner of a won series with its close button, over the whole screen, and the
// fireworks on a canvas of their own just above the screens (they move out of the screen).
void BuildBanner(ShellContext& shell, platform::SpriteLibrary& art, SceneObject& area, CareerUI& career) {
    platform::World& world = shell.world;
    // The parent is the whole screen area and not the frame, so the frame's notch offsets do not
    // shift or shrink the scrim.
    platform::Image& scrim = ScreenKit::Panel(world, area, "CompletedSeries", Theme::SCRIM, 0.f);
    SceneObject& banner = scrim.Owner();
    platform::Image& ribbon = ScreenKit::Icon(world, banner, "Ribbon", art.Get("Career/Banner"), {1.f, 1.f, 1.f, 1.f});
    RectOf(ribbon.Owner())->Place({0.5f, 0.5f}, {0.f, 40.f}, {680.f, 150.f});
    platform::Text& title =
        ScreenKit::Label(world, ribbon.Owner(), "Title", "CHAMPION!", TextStyle::Title, platform::Alignment::MiddleCenter);
    title.SetFontSize(Theme::NUMBER_SIZE);
    title.SetColor(Theme::INK_ON_ACCENT);
    RectOf(title.Owner())->Place({0.5f, 0.5f}, {0.f, 12.f}, {540.f, 70.f});
    platform::Button& close = ScreenKit::MakeButton(world, banner, "CloseButton", "CONTINUE", ScreenKit::ButtonStyle::Primary);
    RectOf(close.Owner())->Place({0.5f, 0.5f}, {0.f, -110.f}, {300.f, Theme::TOUCH_TARGET + 8.f});
    // Hidden separately from the banner: switching the banner on does not bring up the button,
    // which has to be activated as well.
    close.Owner().SetActive(false);
    banner.SetActive(false);

    platform::Canvas& sky = ScreenKit::MakeCanvas(world, &area, "CareerFireworks", Theme::Layer::Screens);
    // One step above the screens' own order, so the bursts draw over the banner while staying
    // close to that layer.
    sky.SetSortOrder(Theme::SortOrder(Theme::Layer::Screens) + 1);
    CareerFireworks& fireworks = sky.Owner().AddComponent<CareerFireworks>();
    // Positions are fractions of the canvas from its bottom left, and sizes are in canvas units.
    // On a wider screen the bursts therefore spread out but keep their size.
    const struct {
        Vec2 at;
        float size;
        platform::Color color;
    } bursts[] = {{{0.13f, 0.72f}, 220.f, Theme::YELLOW},
                  {{0.87f, 0.74f}, 240.f, Theme::GREEN},
                  {{0.12f, 0.26f}, 170.f, Theme::CLAY},
                  {{0.88f, 0.28f}, 200.f, Theme::YELLOW},
                  {{0.5f, 0.8f}, 130.f, Theme::INK}};  // clear of the ribbon
    for (const auto& burst : bursts) {
        platform::Image& image = ScreenKit::Icon(world, sky.Owner(), "Burst", art.Get("Career/Firework"), burst.color);
        image.SetRaycastTarget(false);
        RectOf(image.Owner())->Place(burst.at, {0.f, 0.f}, {burst.size, burst.size});
        fireworks.Bursts.emplace_back(&image);
    }
    // Switched off as a whole, so one call on this object shows or hides all the bursts.
    sky.Owner().SetActive(false);

    career.CompletedCareerSeriesGo = &banner;
    career.CompletedCareerCloseButton = &close;
    career.FireworksParentGo = &sky.Owner();
}

}  // namespace

// Assembles the screen from the helpers above. The nesting is content, holder, frame, then the
// standings and the right column; each level settles one part of the placement, so they should not
// be merged.
void BuildCareerScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [career, area] = ScreenKit::MakeScreen<CareerUI>(world, shell.screens.Owner(), "Career");

    // Below the top bar, the screen's designed height centred on taller screens.
    SceneObject& content = ScreenKit::Node(world, area, "Content");
    Inset(*RectOf(content), 0.f, 0.f, Theme::TOP_BAR_HEIGHT, 0.f);
    SceneObject& holder = ScreenKit::Node(world, content, "Holder");
    // Full width, but a fixed height centred in the space below the top bar. On a screen of the
    // reference height it fills that space exactly; on a taller one the surplus is shared above
    // and below.
    RectOf(holder)->SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
    RectOf(holder)->SetSizeDelta({0.f, Theme::REFERENCE.y - Theme::TOP_BAR_HEIGHT});
    RectOf(holder)->SetAnchoredPosition({0.f, 0.f});
    // A node of its own below the holder, because its rectangle is given to the screen for notch
    // offsets. Changes to it then leave the holder's centring alone.
    SceneObject& frame = ScreenKit::Node(world, holder, "Frame");
    career.CareerPositionElements = BuildStandings(world, art, frame, career);

    SceneObject& right = ScreenKit::Node(world, frame, "Right");
    Inset(*RectOf(right), RIGHT_LEFT, Theme::MARGIN, 0.f, Theme::MARGIN);
    // Anchored to the frame's bottom edge with a fixed height, so any extra height in the frame
    // becomes room above the column.
    RectOf(right)->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    RectOf(right)->SetPivot({0.5f, 0.f});
    RectOf(right)->SetSizeDelta({-(RIGHT_LEFT + Theme::MARGIN), RIGHT_HEIGHT});
    // Half the difference of the two side insets, which together with the size delta puts the left
    // edge at `RIGHT_LEFT` and the right edge `MARGIN` short of the frame's.
    RectOf(right)->SetAnchoredPosition({(RIGHT_LEFT - Theme::MARGIN) * 0.5f, Theme::MARGIN});
    // The header, map and podium keep their designed width, centred in a wider column.
    SceneObject& column = ScreenKit::Node(world, right, "Column");
    RectOf(column)->Place({0.5f, 0.f}, {0.f, 0.f}, {MAP_SIZE.x, RIGHT_HEIGHT});
    career.CareerMapRaceElements = BuildMap(world, art, column, career);
    BuildHeader(world, column, career);

    platform::Image& podium = ScreenKit::Icon(world, column, "Podium", art.Get("Career/Podium"), {1.f, 1.f, 1.f, 1.f});
    podium.SetRaycastTarget(false);
    // The podium's top is at 96 and the map begins at 104, so 8 units stay free between them. A
    // taller picture has to keep within that.
    RectOf(podium.Owner())->Place({0.f, 0.f}, {36.f, 0.f}, {320.f, 96.f});
    platform::Button& next = ScreenKit::MakeButton(world, column, "NextRaceButton", "NEXT RACE", ScreenKit::ButtonStyle::Go);
    RectOf(next.Owner())->Place({1.f, 0.f}, {0.f, 0.f}, {320.f, 84.f});
    platform::Button& restart = ScreenKit::MakeButton(world, column, "RestartButton", "RESTART CAREER", ScreenKit::ButtonStyle::Secondary);
    // Takes exactly the same place as the next race button, so only one of the two may be active
    // at a time. The restart button is the one that starts hidden.
    RectOf(restart.Owner())->Place({1.f, 0.f}, {0.f, 0.f}, {320.f, 84.f});
    restart.Owner().SetActive(false);

    // Built after the content and under the same area, so that the scrim comes later among the
    // siblings and covers the rest of the screen.
    BuildBanner(shell, art, area, career);

    career.NotchOffsetRect = RectOf(frame);
    career.PodiumGo = &podium.Owner();
    career.NextCareerRaceButton = &next;
    career.RestartCareerButton = &restart;
    // Done last, so the screen is published only when all its widgets have been wired.
    shell.ui.CareerUIInstance = &career;
}

/*
 * Builds the statistics screen as one panel whose contents are placed by distances from its top
 * left corner. The constants form a chain, each row's top derived from the one above, and TextAt
 * and Place turn them into rects. BuildStatisticsScreen fills the panel with placeholders, stores
 * the value texts, the track picture and the bars in StatisticsUI, then hands that screen to
 * UIManager.
 */
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "ui/shell/StatisticsUI.h"
#include "ui/shell/UIManager.h"

using platform::Alignment;
using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;

namespace {

// The statistics fill a panel on the left; the favourite driver's car stands on the right.
constexpr Vec2 PANEL{760.f, Theme::REFERENCE.y - Theme::TOP_BAR_HEIGHT - Theme::GAP - Theme::MARGIN};
constexpr float PAD = Theme::GAP;
constexpr float NAME_TOP = 10.f;
constexpr float NAME_HEIGHT = 58.f;
// The chain in numbers: captions start at 10 + 58 + 6 = 74, and the favourites below them at 74 +
// 26 + 4 = 104.
constexpr float CAPTIONS_TOP = NAME_TOP + NAME_HEIGHT + 6.f;
constexpr float CAPTION_HEIGHT = 26.f;
constexpr float FAVOURITES_TOP = CAPTIONS_TOP + CAPTION_HEIGHT + 4.f;
constexpr Vec2 TRACK_IMAGE{250.f, 146.f};
// One PAD before the track picture and two after it, so the right column starts at 250 + 3 * PAD.
constexpr float FACTS_LEFT = PAD + TRACK_IMAGE.x + 2.f * PAD;
constexpr float FACT_HEIGHT = 32.f;
// Sums the right column, which is taller than the picture: from 104, a 46 high driver name, four
// facts of 32 and 18 of spacing give 296. The facts end at 284 and the picture at 250. A fifth
// fact would need a larger factor here.
constexpr float PLACES_TOP = FAVOURITES_TOP + 4.f * FACT_HEIGHT + 46.f + 18.f;
constexpr float PLACE_ROW = 50.f;
constexpr float PLACE_GAP = 8.f;
constexpr float PLACE_LABEL = 96.f;
constexpr float PLACE_COUNT = 96.f;
constexpr float BAR_HEIGHT = 22.f;

// `top` counts downwards from the panel's upper edge and is negated because y grows upwards. The
// label is returned so that a caller can recolour it or keep its address.
platform::Text& TextAt(platform::World& world, SceneObject& panel, const std::string& name, const std::string& text, TextStyle style,
                       float left, float top, Vec2 size, Alignment alignment = Alignment::MiddleLeft, bool literal = false) {
    platform::Text& label = ScreenKit::Label(world, panel, name, text, style, alignment, literal);
    label.SetWrap(false);
    RectOf(label.Owner())->Place({0.f, 1.f}, {left, -top}, size);
    return label;
}

// The two parts of a row that change later, passed back for wiring. The pointers own nothing.
struct PlaceRow {
    platform::Text* count;
    platform::Image* bar;
};

// One finishing group: its name, a bar on a dark track and the count.
PlaceRow Place(platform::World& world, SceneObject& panel, const std::string& name, const std::string& caption, int index,
               const platform::Color& color) {
    // The 40 clears the heading, and each row adds 58. Row 0 starts at 296 + 40 = 336 and row 3 at
    // 510, ending at 560.
    const float top = PLACES_TOP + 40.f + static_cast<float>(index) * (PLACE_ROW + PLACE_GAP);
    TextAt(world, panel, name + "Label", caption, TextStyle::BodyBold, PAD, top, {PLACE_LABEL, PLACE_ROW});
    // What is left of the panel after the label, the count and four PADs: one at each edge and one
    // on either side of the bar. That makes 568 - 4 * PAD.
    const float barWidth = PANEL.x - 2.f * PAD - PLACE_LABEL - PLACE_COUNT - 2.f * PAD;
    platform::Image& track = ScreenKit::Panel(world, panel, name + "Track", Theme::PANEL_DEEP, BAR_HEIGHT / 2.f);
    track.SetRaycastTarget(false);
    RectOf(track.Owner())->Place({0.f, 1.f}, {PAD + PLACE_LABEL + PAD, -(top + (PLACE_ROW - BAR_HEIGHT) / 2.f)}, {barWidth, BAR_HEIGHT});
    // A plain fill: a rounded picture drawn in part would squeeze its corners.
    platform::Image& bar = ScreenKit::Icon(world, track.Owner(), name + "Slider", {}, color);
    bar.SetRaycastTarget(false);
    // Inset by 4 on each side, so the dark track stays visible as a frame around the colour.
    RectOf(bar.Owner())->Stretch(4.f);
    bar.SetType(platform::Image::Type::Filled);
    bar.SetFillMethod(platform::Image::FillMethod::Horizontal);
    bar.SetFillOrigin(0);
    // Starts empty, in step with the "-" shown as the count.
    bar.SetFillAmount(0.f);
    platform::Text& count = TextAt(world, panel, name + "Wins", "-", TextStyle::Heading, PANEL.x - PAD - PLACE_COUNT, top,
                                   {PLACE_COUNT, PLACE_ROW}, Alignment::MiddleRight);
    return {&count, &bar};
}

}  // namespace

void BuildStatisticsScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    auto [screen, area] = ScreenKit::MakeScreen<StatisticsUI>(world, shell.screens.Owner(), "Statistics");
    AddCarDragArea(world, area, UIManager::UIScreen::StatisticsScreen);

    // The panel's height leaves the top bar and a GAP free above and a MARGIN below. Those two are
    // unequal, so the centre moves down by half their difference.
    platform::Image& background = ScreenKit::Panel(world, area, "Panel", Theme::PANEL);
    // Lets a press on the panel pass through to the car drag area, which was added before it.
    background.SetRaycastTarget(false);
    // Centred in the height under the top bar.
    RectOf(background.Owner())->Place({0.f, 0.5f}, {Theme::MARGIN, -(Theme::TOP_BAR_HEIGHT + Theme::GAP - Theme::MARGIN) / 2.f}, PANEL);
    SceneObject& panel = background.Owner();
    screen.BgPanel = &panel;

    // The driver name is the player's own text, drawn literally.
    screen.PlayerNameText = &TextAt(world, panel, "PlayerName", "", TextStyle::Title, PAD, NAME_TOP, {PANEL.x - 2.f * PAD, NAME_HEIGHT},
                                    Alignment::MiddleLeft, true);
    platform::Text& trackCaption = TextAt(world, panel, "FavouriteTrackCaption", "FAVOURITE TRACK", TextStyle::Small, PAD, CAPTIONS_TOP,
                                          {TRACK_IMAGE.x, CAPTION_HEIGHT});
    trackCaption.SetColor(Theme::INK_DIM);
    platform::Image& track = ScreenKit::Icon(world, panel, "FavouriteTrack", {}, {1.f, 1.f, 1.f, 1.f});
    track.SetRaycastTarget(false);
    RectOf(track.Owner())->Place({0.f, 1.f}, {PAD, -FAVOURITES_TOP}, TRACK_IMAGE);
    screen.FavouriteTrackImage = &track;

    // The space from the right column's start to one PAD before the panel's edge: 510 - 4 * PAD.
    const float factsWidth = PANEL.x - FACTS_LEFT - PAD;
    TextAt(world, panel, "FavouriteDriverCaption", "FAVOURITE DRIVER", TextStyle::Small, FACTS_LEFT, CAPTIONS_TOP,
           {factsWidth, CAPTION_HEIGHT})
        .SetColor(Theme::INK_DIM);
    screen.FavouriteDriverText =
        &TextAt(world, panel, "FavouriteDriver", "", TextStyle::Heading, FACTS_LEFT, FAVOURITES_TOP, {factsWidth, 46.f});
    const float factsTop = FAVOURITES_TOP + 46.f + 6.f;
    // Pointers to the screen's own handles, so the loop can assign to the members. The order must
    // match factNames: entry 1 puts the text named "RacesEntered", at 156 + 32 = 188, into
    // RaceCompletedText.
    platform::Handle<platform::Text>* facts[] = {&screen.PlayTimeText, &screen.RaceCompletedText, &screen.TotalLapsCompletedText,
                                                 &screen.PlayerMPRankText};
    const char* factNames[] = {"PlayTime", "RacesEntered", "LapsCompleted", "MultiplayerRank"};
    for (int i = 0; i < 4; ++i)
        *facts[i] = &TextAt(world, panel, factNames[i], "-", TextStyle::Body, FACTS_LEFT, factsTop + static_cast<float>(i) * FACT_HEIGHT,
                            {factsWidth, FACT_HEIGHT});
    // Goes through the handle, so it has to come after the loop that fills it.
    screen.PlayerMPRankText->SetColor(Theme::GREEN);

    platform::Image& rule = ScreenKit::Panel(world, panel, "Rule", Theme::RIM, 1.f);
    rule.SetRaycastTarget(false);
    // Drawn at 296 - 8 = 288, in the gap between the last fact and the heading.
    RectOf(rule.Owner())->Place({0.f, 1.f}, {PAD, -(PLACES_TOP - 8.f)}, {PANEL.x - 2.f * PAD, 2.f});
    TextAt(world, panel, "PlacesHeading", "FINISHING PLACES", TextStyle::Heading, PAD, PLACES_TOP, {PANEL.x - 2.f * PAD, 40.f});
    // The index alone sets a row's height in the panel, so each row needs its own, counted from 0
    // without gaps.
    const PlaceRow first = Place(world, panel, "FirstPlace", "1ST", 0, Theme::YELLOW);
    const PlaceRow second = Place(world, panel, "SecondPlace", "2ND", 1, Theme::GREEN);
    const PlaceRow third = Place(world, panel, "ThirdPlace", "3RD", 2, Theme::GREEN);
    const PlaceRow others = Place(world, panel, "OthersPlace", "OTHER", 3, Theme::INK_DIM);
    screen.FirstPlaceWinsText = first.count;
    screen.FirstPlaceSlider = first.bar;
    screen.SecondPlaceWinsText = second.count;
    screen.SecondPlaceSlider = second.bar;
    screen.ThirdPlaceWinsText = third.count;
    screen.ThirdPlaceSlider = third.bar;
    screen.OthersPlaceWinsText = others.count;
    screen.OthersPlaceSlider = others.bar;

    shell.ui.StatisticsUIInstance = &screen;
}

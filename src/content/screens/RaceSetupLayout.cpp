#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "ui/race/RaceSetupUI.h"
#include "ui/shell/UIManager.h"

using platform::Alignment;
using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;

namespace {

constexpr float COLUMN = 560.f;                     ///< width of the summary column on the right
constexpr float ROW = 54.f;                         ///< height of a summary row
constexpr float TRACK_CARD = 214.f;                 ///< height of the track card
constexpr float BUTTON = 84.f;                      ///< height of the buttons along the bottom
constexpr platform::Vec2 TRACK_ICON{262.f, 153.f};  ///< the big icon's proportions
constexpr float CAPTION_WIDTH = 92.f;               ///< room kept for a short caption before a cut value

// One summary row across `from`..`to` of the column's width: a dim caption on the left
// and the value on the right; answers the value. A player's own text is drawn literally
// on one line after the caption, and cut at the row's end however long it is.
platform::Text& Row(platform::World& world, SceneObject& parent, const std::string& name, const std::string& caption, float top,
                    float from = 0.f, float to = 1.f, bool playersText = false) {
    SceneObject& row = ScreenKit::Node(world, parent, name);
    RectOf(row)->SetAnchors({from, 1.f}, {to, 1.f});
    RectOf(row)->SetPivot({0.5f, 1.f});
    const float inner = Theme::GAP * (from > 0.f ? 0.25f : 1.f) + Theme::GAP * (to < 1.f ? 0.25f : 1.f);
    RectOf(row)->SetAnchoredPosition({Theme::GAP * (from > 0.f ? 0.25f : 1.f) * 0.5f - Theme::GAP * (to < 1.f ? 0.25f : 1.f) * 0.5f, -top});
    RectOf(row)->SetSizeDelta({-inner, ROW});
    ScreenKit::Panel(world, row, "Band", Theme::PANEL_RAISED, Theme::SMALL_RADIUS).SetRaycastTarget(false);
    platform::Text& label = ScreenKit::Label(world, row, "Caption", caption, TextStyle::Body);
    label.SetColor(Theme::INK_DIM);
    RectOf(label.Owner())->Stretch(Theme::GAP);
    if (playersText) {
        SceneObject& clip = ScreenKit::Node(world, row, "ValueClip");
        clip.AddComponent<platform::Mask>();
        RectOf(clip)->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        RectOf(clip)->SetPivot({1.f, 0.5f});
        RectOf(clip)->SetAnchoredPosition({-Theme::GAP, 0.f});
        RectOf(clip)->SetSizeDelta({-(Theme::GAP + CAPTION_WIDTH), 0.f});
        platform::Text& value = ScreenKit::Label(world, clip, "Value", "", TextStyle::BodyBold, Alignment::MiddleLeft, true);
        value.SetWrap(false);
        RectOf(value.Owner())->Stretch(0.f);
        return value;
    }
    platform::Text& value = ScreenKit::Label(world, row, "Value", "", TextStyle::BodyBold, Alignment::MiddleRight);
    RectOf(value.Owner())->Stretch(Theme::GAP);
    return value;
}

}  // namespace

void BuildRaceSetupScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [screen, area] = ScreenKit::MakeScreen<RaceSetupUI>(world, shell.screens.Owner(), "RaceSetup");
    AddCarDragArea(world, area, UIManager::UIScreen::RaceSetup);

    // The summary column on the right, so that the car preview stays in view on the left.
    const float top = Theme::TOP_BAR_HEIGHT + Theme::GAP;
    const float bottom = Theme::MARGIN + BUTTON + Theme::GAP;
    platform::Image& panel = ScreenKit::Panel(world, area, "Summary");
    // As tall as the reference canvas allows, from the top: taller screens show more of
    // the background between the column and the buttons, not a hole in the column.
    RectOf(panel.Owner())->Place({1.f, 1.f}, {-Theme::MARGIN, -top}, {COLUMN, Theme::REFERENCE.y - top - bottom});
    SceneObject& summary = panel.Owner();

    // The track card opens the track screen.
    platform::Button& card = ScreenKit::MakeButton(world, summary, "TrackCard", "", ScreenKit::ButtonStyle::Secondary);
    RectOf(card.Owner())->Place({0.5f, 1.f}, {0.f, -Theme::GAP}, {COLUMN - 2.f * Theme::GAP, TRACK_CARD});
    screen.TrackSelectionButton = &card;
    platform::Image& trackImage = ScreenKit::Icon(world, card.Owner(), "Track", {}, {1.f, 1.f, 1.f, 1.f});
    RectOf(trackImage.Owner())->Place({0.5f, 1.f}, {-40.f, -Theme::GAP * 0.5f}, {TRACK_ICON.x, TRACK_ICON.y});
    screen.PreferredTrackImage = &trackImage;
    platform::Text& trackName = ScreenKit::Label(world, card.Owner(), "TrackName", "", TextStyle::Heading);
    RectOf(trackName.Owner())->Place({0.f, 0.f}, {Theme::GAP, Theme::GAP * 0.25f}, {COLUMN - 4.f * Theme::GAP, 48.f});
    trackName.SetWrap(false);
    screen.PreferredTrackNameText = &trackName;
    // The time of day in the card's top right corner, its glow behind it and its name below.
    platform::Image& timeGlow = ScreenKit::Icon(world, card.Owner(), "TimeGlow", {}, {1.f, 1.f, 1.f, 1.f});
    RectOf(timeGlow.Owner())->Place({1.f, 1.f}, {-Theme::GAP + 6.f, -Theme::GAP * 0.5f + 6.f}, {108.f, 108.f});
    screen.PreferredRaceTimeImage2 = &timeGlow;
    platform::Image& time = ScreenKit::Icon(world, card.Owner(), "Time", {}, {1.f, 1.f, 1.f, 1.f});
    RectOf(time.Owner())->Place({1.f, 1.f}, {-Theme::GAP - 10.f, -Theme::GAP * 0.5f - 10.f}, {76.f, 76.f});
    screen.PreferredRaceTimeImage = &time;
    platform::Text& timeName = ScreenKit::Label(world, card.Owner(), "TimeName", "", TextStyle::Small, Alignment::MiddleCenter);
    RectOf(timeName.Owner())->Place({1.f, 1.f}, {-Theme::GAP + 12.f, -Theme::GAP * 0.5f - 96.f}, {120.f, 30.f});
    timeName.SetColor(Theme::INK);
    screen.PreferredRaceTimeText = &timeName;

    float y = Theme::GAP + TRACK_CARD + Theme::GAP;
    screen.CurrentLapCountText = &Row(world, summary, "Laps", "Laps", y);
    y += ROW + Theme::GAP * 0.5f;
    platform::Text& opponents = Row(world, summary, "AIQuantity", "Opponents", y, 0.f, 0.5f);
    screen.AIQuantityText = &opponents;
    screen.AIQuantityGo = opponents.Owner().Parent();
    platform::Text& level = Row(world, summary, "AIDifficulty", "AI level", y, 0.5f, 1.f);
    screen.AIDifficultyText = &level;
    screen.AIDifficultyGo = level.Owner().Parent();
    // Online races show their name and privacy where the offline ones show the field.
    platform::Text& raceName = Row(world, summary, "PrivateRaceName", "Race", y, 0.f, 0.68f, true);
    screen.PrivateRaceNameText = &raceName;
    screen.PrivateRaceNameGo = raceName.Owner().Parent()->Parent();  // the player's text sits in a clip in the row
    platform::Text& privacy = Row(world, summary, "PrivateRaceState", "Private", y, 0.68f, 1.f);
    screen.PrivateRaceStateText = &privacy;
    screen.PrivateRaceStateGo = privacy.Owner().Parent();
    // The control row sits last in the column, so that rows missing in a race type
    // leave their space above it rather than a hole.
    platform::Text& controls = Row(world, summary, "Controls", "", 0.f);
    SceneObject& controlRow = *controls.Owner().Parent();
    RectOf(controlRow)->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    RectOf(controlRow)->SetPivot({0.5f, 0.f});
    RectOf(controlRow)->SetAnchoredPosition({0.f, Theme::GAP});
    RectOf(controlRow)->SetSizeDelta({-2.f * Theme::GAP, ROW + 16.f});
    controls.SetText("1.0");
    controls.SetFont(Theme::DISPLAY_FONT);
    controls.SetSlant(Theme::DISPLAY_SLANT);
    controls.SetColor(Theme::YELLOW);
    screen.PreferredInputModeSensitivityText = &controls;
    platform::Image& modeIcon = ScreenKit::Icon(world, controlRow, "ModeIcon", {});
    RectOf(modeIcon.Owner())->Place({0.f, 0.5f}, {Theme::GAP, 0.f}, {48.f, 48.f});
    screen.PreferredInputModeImage = &modeIcon;
    platform::Text& mode = ScreenKit::Label(world, controlRow, "Mode", "", TextStyle::BodyBold);
    RectOf(mode.Owner())->Place({0.f, 0.5f}, {Theme::GAP * 2.f + 48.f, 0.f}, {280.f, 40.f});
    mode.SetWrap(false);
    screen.PreferredInputModeText = &mode;
    platform::Text& sensitivityCaption =
        ScreenKit::Label(world, controlRow, "SensitivityCaption", "Sensitivity", TextStyle::Small, Alignment::MiddleRight);
    RectOf(sensitivityCaption.Owner())->Place({1.f, 0.5f}, {-Theme::GAP - 64.f, 0.f}, {130.f, 40.f});

    // Along the bottom: the car on the left, options and the start on the right.
    platform::Button& car = ScreenKit::MakeButton(world, area, "ChangeCar", "CHANGE CAR", ScreenKit::ButtonStyle::Primary);
    RectOf(car.Owner())->Place({0.f, 0.f}, {Theme::MARGIN, Theme::MARGIN}, {300.f, BUTTON});
    screen.CarSelectionButton = &car;
    platform::Text& carClass = ScreenKit::Label(world, area, "CarClass", "", TextStyle::Heading);
    RectOf(carClass.Owner())->Place({0.f, 0.f}, {Theme::MARGIN, Theme::MARGIN + BUTTON + Theme::GAP * 0.5f}, {420.f, 48.f});
    carClass.SetWrap(false);
    screen.PreferredCarClassText = &carClass;

    const float half = (COLUMN - Theme::GAP) * 0.5f;
    platform::Button& options = ScreenKit::MakeButton(world, area, "RaceOptions", "OPTIONS", ScreenKit::ButtonStyle::Secondary);
    RectOf(options.Owner())->Place({1.f, 0.f}, {-Theme::MARGIN - half - Theme::GAP, Theme::MARGIN}, {half, BUTTON});
    screen.RaceSettingsSelectionButton = &options;
    platform::Button& start =
        ScreenKit::MakeButton(world, area, "StartRace", "START RACE", ScreenKit::ButtonStyle::Go, art.Get("Icons/Flag"));
    RectOf(start.Owner())->Place({1.f, 0.f}, {-Theme::MARGIN, Theme::MARGIN}, {half, BUTTON});
    screen.StartRaceButton = &start;

    shell.ui.RaceSetupUIInstance = &screen;
}

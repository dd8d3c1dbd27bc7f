/*
 * Builds the race display: place and standings at the top left, lap data at the top middle,
 * buttons and record at the top right, and a countdown in the centre. It also sets up two layers
 * beneath the display, the name tags over the cars and the touch controls. The widgets are created
 * with placeholder or empty texts and handed to InGameScreenUI, TrackerManager and the row and tag
 * components, which hold the references for the running race. Name tags are not made here but
 * described by a template that can be run later. Sibling order matters, as it decides what is
 * drawn on top, and elements that are mere display are kept from taking taps meant for the
 * controls.
 */
#include <string>

#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/math/Curve.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "ui/race/InGamePositionElement.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/TrackerManager.h"
#include "ui/race/TrackerOHD.h"
#include "ui/shell/UIManager.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/touch/TouchRigLayouts.h"

using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;

namespace {

constexpr int STANDINGS_ROWS = 8;
constexpr float ROW_HEIGHT = 34.f;
constexpr float ROW_WIDTH = 280.f;
constexpr float ROW_GAP = 4.f;
constexpr float BUTTON = Theme::TOUCH_TARGET;
constexpr float TAG_HEIGHT = 34.f;
// Height of the pointer under the plate. The tag's total height and the plate's offset are both
// derived from it, so it can be changed in this one place.
constexpr float TAG_ARROW = 14.f;
constexpr float TAG_FADE_START = 25.f;  ///< m at which a name tag starts to fade
constexpr float TAG_FADE_END = 60.f;    ///< m at which it is gone

// A slanted plate that keeps its slanted ends whatever its width.
platform::Sprite SlantedPlate(platform::SpriteLibrary& art, const std::string& path) {
    // A local copy, so setting the border does not alter the sprite held by the library.
    platform::Sprite sprite = art.Get(path);
    // The 16 units at the left and right ends are kept unstretched. This takes effect on an image
    // of the sliced type, as StandingsRow sets it.
    sprite.border = {16.f, 0.f, 16.f, 0.f};
    return sprite;
}

platform::Text& Caption(platform::World& world, SceneObject& parent, const std::string& name, const std::string& text) {
    platform::Text& label = ScreenKit::Label(world, parent, name, text, TextStyle::Small);
    label.SetFont(Theme::BODY_BOLD_FONT);
    label.SetWrap(false);
    return label;
}

// A round dark button with a white icon, a thumb's size.
platform::Button& IconButton(platform::World& world, SceneObject& parent, const std::string& name, const platform::Sprite& icon) {
    // A corner radius of half the side turns the square panel into a circle.
    platform::Image& fill = ScreenKit::Panel(world, parent, name, Theme::PANEL, BUTTON / 2.f);
    platform::Button& button = fill.Owner().AddComponent<platform::Button>();
    button.SetTargetGraphic(&fill);
    button.SetColors(Theme::ControlColors());
    platform::Image& picture = ScreenKit::Icon(world, fill.Owner(), "Icon", icon, Theme::INK);
    RectOf(picture.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, {40.f, 40.f});
    return button;
}

InGamePositionElement& StandingsRow(platform::World& world, SceneObject& parent, int index, const platform::Sprite& own,
                                    const platform::Sprite& rival) {
    SceneObject& row = ScreenKit::Node(world, parent, "Row" + std::to_string(index + 1));
    // Rows are 34 + 4 = 38 units apart. Index 2 becomes \"Row3\" and starts 76 below the top of
    // the standings.
    RectOf(row)->Place({0.f, 1.f}, {0.f, -static_cast<float>(index) * (ROW_HEIGHT + ROW_GAP)}, {ROW_WIDTH, ROW_HEIGHT});
    platform::Image& plate = row.AddComponent<platform::Image>();
    // The rival plate is the starting look; the element below receives both sprites and both text
    // colours, so the row can change sides without being rebuilt.
    plate.SetSprite(rival);
    plate.SetType(platform::Image::Type::Sliced);
    plate.SetRaycastTarget(false);
    platform::Image& chip = ScreenKit::Panel(world, row, "Chip", Theme::PANEL_DEEP, Theme::SMALL_RADIUS);
    RectOf(chip.Owner())->Place({0.f, 0.5f}, {10.f, 0.f}, {44.f, ROW_HEIGHT - 6.f});
    chip.SetRaycastTarget(false);
    platform::Text& number = ScreenKit::Label(world, chip.Owner(), "Number", "", TextStyle::BodyBold, platform::Alignment::MiddleCenter);
    number.SetFont(Theme::DISPLAY_FONT);
    number.SetSlant(Theme::DISPLAY_SLANT);
    number.SetFontSize(22.f);
    number.SetColor(Theme::YELLOW);
    // The last argument has the text drawn literally: driver names may come from other players and
    // must not be read as markup.
    platform::Text& name = ScreenKit::Label(world, row, "Name", "", TextStyle::BodyBold, platform::Alignment::MiddleLeft, true);
    name.SetFontSize(Theme::SMALL_SIZE + 1.f);
    name.SetWrap(false);
    // With wrapping off, a long name is cut at the row's end instead of running out over the race
    // view.
    name.SetOverflow(platform::Text::Overflow::Truncate);
    RectOf(name.Owner())->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // The name is stretched over the row and then inset by 62 on the left and 14 on the right.
    // Taking 76 off the width leaves 204 of 280, and shifting the centre by (62 - 14) / 2 = 24
    // makes it run from 62 to 266. The chip ends at 54, so 8 units stay clear. Change the position
    // and the size together.
    RectOf(name.Owner())->SetAnchoredPosition({(62.f - 14.f) / 2.f, 0.f});
    RectOf(name.Owner())->SetSizeDelta({-62.f - 14.f, 0.f});
    name.SetOutline({false, {0.f, 0.f, 0.f, 0.85f}, 1.5f});
    InGamePositionElement& element = row.AddComponent<InGamePositionElement>();
    element.DriverNameText = &name;
    element.FinishPositionText = &number;
    element.PlayerPositionElementSprite = own;
    element.SecondPositionElementSprite = rival;
    element.AINameTextColor = Theme::INK;
    element.PlayerNameTextColor = Theme::INK_ON_ACCENT;
    // Rows start hidden with empty texts, so no blank plates show before there are standings to
    // fill them.
    row.SetActive(false);
    return element;
}

// One name tag: a dark plate with the place in a yellow chip and the short name, over a
// pointer down to the car. Its pivot is the pointer's tip.
platform::Template NameTagTemplate(platform::World& world) {
    // The sprite is looked up once, when the template is made, and not again for each tag.
    const platform::Sprite arrow = world.GetService<platform::SpriteLibrary>().Get("Race/TagArrow");
    // The builder runs after this function has returned. The arrow is therefore captured by copy,
    // while the world is captured by reference and must outlive the template.
    return {"NameTag", [&world, arrow](SceneObject& root) {
                platform::RectTransform& rect = root.AddComponent<platform::RectTransform>();
                rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
                // Bottom centre, so placing the tag at a point puts the arrow's tip there, and a
                // wider plate grows evenly to both sides.
                rect.SetPivot({0.5f, 0.f});
                rect.SetSizeDelta({TrackerOHD::MIN_NAMEPLATE_LENGTH * TrackerOHD::CANVAS_UNITS_PER_LAYOUT_UNIT, TAG_HEIGHT + TAG_ARROW});
                platform::CanvasGroup& group = root.AddComponent<platform::CanvasGroup>();
                // One switch on the group keeps the tag and its children from catching taps that
                // belong to the touch controls beneath.
                group.SetBlocksRaycasts(false);
                platform::Image& plate = ScreenKit::Panel(world, root, "Plate", Theme::PANEL, Theme::SMALL_RADIUS);
                RectOf(plate.Owner())->SetAnchors({0.f, 0.f}, {1.f, 1.f});
                // The plate follows the root's width but gives up 14 of its 48 units of height.
                // Moved up by half of that, 7, it fills the range from 14 to 48 and leaves the
                // bottom 14 to the arrow.
                RectOf(plate.Owner())->SetSizeDelta({0.f, -TAG_ARROW});
                RectOf(plate.Owner())->SetAnchoredPosition({0.f, TAG_ARROW / 2.f});
                plate.SetRaycastTarget(false);
                platform::Image& chip = ScreenKit::Panel(world, plate.Owner(), "Chip", Theme::YELLOW, 6.f);
                RectOf(chip.Owner())->Place({0.f, 0.5f}, {4.f, 0.f}, {32.f, TAG_HEIGHT - 8.f});
                chip.SetRaycastTarget(false);
                platform::Text& placement =
                    ScreenKit::Label(world, chip.Owner(), "Placement", "", TextStyle::BodyBold, platform::Alignment::MiddleCenter);
                placement.SetFont(Theme::DISPLAY_FONT);
                placement.SetFontSize(Theme::SMALL_SIZE + 2.f);
                placement.SetColor(Theme::INK_ON_ACCENT);
                platform::Text& name =
                    ScreenKit::Label(world, plate.Owner(), "Name", "", TextStyle::BodyBold, platform::Alignment::MiddleCenter, true);
                name.SetFontSize(Theme::SMALL_SIZE);
                name.SetWrap(false);
                RectOf(name.Owner())->SetAnchors({0.f, 0.f}, {1.f, 1.f});
                // Together with the width reduction of 44 this insets the name by 22 + 20 = 42 on
                // the left and 22 - 20 = 2 on the right. The chip ends at 36, so the name is
                // centred in the space beside it, whatever the plate's width.
                RectOf(name.Owner())->SetAnchoredPosition({20.f, 0.f});
                RectOf(name.Owner())->SetSizeDelta({-44.f, 0.f});
                platform::Image& pointer = ScreenKit::Icon(world, root, "Arrow", arrow, Theme::PANEL);
                RectOf(pointer.Owner())->Place({0.5f, 0.f}, {0.f, 0.f}, {24.f, TAG_ARROW});
                TrackerOHD& tag = root.AddComponent<TrackerOHD>();
                tag.PlayerNameText = &name;
                tag.PlacementText = &placement;
                tag.MainOHDElementRect = &rect;
                tag.MainOHDGroup = &group;
                tag.ArrowBodyRect = RectOf(pointer.Owner());
                tag.PlateRect = RectOf(plate.Owner());
                // A new tag starts fully transparent, so it cannot flash up in a wrong place
                // before it has been positioned.
                group.SetAlpha(0.f);
            }};
}

}  // namespace

void BuildInGameScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    auto [display, hud] = ScreenKit::MakeScreen<InGameScreenUI>(world, shell.screens.Owner(), "InGame");
    // Tags and touch controls become siblings of the display area, not its children, so they can
    // be ordered beneath it. This relies on MakeScreen placing the area inside a parent object.
    SceneObject& screen = *hud.Parent();

    // Beneath everything the display draws, the name tags and, under them, the race's touch
    // controls; the devices manager shows the rig of the player's control mode while the
    // controls are on.
    SceneObject& tagLayer = ScreenKit::Node(world, screen, "NameTags");
    tagLayer.SetAsFirstSibling();
    SceneObject& controls = ScreenKit::Node(world, screen, "TouchControls");
    // The later call wins the first place and moves the tags to second, which gives controls,
    // tags, display from back to front. With the two calls swapped, the controls would be drawn
    // over the tags.
    controls.SetAsFirstSibling();
    // The devices manager lives under the shell, not under this screen, so hiding the screen does
    // not switch it off.
    TouchRigLayouts::BuildForDevices(controls, world.CreateObject("InputDevices", shell.shell).AddComponent<CF2VOQManager>());

    TrackerManager& tags = tagLayer.AddComponent<TrackerManager>();
    tags.TrackerOHDTemplate = NameTagTemplate(world);
    // Flat tangents: full up to the start of the fade, then an ease down to nothing.
    tags.AlphaFalloffCurve = platform::Curve({{0.f, 1.f, 0.f, 0.f}, {TAG_FADE_START, 1.f, 0.f, 0.f}, {TAG_FADE_END, 0.f, 0.f, 0.f}});
    // The offset grows evenly with distance, from 1 at the car to 1.6 at the end of the fade; at
    // 30 m it is 1.3.
    tags.YOffsetByDistanceCurve = platform::Curve::Linear(0.f, 1.f, TAG_FADE_END, 1.6f);

    // Taps go through to the touch controls below: the display itself takes none.
    if (platform::Image* catcher = hud.GetComponent<platform::Image>()) catcher->SetRaycastTarget(false);
    // Holds the place panel and the standings, so one shift through NotchOffsetRect moves both
    // clear of a screen cutout. The lap panel and the right-hand elements hang on the display area
    // and are not moved by it.
    SceneObject& notch = ScreenKit::Node(world, hud, "NotchOffset");

    // Top left: the place out of the field, then the standings.
    platform::Image& positionPanel = ScreenKit::Panel(world, notch, "PositionPanel", Theme::PANEL);
    RectOf(positionPanel.Owner())->Place({0.f, 1.f}, {Theme::MARGIN, -Theme::MARGIN}, {ROW_WIDTH, 84.f});
    positionPanel.SetRaycastTarget(false);
    platform::Text& positionCaption = Caption(world, positionPanel.Owner(), "Caption", "POS");
    RectOf(positionCaption.Owner())->Place({0.f, 0.5f}, {Theme::GAP, 0.f}, {60.f, 30.f});
    platform::Text& position = ScreenKit::Label(world, positionPanel.Owner(), "Position", "-/-", TextStyle::Number);
    position.SetWrap(false);
    // Starts at 76, right of the caption, and is 280 - 90 = 190 wide, so it ends 14 short of the
    // panel's edge.
    RectOf(position.Owner())->Place({0.f, 0.5f}, {76.f, 2.f}, {ROW_WIDTH - 90.f, 70.f});

    SceneObject& standings = ScreenKit::Node(world, notch, "Standings");
    // The panel above is 84 high, so the list starts half a gap under it. Its height is 8 * 38 =
    // 304, which counts a gap after the last row too.
    RectOf(standings)->Place({0.f, 1.f}, {Theme::MARGIN, -Theme::MARGIN - 84.f - Theme::GAP / 2.f},
                             {ROW_WIDTH, STANDINGS_ROWS * (ROW_HEIGHT + ROW_GAP)});
    // Fetched once and passed to the eight rows, which share the same pair of plates.
    const platform::Sprite own = SlantedPlate(art, "Race/RowPlayer"), rival = SlantedPlate(art, "Race/RowRival");

    // Top middle: lap counter, running lap time and the gap or delta under it.
    platform::Image& lapPanel = ScreenKit::Panel(world, hud, "LapPanel", Theme::PANEL);
    RectOf(lapPanel.Owner())->Place({0.5f, 1.f}, {0.f, -Theme::MARGIN}, {360.f, 84.f});
    lapPanel.SetRaycastTarget(false);
    platform::Text& lapCaption = Caption(world, lapPanel.Owner(), "Caption", "LAP");
    RectOf(lapCaption.Owner())->Place({0.f, 1.f}, {Theme::GAP, -8.f}, {50.f, 26.f});
    platform::Text& lap = ScreenKit::Label(world, lapPanel.Owner(), "Lap", "1/1", TextStyle::Heading);
    lap.SetWrap(false);
    RectOf(lap.Owner())->Place({0.f, 0.f}, {Theme::GAP, 8.f}, {110.f, 44.f});
    platform::Text& lapTime =
        ScreenKit::Label(world, lapPanel.Owner(), "LapTime", "0.000", TextStyle::Number, platform::Alignment::MiddleRight);
    lapTime.SetWrap(false);
    RectOf(lapTime.Owner())->Place({1.f, 0.5f}, {-Theme::GAP, 2.f}, {220.f, 70.f});
    // The gap or delta has no panel of its own, so that nothing stands there while it is empty.
    platform::Text& delta = ScreenKit::Label(world, hud, "Delta", "", TextStyle::Heading, platform::Alignment::MiddleCenter);
    // Four units under the 84 high lap panel. A change to that panel's height has to be repeated
    // here.
    RectOf(delta.Owner())->Place({0.5f, 1.f}, {0.f, -Theme::MARGIN - 84.f - 4.f}, {300.f, 44.f});
    delta.SetOutline({true, {0.f, 0.f, 0.f, 0.85f}, 2.5f});
    delta.SetWrap(false);

    // Top right: pause, camera and visor, then the record lap under them.
    platform::Button& pause = IconButton(world, hud, "PauseButton", art.Get("Race/Pause"));
    // The buttons are set 6 units higher than the panels' top edge. From the right edge inward
    // come pause, camera and visor, each one button and one gap further in.
    RectOf(pause.Owner())->Place({1.f, 1.f}, {-Theme::MARGIN, -Theme::MARGIN + 6.f}, {BUTTON, BUTTON});
    platform::Button& camera = IconButton(world, hud, "CameraButton", art.Get("Race/Camera"));
    RectOf(camera.Owner())->Place({1.f, 1.f}, {-Theme::MARGIN - BUTTON - Theme::GAP, -Theme::MARGIN + 6.f}, {BUTTON, BUTTON});
    platform::Button& visor = IconButton(world, hud, "VisorButton", art.Get("Race/Visor"));
    RectOf(visor.Owner())->Place({1.f, 1.f}, {-Theme::MARGIN - 2.f * (BUTTON + Theme::GAP), -Theme::MARGIN + 6.f}, {BUTTON, BUTTON});

    platform::Image& recordPanel = ScreenKit::Panel(world, hud, "RecordPanel", Theme::PANEL);
    // As wide as the three buttons and the two gaps between them, so its edges line up with the
    // pause button on the right and the visor button on the left.
    RectOf(recordPanel.Owner())
        ->Place({1.f, 1.f}, {-Theme::MARGIN, -Theme::MARGIN - BUTTON - Theme::GAP}, {3.f * BUTTON + 2.f * Theme::GAP, 52.f});
    recordPanel.SetRaycastTarget(false);
    platform::Text& recordCaption = Caption(world, recordPanel.Owner(), "Caption", "RECORD");
    RectOf(recordCaption.Owner())->Place({0.f, 0.5f}, {Theme::GAP, 0.f}, {90.f, 30.f});
    platform::Text& record =
        ScreenKit::Label(world, recordPanel.Owner(), "Record", "-", TextStyle::BodyBold, platform::Alignment::MiddleRight);
    record.SetFont(Theme::DISPLAY_FONT);
    record.SetSlant(Theme::DISPLAY_SLANT);
    record.SetFontSize(28.f);
    record.SetColor(Theme::YELLOW);
    record.SetWrap(false);
    RectOf(record.Owner())->Place({1.f, 0.5f}, {-Theme::GAP, 0.f}, {140.f, 44.f});

    platform::Image& ranked = ScreenKit::Panel(world, hud, "RankedRace", Theme::GREEN, Theme::SMALL_RADIUS);
    // Stacked by adding up what lies above it: the buttons, the 52 high record panel and a gap
    // after each. The sum is written out, so it must follow any change to those sizes.
    RectOf(ranked.Owner())->Place({1.f, 1.f}, {-Theme::MARGIN, -Theme::MARGIN - BUTTON - 2.f * Theme::GAP - 52.f}, {160.f, 36.f});
    ranked.SetRaycastTarget(false);
    platform::Text& rankedText =
        ScreenKit::Label(world, ranked.Owner(), "Label", "RANKED RACE", TextStyle::Small, platform::Alignment::MiddleCenter);
    rankedText.SetFont(Theme::BODY_BOLD_FONT);
    rankedText.SetColor(Theme::INK_ON_ACCENT);
    ranked.Owner().SetActive(false);

    // The countdown, high in the middle, over the sky rather than the road.
    platform::Image& countdown = ScreenKit::Icon(world, hud, "Countdown", {}, {1.f, 1.f, 1.f, 1.f});
    RectOf(countdown.Owner())->Place({0.5f, 0.5f}, {0.f, 110.f}, {260.f, 220.f});
    countdown.Owner().SetActive(false);

    display.PauseButton = &pause;
    display.CameraButton = &camera;
    display.VisorButton = &visor;
    display.VisorButtonRect = RectOf(visor.Owner());
    display.NotchOffsetRect = RectOf(notch);
    display.CurrentLapText = &lap;
    // The display gets the panel's object rather than its image, so that switching it off takes
    // the caption and the time along.
    display.RecordLapTimeBg = &recordPanel.Owner();
    display.RecordLapTimeText = &record;
    display.RaceTypeBg = &ranked.Owner();
    display.LapTimeDeltaText = &delta;
    display.CurrentLapTimeText = &lapTime;
    display.FasterLapTimeTextColor = Theme::GREEN;
    display.SlowerLapTimeTextColor = Theme::DANGER;
    display.CurrentPositionText = &position;
    // The list is filled from the top row down, so element 0 is the first row. The elements' index
    // and their place on screen must stay in step.
    for (int i = 0; i < STANDINGS_ROWS; ++i) display.InGamePositionElements.emplace_back(&StandingsRow(world, standings, i, own, rival));
    display.CountdownImage = &countdown;
    // The push order is the order of the countdown: index 0 shows three and index 3 shows go.
    for (const char* step : {"Race/Countdown3", "Race/Countdown2", "Race/Countdown1", "Race/CountdownGo"})
        display.CountdownSprites.push_back(art.Get(step));
    display.TrackerManagerInstance = &tags;
    // The shell learns of the display last, after its references have been filled in.
    shell.ui.InGameScreenUIInstance = &display;
}

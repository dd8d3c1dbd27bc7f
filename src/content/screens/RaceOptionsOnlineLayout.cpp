/*
 * Builds the online part of the race options: a row for the race name, a row for the private
 * switch with a password line hanging below it, and a popup for typing a new password. One builder
 * makes each widget, places it by anchors and offsets, and stores its address in the RaceOptionsUI
 * it is given; no handlers are attached here. The rows go on the race panel at a height the caller
 * picks, while the popup goes on the screen area. The switch is built in its off look and the
 * password line starts hidden, so the two agree.
 */
#include "content/screens/OnlineWidgets.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "online/PhotonManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "protocol/BackendApi.h"
#include "ui/race/RaceOptionsUI.h"

using platform::Alignment;
using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::ButtonStyle;
using ScreenKit::TextStyle;

namespace {

constexpr float ROW = Theme::TOUCH_TARGET;
// The name field and the password line both take their left offset from this width, so their
// values move together when it changes.
constexpr float CAPTION = 170.f;  ///< width of a row's caption
// The button is larger than the track drawn in its middle: 96 wide against 64, which leaves 16
// units on either side that still take a tap.
constexpr Vec2 SWITCH{96.f, Theme::TOUCH_TARGET};
constexpr Vec2 SWITCH_TRACK{64.f, 36.f};
// Has to stay below the track's height: 30 in 36 leaves a rim of 3 above and below the disc.
constexpr float KNOB = 30.f;
constexpr Vec2 CHANGE_BUTTON{180.f, Theme::TOUCH_TARGET};
/// Characters: the longest default name, a player's longest name and "'s Race", fits whole.
constexpr int RACE_NAME_LIMIT = static_cast<int>(protocol::MAX_DISPLAY_NAME_CHARACTERS) + 7;

// A row across the panel's width, `top` below its top, inset like the panel's other rows.
SceneObject& RowAt(platform::World& world, SceneObject& parent, const std::string& name, float top) {
    SceneObject& row = ScreenKit::Node(world, parent, name);
    platform::RectTransform* rect = RectOf(row);
    // Anchored to both upper corners, so the width follows the panel. With the pivot centred, a
    // width delta of minus three gaps leaves one and a half gaps free on each side.
    rect->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rect->SetPivot({0.5f, 1.f});
    rect->SetAnchoredPosition({0.f, -top});
    rect->SetSizeDelta({-3.f * Theme::GAP, ROW});
    return row;
}

// A label of one line: text too long for its box is cut, not wrapped into the row below.
platform::Text& RowLabel(platform::World& world, SceneObject& row, const std::string& name, const std::string& text) {
    platform::Text& label = ScreenKit::Label(world, row, name, text, TextStyle::BodyBold);
    label.SetWrap(false);
    label.SetOverflow(platform::Text::Overflow::Truncate);
    return label;
}

}  // namespace

// Takes up to three rows and two gaps of the panel's height below `top`, counting the password
// line, so whatever the caller puts underneath has to start after 3 * ROW + 2 * GAP.
void BuildRaceOptionsOnlineSection(platform::World& world, RaceOptionsUI& screen, SceneObject& racePanel, SceneObject& screenArea,
                                   float top) {
    // The race name: a caption and the field; in a race the label alone, with the name.
    SceneObject& nameRow = RowAt(world, racePanel, "MPRaceName", top);
    // In a race the label holds the name, which may be longer than the row.
    nameRow.AddComponent<platform::Mask>();
    platform::Text& nameLabel = RowLabel(world, nameRow, "Label", RaceOptionsUI::RACE_NAME_LABEL_TEXT);
    platform::InputField& nameField = OnlineWidgets::MakeTextField(world, nameRow, "RaceNameField", "Race name");
    RectOf(nameField.Owner())->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    RectOf(nameField.Owner())->SetPivot({1.f, 0.5f});
    RectOf(nameField.Owner())->SetAnchoredPosition({0.f, 0.f});
    // Stretched over the row and pinned to its right edge: the field gives up CAPTION units on the
    // left for the label, and 4 units each at the top and bottom.
    RectOf(nameField.Owner())->SetSizeDelta({-CAPTION, -8.f});
    nameField.SetCharacterLimit(RACE_NAME_LIMIT);
    // Plain and a little smaller than the labels, so that a default name of the longest
    // player name fits the field.
    if (platform::Text* text = nameField.TextComponent()) {
        text->SetFont(Theme::BODY_FONT);
        text->SetFontSize(Theme::SMALL_SIZE + 2.f);
    }
    screen.MPRaceNameGo = &nameRow;
    screen.RaceNameLabelText = &nameLabel;
    screen.RaceNameField = &nameField;

    // The private switch, and the password line below it (a child, so that it goes with it).
    SceneObject& privateRow = RowAt(world, racePanel, "PrivateRace", top + ROW + Theme::GAP);
    platform::Text& privateLabel = RowLabel(world, privateRow, "Label", RaceOptionsUI::PRIVATE_RACE_LABEL_TEXT);
    platform::Button& toggle = ScreenKit::MakeButton(world, privateRow, "PrivateToggleButton", "", ButtonStyle::Quiet);
    RectOf(toggle.Owner())->Place({1.f, 0.5f}, {0.f, 0.f}, SWITCH);
    // A radius of half the height, 18 of 36, rounds the ends of the track into semicircles.
    platform::Image& track = ScreenKit::Panel(world, toggle.Owner(), "Track", Theme::PANEL_DEEP, SWITCH_TRACK.y / 2.f);
    track.SetRaycastTarget(false);
    RectOf(track.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, SWITCH_TRACK);
    // The knob starts in the same dim ink that is handed over below as the off colour, and at the
    // off position; change one and the others must follow.
    platform::Image& knob = ScreenKit::Icon(world, track.Owner(), "Knob", platform::DiscSprite(KNOB), Theme::INK_DIM);
    RectOf(knob.Owner())->Place({0.5f, 0.5f}, RaceOptionsUI::PRIVATE_TOGGLE_OFF_ANCHORED_POSITION, {KNOB, KNOB});
    screen.PrivateToggleOnColour = Theme::GREEN;
    screen.PrivateToggleOffColour = Theme::INK_DIM;
    screen.PrivateRaceGo = &privateRow;
    screen.PrivateRaceLabelText = &privateLabel;
    screen.PrivateToggleButton = &toggle;
    screen.PrivateToggleSelection = &knob;

    SceneObject& passwordRow = ScreenKit::Node(world, privateRow, "PasswordSection");
    // Anchored to the private row's lower edge with the pivot on its own top, so it hangs one gap
    // below that row, outside the parent's box.
    RectOf(passwordRow)->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    RectOf(passwordRow)->SetPivot({0.5f, 1.f});
    RectOf(passwordRow)->SetAnchoredPosition({0.f, -Theme::GAP});
    RectOf(passwordRow)->SetSizeDelta({0.f, ROW});
    platform::Text& caption = RowLabel(world, passwordRow, "Caption", "Password:");
    RectOf(caption.Owner())->Place({0.f, 0.5f}, {0.f, 0.f}, {CAPTION - Theme::GAP, ROW});
    platform::Text& password = RowLabel(world, passwordRow, "Password", "");
    // A password may hold characters that would otherwise be read as markup.
    password.SetLiteral(true);
    password.SetColor(RaceOptionsUI::VALUE_TEXT_COLOR);
    RectOf(password.Owner())->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    RectOf(password.Owner())->SetPivot({0.f, 0.5f});
    RectOf(password.Owner())->SetAnchoredPosition({CAPTION - Theme::GAP * 2.f, 0.f});
    // The width is the row less the value's left offset, the button and one gap, so a long value
    // is cut before it reaches the CHANGE button.
    RectOf(password.Owner())->SetSizeDelta({-(CAPTION - Theme::GAP * 2.f + CHANGE_BUTTON.x + Theme::GAP), 0.f});
    platform::Button& change = ScreenKit::MakeButton(world, passwordRow, "SetPasswordButton", "CHANGE", ButtonStyle::Secondary);
    RectOf(change.Owner())->Place({1.f, 0.5f}, {0.f, 0.f}, CHANGE_BUTTON);
    passwordRow.SetActive(false);
    screen.PasswordSectionGo = &passwordRow;
    screen.PasswordText = &password;
    screen.SetPasswordButton = &change;

    OnlineWidgets::PasswordPopup popup = OnlineWidgets::MakePasswordPopup(world, screenArea, "RACE PASSWORD", "CONFIRM");
    popup.message.SetText("Players type these four characters to join your race.");
    // The message above spells the count out in words while the limit comes from the constant, so
    // the wording has to be changed along with it.
    popup.field.SetCharacterLimit(PhotonManager::NUMBER_OF_CHARACTERS_FOR_PASSWORD);
    screen.PasswordPopupBg = &popup.background;
    screen.PasswordField = &popup.field;
    screen.ClosePasswordPopupButton = &popup.close;
    screen.ConfirmPasswordButton = &popup.confirm;
    screen.CancelButton = &popup.cancel;
}

/*
 * Builds the settings screen and fills in the fields of its AppSettingsUI component, so that the
 * component can reach every control it works with. Two side panels come first, then the switches
 * popup and the credits popup, which start inactive and lie over them. Positions are running sums
 * of row heights measured down from a panel's top, so changing one height moves all that follows
 * it. Texts that depend on the player or the app are created empty. The finished screen is put in
 * the registry at the very end.
 */
#include <string>

#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/Credits.h"
#include "ui/shell/UIManager.h"

using platform::Alignment;
using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::ButtonStyle;
using ScreenKit::TextStyle;

namespace {

// Two panels side by side under the top bar: the sound and the driver on the left, the
// other ways out of the screen on the right. The switches and the credits open as
// popups over both.
constexpr float PANEL_TOP = Theme::TOP_BAR_HEIGHT + Theme::GAP;
// Has to hold the taller side. The left content ends at 514, the bottom of the driver picture. The
// right ends at 216 plus four times the sum of Theme::TOUCH_TARGET and Theme::GAP, so that sum may
// be at most 92.
constexpr float PANEL_HEIGHT = 584.f;
constexpr float PAD = 24.f;  ///< inside a panel
constexpr float HEADING = 44.f;
constexpr float VOLUME_ROW = 104.f;  ///< the label line over the slider
constexpr float PICTURE = 100.f;
constexpr Vec2 OPTIONS_POPUP{640.f, 520.f};
constexpr Vec2 CREDITS_POPUP{1040.f, 560.f};
constexpr float SWITCH_ROW = 72.f;
constexpr Vec2 SWITCH{96.f, 52.f};
constexpr float CREDIT_LINE = 27.f;

// Pins `object` to its parent's top left, `top` units down and `left` in.
void PinTopLeft(SceneObject& object, float left, float top, Vec2 size) {
    // The y axis points up, hence the minus sign on a distance that counts down.
    RectOf(object)->Place({0.f, 1.f}, {left, -top}, size);
}

SceneObject& SidePanel(platform::World& world, SceneObject& area, const std::string& name, bool left) {
    platform::Image& panel = ScreenKit::Panel(world, area, name);
    platform::RectTransform* rect = RectOf(panel.Owner());
    // Two panels of this width, two margins and one gap add up to the reference width.
    // BuildSettingsScreen repeats the sum for its inner width, so the two must change together.
    const float half = (Theme::REFERENCE.x - 2.f * Theme::MARGIN - Theme::GAP) / 2.f;
    // Each panel is anchored to its own side of the area, which is why the margin changes sign.
    rect->Place({left ? 0.f : 1.f, 1.f}, {left ? Theme::MARGIN : -Theme::MARGIN, -PANEL_TOP}, {half, PANEL_HEIGHT});
    return panel.Owner();
}

// Draws a yellow bar and the title beside it. The bar is 36 units high, centred on the 44 unit
// heading, and spans 24 to 32 from the left; the title begins at 48. The text also names both
// objects, so two headings with the same text under one parent would share their names.
void Heading(platform::World& world, SceneObject& parent, const std::string& text, float top) {
    platform::Image& accent = ScreenKit::Panel(world, parent, text + "Accent", Theme::YELLOW, 3.f);
    accent.SetRaycastTarget(false);
    PinTopLeft(accent.Owner(), PAD, top + 4.f, {8.f, HEADING - 8.f});
    platform::Text& heading = ScreenKit::Label(world, parent, text, text, TextStyle::Heading);
    heading.SetWrap(false);
    PinTopLeft(heading.Owner(), PAD + 24.f, top, {400.f, HEADING});
}

// Carries the parts of one row back to the caller, which stores them in either the music or the
// effects fields. The pointers own nothing; the components belong to their scene objects.
struct VolumeRow {
    platform::Slider* slider = nullptr;
    platform::Text* label = nullptr;
    platform::Button* speaker = nullptr;
    platform::Image* icon = nullptr;
};

// The speaker button on the left, the label over the slider beside it.
VolumeRow MakeVolumeRow(platform::World& world, SceneObject& parent, const std::string& name, float top, float width,
                        const platform::Sprite& speaker) {
    VolumeRow made;
    SceneObject& row = ScreenKit::Node(world, parent, name);
    PinTopLeft(row, PAD, top, {width, VOLUME_ROW});
    platform::Image& fill = ScreenKit::Panel(world, row, name + "Button", Theme::PANEL_RAISED);
    RectOf(fill.Owner())->Place({0.f, 0.5f}, {0.f, 0.f}, {Theme::TOUCH_TARGET, Theme::TOUCH_TARGET});
    platform::Button& button = fill.Owner().AddComponent<platform::Button>();
    button.SetTargetGraphic(&fill);
    button.SetColors(Theme::ControlColors());
    platform::Image& icon = ScreenKit::Icon(world, fill.Owner(), "Icon", speaker, Theme::YELLOW);
    icon.SetRaycastTarget(false);
    RectOf(icon.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, {44.f, 44.f});
    // The label and the slider share this left edge, past the speaker button and a gap and a half,
    // and both take the rest of the row's width.
    const float left = Theme::TOUCH_TARGET + Theme::GAP * 1.5f;
    platform::Text& label = ScreenKit::Label(world, row, name + "Text", "", TextStyle::BodyBold);
    label.SetWrap(false);
    PinTopLeft(label.Owner(), left, 4.f, {width - left, 32.f});
    platform::Slider& slider = ScreenKit::MakeSlider(world, row, name + "Slider");
    // Sits on the bottom of the row and has the touch height that MakeSlider sizes its parts for.
    PinTopLeft(slider.Owner(), left, VOLUME_ROW - Theme::TOUCH_TARGET, {width - left, Theme::TOUCH_TARGET});
    slider.SetMinValue(0.f);
    // The limit comes from the screen's class, so the slider and the code that reads it agree on
    // what full volume is. Whole numbers make the slider move in steps of one.
    slider.SetMaxValue(AppSettingsUI::VOLUME_RANGE_MAX);
    slider.SetWholeNumbers(true);
    made.slider = &slider;
    made.label = &label;
    made.speaker = &button;
    made.icon = &icon;
    return made;
}

// A raised button with a mark over a small caption, for the maker's and partner's sites.
platform::Button& LogoButton(platform::World& world, SceneObject& parent, const std::string& name, const platform::Sprite& mark,
                             Vec2 markSize, const std::string& caption) {
    // Not made with MakeButton, which would put the picture to the left of the caption instead of
    // above it.
    platform::Image& fill = ScreenKit::Panel(world, parent, name, Theme::PANEL_RAISED);
    platform::Button& button = fill.Owner().AddComponent<platform::Button>();
    button.SetTargetGraphic(&fill);
    button.SetColors(Theme::ControlColors());
    // White leaves the mark in its own colours.
    platform::Image& picture = ScreenKit::Icon(world, fill.Owner(), "Mark", mark, {1.f, 1.f, 1.f, 1.f});
    picture.SetRaycastTarget(false);
    RectOf(picture.Owner())->Place({0.5f, 1.f}, {0.f, -8.f}, markSize);
    platform::Text& label = ScreenKit::Label(world, fill.Owner(), "Label", caption, TextStyle::Small, Alignment::MiddleCenter);
    label.SetWrap(false);
    label.SetColor(Theme::INK_DIM);
    // Fits a button 100 units high with a mark 60 high: the mark spans 8 to 68 from the top, and
    // the caption 68 to 96. A taller mark would run into the caption.
    RectOf(label.Owner())->Place({0.5f, 0.f}, {0.f, 4.f}, {260.f, 28.f});
    return button;
}

// The parts a popup's builder still needs: the background is what gets shown or hidden, the panel
// is the parent for the content. Being references, they are all set from the start.
struct Popup {
    SceneObject& background;
    SceneObject& panel;
    platform::Button& close;
};

// A dimmed layer over the whole screen that takes every tap, with a panel, its title and
// a close button; inactive at first.
Popup MakePopup(platform::World& world, SceneObject& area, const std::string& name, const std::string& title, Vec2 size,
                const std::string& closeName) {
    platform::Image& scrim = ScreenKit::Panel(world, area, name, Theme::SCRIM, 0.f);
    platform::Button& catcher = scrim.Owner().AddComponent<platform::Button>();
    catcher.SetTargetGraphic(&scrim);
    // The dimmed layer must not flash when tapped; it has a button only to take the taps.
    catcher.SetTransition(platform::Selectable::Transition::None);
    platform::Color fill = Theme::PANEL;
    // Made fully opaque, whatever alpha the theme's panel colour has, so the side panels don't
    // show through behind the popup's text.
    fill.a = 1.f;
    platform::Image& panel = ScreenKit::Panel(world, scrim.Owner(), "Panel", fill);
    RectOf(panel.Owner())->Place({0.5f, 1.f}, {0.f, -PANEL_TOP}, size);
    // Gives the panel a button of its own, so that a tap on an empty part of it lands there and
    // not on the dimmed layer behind.
    platform::Button& panelCatcher = panel.Owner().AddComponent<platform::Button>();
    panelCatcher.SetTargetGraphic(&panel);
    panelCatcher.SetTransition(platform::Selectable::Transition::None);
    Heading(world, panel.Owner(), title, PAD);
    platform::Button& close = ScreenKit::MakeButton(world, panel.Owner(), closeName, "X", ButtonStyle::Quiet);
    RectOf(close.Owner())->Place({1.f, 1.f}, {-Theme::GAP * 0.5f, -Theme::GAP * 0.5f}, {Theme::TOUCH_TARGET, Theme::TOUCH_TARGET});
    // MakeButton sets the caption in the body face; the cross is restyled as a larger display
    // letter.
    if (platform::Text* x = ScreenKit::CaptionOf(close.Owner())) {
        x->SetFont(Theme::DISPLAY_FONT);
        x->SetFontSize(Theme::HEADING_SIZE);
        x->SetColor(Theme::INK_DIM);
    }
    // Hiding the background hides the panel inside it too. The callers go on adding content to the
    // panel while it is inactive.
    scrim.Owner().SetActive(false);
    return {scrim.Owner(), panel.Owner(), close};
}

// A whole row that switches on a tap: its caption on the left, the switch on the right.
platform::Toggle& SwitchRow(platform::World& world, SceneObject& parent, const std::string& name, const std::string& caption, float top,
                            platform::SpriteLibrary& art) {
    platform::Image& fill = ScreenKit::Panel(world, parent, name, Theme::PANEL_RAISED);
    // The row is 640 - 48 = 592 units wide, the popup less its padding on both sides.
    PinTopLeft(fill.Owner(), PAD, top, {OPTIONS_POPUP.x - 2.f * PAD, SWITCH_ROW});
    platform::Toggle& toggle = fill.Owner().AddComponent<platform::Toggle>();
    toggle.SetTargetGraphic(&fill);
    toggle.SetColors(Theme::ControlColors());
    platform::Text& label = ScreenKit::Label(world, fill.Owner(), "Label", caption, TextStyle::BodyBold);
    label.SetWrap(false);
    // The width leaves exactly one gap before the switch: the label ends at 496 less 2.5 gaps, and
    // the switch starts at 496 less 1.5 gaps.
    RectOf(label.Owner())->Place({0.f, 0.5f}, {Theme::GAP * 1.5f, 0.f}, {OPTIONS_POPUP.x - 2.f * PAD - SWITCH.x - 4.f * Theme::GAP, 36.f});
    platform::Image& off = ScreenKit::Icon(world, fill.Owner(), "Switch", art.Get("Settings/SwitchOff"), {1.f, 1.f, 1.f, 1.f});
    off.SetRaycastTarget(false);
    RectOf(off.Owner())->Place({1.f, 0.5f}, {-Theme::GAP * 1.5f, 0.f}, SWITCH);
    // Drawn over the off picture, which it covers whole, while the switch is on.
    platform::Image& on = ScreenKit::Icon(world, off.Owner(), "On", art.Get("Settings/SwitchOn"), {1.f, 1.f, 1.f, 1.f});
    on.SetRaycastTarget(false);
    // The "on" picture is a child of the "off" one and keeps the stretched rect from Node, so it
    // always matches its size. The toggle only has to show or hide this one picture.
    toggle.SetCheckGraphic(&on);
    return toggle;
}

void BuildOtherOptions(platform::World& world, SceneObject& area, AppSettingsUI& screen, platform::SpriteLibrary& art) {
    const Popup popup = MakePopup(world, area, "OtherOptionsPanel", "OTHER OPTIONS", OPTIONS_POPUP, "OtherOptionsCloseButton");
    // Four rows from here end at 356 plus three gaps, while the credits button at the bottom
    // starts at 496 less the touch height. A fifth row would need a taller popup.
    float top = PAD + HEADING + Theme::GAP * 1.5f;
    // Captures top by reference and moves it on after each row, so the order of the calls is the
    // order on the screen.
    const auto row = [&](const char* name, const char* caption) -> platform::Toggle& {
        platform::Toggle& toggle = SwitchRow(world, popup.panel, name, caption, top, art);
        top += SWITCH_ROW + Theme::GAP * 0.5f;
        return toggle;
    };
    screen.NotificationToggle = &row("NotificationToggle", "Reminders");
    screen.DirtToggle = &row("DirtToggle", "Dirt on the cars");
    screen.DirtOnScreenToggle = &row("DirtOnScreenToggle", "Dirt on the screen");
    screen.NameTagsToggle = &row("NameTagsToggle", "Name tags over rivals");
    platform::Button& credits = ScreenKit::MakeButton(world, popup.panel, "CreditsButton", "CREDITS", ButtonStyle::Secondary);
    RectOf(credits.Owner())->Place({0.5f, 0.f}, {0.f, PAD}, {280.f, Theme::TOUCH_TARGET});
    // The background is handed over, not the inner panel, so that activating it brings up the
    // dimming and the panel together.
    screen.OtherOptionsPanel = &popup.background;
    screen.OtherOptionsCloseButton = &popup.close;
    screen.CreditsButton = &credits;
}

// Writes a yellow title and one line per entry. The title takes 36 units and each entry 27, so
// three entries need 117. An empty list leaves just the title. As top is passed by value, the
// caller has to work out for itself where the column ended.
void CreditColumn(platform::World& world, SceneObject& parent, const std::string& name, const std::string& title,
                  std::span<const Credits::Entry> entries, float left, float top, float width) {
    platform::Text& heading = ScreenKit::Label(world, parent, name, title, TextStyle::BodyBold);
    heading.SetColor(Theme::YELLOW);
    heading.SetWrap(false);
    PinTopLeft(heading.Owner(), left, top, {width, 32.f});
    top += 36.f;
    for (const Credits::Entry& entry : entries) {
        // The label is not literal, so the colour tags take effect and set the use and licence
        // apart from the name. Markup characters inside an entry would be read as markup too.
        const std::string line =
            std::string(entry.name) + "  <color=#a3aab6>" + std::string(entry.use) + ", " + std::string(entry.licence) + "</color>";
        platform::Text& text = ScreenKit::Label(world, parent, std::string(entry.name), line, TextStyle::Small);
        text.SetWrap(false);
        PinTopLeft(text.Owner(), left, top, {width, CREDIT_LINE});
        top += CREDIT_LINE;
    }
}

void BuildCredits(platform::World& world, SceneObject& area, AppSettingsUI& screen) {
    const Popup popup = MakePopup(world, area, "CreditsPanel", "CREDITS", CREDITS_POPUP, "CreditsCloseButton");
    platform::Text& maker = ScreenKit::Label(world, popup.panel, "Maker", std::string(Credits::MAKER), TextStyle::Body);
    maker.SetWrap(false);
    const float top = PAD + HEADING + Theme::GAP;
    PinTopLeft(maker.Owner(), PAD, top, {CREDITS_POPUP.x - 2.f * PAD, 32.f});
    const float columns = top + 44.f;
    const float width = (CREDITS_POPUP.x - 2.f * PAD - Theme::GAP) / 2.f;
    const std::span<const Credits::Entry> libraries = Credits::Libraries();
    // Rounds up, so an odd count puts the extra line in the first column: seven libraries split
    // into four and three. It never exceeds the size, so both slices below are valid even for an
    // empty list.
    const std::size_t firstColumn = (libraries.size() + 1) / 2;
    CreditColumn(world, popup.panel, "Libraries", "BUILT WITH", libraries.first(firstColumn), PAD, columns, width);
    // The blank title takes up the same height as "BUILT WITH", which keeps the lines of the two
    // columns level.
    CreditColumn(world, popup.panel, "MoreLibraries", " ", libraries.subspan(firstColumn), PAD + width + Theme::GAP, columns, width);
    // The fonts go under the second column, which is never the longer one. The sum repeats
    // CreditColumn's own heights: with three libraries there it is columns + 36 + 81 plus a gap. A
    // change to the title's 36 units has to be made in both places.
    const float fontsTop = columns + 36.f + static_cast<float>(libraries.size() - firstColumn) * CREDIT_LINE + Theme::GAP;
    CreditColumn(world, popup.panel, "Fonts", "FONTS", Credits::Fonts(), PAD + width + Theme::GAP, fontsTop, width);
    screen.CreditsPanel = &popup.background;
    screen.CreditsCloseButton = &popup.close;
}

}  // namespace

void BuildSettingsScreen(ShellContext& shell) {
    platform::World& world = shell.world;
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    // Both names refer to the real objects: the component on the always-active holder, and the
    // root under it that starts inactive and takes the content.
    auto [screen, area] = ScreenKit::MakeScreen<AppSettingsUI>(world, shell.screens.Owner(), "AppSettings");
    // Set before the rows are made, because both speaker icons start with this sprite.
    screen.MusicOnSprite = art.Get("Settings/SpeakerOn");
    screen.MusicOffSprite = art.Get("Settings/SpeakerOff");
    // The side panel's width, as SidePanel works it out, less the padding on both sides.
    const float inner = (Theme::REFERENCE.x - 2.f * Theme::MARGIN - Theme::GAP) / 2.f - 2.f * PAD;

    // ---- sound and driver ----
    SceneObject& left = SidePanel(world, area, "SoundAndDriver", true);
    Heading(world, left, "SOUND", 20.f);
    // The rows start at 76, below the heading, and at 188, which is one row of 104 and a space of
    // 8 further down.
    const VolumeRow music = MakeVolumeRow(world, left, "MusicVolume", 20.f + HEADING + 12.f, inner, screen.MusicOnSprite);
    const VolumeRow effects =
        MakeVolumeRow(world, left, "SFXVolume", 20.f + HEADING + 12.f + VOLUME_ROW + 8.f, inner, screen.MusicOnSprite);
    screen.MusicVolumeSlider = music.slider;
    screen.MusicVolumeSliderText = music.label;
    screen.MusicVolumeButton = music.speaker;
    screen.MusicVolumeButtonIcon = music.icon;
    screen.SFXVolumeSlider = effects.slider;
    screen.SFXVolumeSliderText = effects.label;
    screen.SFXVolumeButton = effects.speaker;
    screen.SFXVolumeButtonIcon = effects.icon;

    // Comes to 312: the 76 above the first row, two rows of 104, the 8 between them and 20 below.
    const float driverTop = 20.f + HEADING + 12.f + 2.f * VOLUME_ROW + 8.f + 20.f;
    Heading(world, left, "DRIVER", driverTop);
    // The name has a line of its own across the panel; a wide one is drawn smaller.
    platform::Text& name = ScreenKit::Label(world, left, "PlayerName", "", TextStyle::Heading, Alignment::MiddleLeft, true);
    name.SetWrap(false);
    PinTopLeft(name.Owner(), PAD, driverTop + HEADING + 8.f, {inner, 40.f});
    // Read back from the label, so it follows the heading style's size if the theme changes.
    screen.PlayerNameFontSize = name.FontSize();
    // Comes to 414: the name's line starts at 364, is 40 high and has 10 below it.
    const float pictureTop = driverTop + HEADING + 8.f + 40.f + 10.f;
    platform::Image& picture = ScreenKit::Icon(world, left, "ProfilePicture", art.Get("Settings/Driver"), {1.f, 1.f, 1.f, 1.f});
    PinTopLeft(picture.Owner(), PAD, pictureTop, {PICTURE, PICTURE});
    const float textLeft = PAD + PICTURE + Theme::GAP * 1.5f;
    // Ends the text at the same right edge as the full-width rows, PAD short of the panel's side.
    const float textWidth = inner + PAD - textLeft;
    // Literal, like the name above, so that a character such as "<" is shown as it is and not
    // taken for markup.
    platform::Text& id = ScreenKit::Label(world, left, "PlayerId", "", TextStyle::Small, Alignment::MiddleLeft, true);
    id.SetWrap(false);
    id.SetColor(Theme::INK_DIM);
    PinTopLeft(id.Owner(), textLeft, pictureTop, {textWidth, 28.f});
    platform::Button& rename = ScreenKit::MakeButton(world, left, "ChangeNameButton", "CHANGE NAME", ButtonStyle::Primary);
    // Lines the button's bottom up with the picture's at 514, while the id above lines up with the
    // picture's top.
    PinTopLeft(rename.Owner(), textLeft, pictureTop + PICTURE - Theme::TOUCH_TARGET, {240.f, Theme::TOUCH_TARGET});
    screen.ProfilePictureImage = &picture;
    screen.PlayerNameText = &name;
    screen.PlayFabID = &id;
    screen.ChangeNameButton = &rename;

    // ---- everything else ----
    SceneObject& right = SidePanel(world, area, "More", false);
    Heading(world, right, "MORE", 20.f);
    const float half = (inner - Theme::GAP) / 2.f;
    const float rowStep = Theme::TOUCH_TARGET + Theme::GAP;
    // The same 76 as the first volume row, so the two panels start level under their headings.
    const float firstRow = 20.f + HEADING + 12.f;
    // Places a button on a grid of two columns: column 1 starts at PAD + half plus a gap. A wide
    // button spans both, so it has to be given column 0 or it would stick out of the panel.
    const auto button = [&](const char* objectName, const char* caption, ButtonStyle style, int row, int column,
                            bool wide = false) -> platform::Button& {
        platform::Button& made = ScreenKit::MakeButton(world, right, objectName, caption, style);
        PinTopLeft(made.Owner(), PAD + static_cast<float>(column) * (half + Theme::GAP), firstRow + static_cast<float>(row) * rowStep,
                   {wide ? inner : half, Theme::TOUCH_TARGET});
        return made;
    };
    screen.OtherOptionsButton = &button("OtherOptionsButton", "OTHER OPTIONS", ButtonStyle::Secondary, 0, 0);
    screen.ContactUsButton = &button("ContactUsButton", "CONTACT US", ButtonStyle::Secondary, 0, 1);
    screen.JoinDiscordButton = &button("JoinDiscordButton", "COMMUNITY CHAT", ButtonStyle::Secondary, 1, 0);
    screen.FacebookButtonClicked = &button("FacebookPageButton", "OUR PAGE", ButtonStyle::Secondary, 1, 1);
    platform::Button& social = button("FBLoginButton", "", ButtonStyle::Secondary, 2, 0, true);
    screen.FBLoginButton = &social;
    // The caption is empty for now, but MakeButton adds its label even then, so the lookup finds
    // it.
    screen.FBLoginButtonText = ScreenKit::CaptionOf(social.Owner());
    screen.RestartCareerButton = &button("RestartCareerButton", "RESTART CAREER", ButtonStyle::Secondary, 3, 0, true);
    // Just below rows 0 to 3 of the grid; another row of buttons means raising the factor.
    const float logoTop = firstRow + 4.f * rowStep;
    platform::Button& maker = LogoButton(world, right, "VOQLogoButton", art.Get("Shell/StudioMark"), {60.f, 60.f}, "DUSTWORKS");
    // 100 is the height LogoButton's mark and caption are laid out for.
    PinTopLeft(maker.Owner(), PAD, logoTop, {half, 100.f});
    platform::Button& partner = LogoButton(world, right, "BrisvaneLogoButton", art.Get("Settings/Partner"), {90.f, 60.f}, "TRACK PARTNER");
    PinTopLeft(partner.Owner(), PAD + half + Theme::GAP, logoTop, {half, 100.f});
    screen.VOQLogoButton = &maker;
    screen.BrisvaneLogoButton = &partner;
    platform::Text& version = ScreenKit::Label(world, right, "AppVersion", "", TextStyle::Small, Alignment::MiddleCenter);
    version.SetWrap(false);
    version.SetColor(Theme::INK_DIM);
    PinTopLeft(version.Owner(), PAD, logoTop + 100.f + 12.f, {inner, 28.f});
    screen.AppVersionText = &version;

    // The popups are made after both side panels, under the same parent, so that they lie over
    // them.
    BuildOtherOptions(world, area, screen, art);
    BuildCredits(world, area, screen);
    // Set last, when every field above has been filled, so the registry never points at a
    // half-built screen.
    shell.ui.AppSettingsUIInstance = &screen;
}

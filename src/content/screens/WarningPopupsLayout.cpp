/*
 * Builds three warning popups under objects the shell already holds and wires them to their
 * screens. Each builder makes a screen, passes it to MakePopup for the scrim, panel, title and
 * text, adds buttons at the panel's bottom edge, stores pointers to them in the screen and finally
 * puts the screen into shell.ui. The generic warning starts with empty texts and hidden buttons,
 * while the other two carry fixed wording.
 */
#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "ui/shell/GenericWarningUI.h"
#include "ui/shell/LinkErrorUI.h"
#include "ui/shell/UIManager.h"
#include "ui/shell/VersionErrorUI.h"

using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::ButtonStyle;
using ScreenKit::TextStyle;

namespace {

constexpr Vec2 POPUP{780.f, 440.f};
constexpr float BUTTON_WIDTH = 300.f;
constexpr float PAD = 36.f;  ///< inside a popup's panel

// References to widgets that live in the scene, not copies. The struct itself lasts only as long
// as the builder that asked for it, yet addresses taken through it still point at the widgets
// afterwards.
struct Popup {
    platform::Button& root;
    SceneObject& panel;
    platform::Text& title;
    platform::Text& text;
};

// A dimmed screen with a panel in its middle. The panel takes its own taps, so only a tap
// beside it reaches the root.
Popup MakePopup(platform::World& world, UIScreen& screen, const platform::Color& scrim) {
    // The screen must already have its MainBackgroundButton, and that button's object an Image,
    // because both are dereferenced here at once.
    platform::Button& root = *screen.MainBackgroundButton;
    root.Owner().GetComponent<platform::Image>()->SetColor(scrim);
    // Opaque, and darker than the raised buttons on it.
    platform::Color fill = Theme::PANEL;
    fill.a = 1.f;
    platform::Image& panel = ScreenKit::Panel(world, root.Owner(), "Panel", fill);
    RectOf(panel.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, POPUP);
    // A tap would otherwise pass up from the panel to the root and close the popup.
    platform::Button& catcher = panel.Owner().AddComponent<platform::Button>();
    catcher.SetTargetGraphic(&panel);
    catcher.SetTransition(platform::Selectable::Transition::None);
    platform::Image& accent = ScreenKit::Panel(world, panel.Owner(), "Accent", Theme::YELLOW, 3.f);
    accent.SetRaycastTarget(false);
    RectOf(accent.Owner())->Place({0.f, 1.f}, {PAD, -PAD}, {8.f, 44.f});
    platform::Text& title = ScreenKit::Label(world, panel.Owner(), "Title", "", TextStyle::Heading);
    title.SetWrap(false);
    // The title starts 24 to the right of PAD, clear of the accent, which is 8 wide. Its width is
    // 780 - 72 - 24 = 684, so it runs from 60 to 744 and stops PAD short of the right edge.
    RectOf(title.Owner())->Place({0.f, 1.f}, {PAD + 24.f, -PAD}, {POPUP.x - 2.f * PAD - 24.f, 44.f});
    platform::Text& text = ScreenKit::Label(world, panel.Owner(), "Text", "", TextStyle::Body, platform::Alignment::UpperLeft);
    // The text begins 36 + 44 + 28 = 108 below the panel's top and is 200 high, so it ends at 308.
    // Of the panel's 440 that leaves 132 for the buttons and the PAD under them.
    RectOf(text.Owner())->Place({0.f, 1.f}, {PAD, -(PAD + 44.f + 28.f)}, {POPUP.x - 2.f * PAD, 200.f});
    return {root, panel.Owner(), title, text};
}

platform::Button& PopupButton(platform::World& world, Popup& popup, const std::string& name, const std::string& caption, ButtonStyle style,
                              bool right) {
    platform::Button& button = ScreenKit::MakeButton(world, popup.panel, name, caption, style);
    // Anchor and offset change sides together. In a panel 780 wide the left button covers 36 to
    // 336 and the right one 444 to 744, with 108 between them.
    RectOf(button.Owner())->Place({right ? 1.f : 0.f, 0.f}, {right ? -PAD : PAD, PAD}, {BUTTON_WIDTH, Theme::TOUCH_TARGET});
    return button;
}

void BuildGenericWarning(ShellContext& shell) {
    GenericWarningUI& warning = ScreenKit::MakeScreen<GenericWarningUI>(shell.world, shell.namePopup.Owner(), "GenericWarning").screen;
    Popup popup = MakePopup(shell.world, warning, Theme::SCRIM);
    platform::Button& no = PopupButton(shell.world, popup, "NoButton", "No", ButtonStyle::Secondary, false);
    platform::Button& yes = PopupButton(shell.world, popup, "YesButton", "Reset", ButtonStyle::Primary, true);
    // Takes the same corner as YesButton, so the two would overlap if both were active.
    platform::Button& ok = PopupButton(shell.world, popup, "OkButton", "OK", ButtonStyle::Primary, true);
    no.Owner().SetActive(false);
    yes.Owner().SetActive(false);
    ok.Owner().SetActive(false);
    warning.OkButton = &ok;
    warning.TitleText = &popup.title;
    warning.CentreText = &popup.text;
    warning.NoButton = &no;
    warning.YesButton = &yes;
    warning.YesButtonText = ScreenKit::CaptionOf(yes.Owner());
    shell.ui.GenericWarningUIInstance = &warning;
}

void BuildLinkError(ShellContext& shell) {
    LinkErrorUI& link = ScreenKit::MakeScreen<LinkErrorUI>(shell.world, shell.namePopup.Owner(), "LinkError").screen;
    Popup popup = MakePopup(shell.world, link, Theme::SCRIM);
    popup.title.SetText("ACCOUNT ALREADY IN USE");
    popup.text.SetText(
        "This social account already races under another driver profile. Move it to the profile you are using now, or switch to the "
        "other profile and its progress.");
    platform::Button& old = PopupButton(shell.world, popup, "LoginWithOldAccountButton", "SWITCH PROFILE", ButtonStyle::Secondary, false);
    platform::Button& force = PopupButton(shell.world, popup, "ForceLinkButton", "MOVE IT HERE", ButtonStyle::Primary, true);
    // The screen checks its buttons when it is created, once the whole shell is wired.
    link.ForceLinkButton = &force;
    link.LoginWithOldAccountButton = &old;
    shell.ui.LinkErrorUInstance = &link;
}

void BuildVersionError(ShellContext& shell) {
    VersionErrorUI& version = ScreenKit::MakeScreen<VersionErrorUI>(shell.world, shell.forcedUpdate.Owner(), "VersionError").screen;
    // Changes a copy, so the theme's own colour keeps its alpha. At alpha 1 the background hides
    // what lies behind it.
    platform::Color opaque = Theme::PANEL_DEEP;
    opaque.a = 1.f;
    Popup popup = MakePopup(shell.world, version, opaque);
    popup.title.SetText("UPDATE REQUIRED");
    popup.text.SetText("A new version of the game is out. Update it to keep racing, online and off.");
    // PopupButton pins to a corner, so this lone button is placed directly: centred and 360 wide,
    // from 210 to 570.
    platform::Button& download = ScreenKit::MakeButton(shell.world, popup.panel, "DownloadButton", "GET THE UPDATE", ButtonStyle::Primary);
    RectOf(download.Owner())->Place({0.5f, 0.f}, {0.f, PAD}, {BUTTON_WIDTH + 60.f, Theme::TOUCH_TARGET});
    version.DownloadButton = &download;
    shell.ui.VersionErrorUIInstance = &version;
}

}  // namespace

// The shell's namePopup and forcedUpdate must exist before this runs, since the screens are made
// under their objects.
void BuildWarningPopups(ShellContext& shell) {
    BuildGenericWarning(shell);
    BuildLinkError(shell);
    BuildVersionError(shell);
}

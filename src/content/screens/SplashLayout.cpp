/*
 * Lays out the start-up screen: an opaque root with a backdrop, titles, a tip panel and a loading
 * bar, and the studio mark over all of them. The visible parts hang below that one root, which
 * also carries the CanvasGroup. When they exist, an InitLoadingUI is added to the splash object
 * and given the parts it works with, along with the caller's loader.
 */
#include "content/screens/SplashLayout.h"

#include "content/screens/ScreenKit.h"
#include "core/WaitThenLoad.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/storage/AssetFolder.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "ui/shell/InitLoadingUI.h"

using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::TextStyle;

namespace {

constexpr Vec2 BACKDROP{1600.f, 960.f};
constexpr Vec2 BAR{820.f, 26.f};
// The bar, the tip panel and the percentage all take their height from this value, so changing it
// moves the three together.
constexpr float BAR_FROM_BOTTOM = 96.f;
constexpr float MARK = 220.f;

// Works on a copy, so the theme's own colour keeps its alpha.
platform::Color Opaque(platform::Color color) {
    color.a = 1.f;
    return color;
}

// The maker's mark over an opaque field; hiding its object uncovers the loading view.
platform::Image& BuildStudioMark(platform::World& world, SceneObject& root, platform::SpriteLibrary& art) {
    SceneObject& logo = ScreenKit::Node(world, root, "StudioLogo");
    // The field sits on the logo object itself, with the mark and both labels as children, so
    // switching off the owner of the returned image hides them all at once.
    platform::Image& field = logo.AddComponent<platform::Image>();
    field.SetColor(Opaque(Theme::PANEL_DEEP));
    platform::Image& mark = ScreenKit::Icon(world, logo, "Mark", art.Get("Shell/StudioMark"), {1.f, 1.f, 1.f, 1.f});
    // Offsets run from the centre. The mark covers heights -40 to 180 and the name -123 to -53,
    // which leaves 13 units between them.
    RectOf(mark.Owner())->Place({0.5f, 0.5f}, {0.f, 70.f}, {MARK, MARK});
    platform::Text& name = ScreenKit::Label(world, logo, "Name", "DUSTWORKS", TextStyle::Title, platform::Alignment::MiddleCenter);
    name.SetFontSize(64.f);
    name.SetWrap(false);
    RectOf(name.Owner())->Place({0.5f, 0.5f}, {0.f, -88.f}, {700.f, 70.f});
    platform::Text& studio = ScreenKit::Label(world, logo, "Studio", "INTERACTIVE", TextStyle::Heading, platform::Alignment::MiddleCenter);
    studio.SetFontSize(Theme::SMALL_SIZE + 4.f);
    studio.SetColor(Theme::YELLOW);
    RectOf(studio.Owner())->Place({0.5f, 0.5f}, {0.f, -140.f}, {700.f, 30.f});
    return field;
}

}  // namespace

void BuildSplashLayout(platform::World& world, SceneObject& splash, WaitThenLoad& loader) {
    platform::SpriteLibrary& art = world.GetService<platform::SpriteLibrary>();
    // The splash may come up before RegisterShellPictures has run, so the folder is set here if
    // the library has none. A folder that is already set is kept. This has to precede the first
    // art.Get below.
    if (art.Folder().empty()) art.SetFolder(platform::Assets().art.string(), VOSTREL_ART_SCALE);
    platform::Canvas& canvas = ScreenKit::MakeCanvas(world, &splash, "SplashCanvas", Theme::Layer::ForcedUpdate);
    platform::Button& root = ScreenKit::ScreenRoot(world, canvas.Owner(), "InitLoadingRoot");
    root.Owner().GetComponent<platform::Image>()->SetColor(Opaque(Theme::PANEL_DEEP));  // opaque, and it takes every tap
    platform::CanvasGroup& group = root.Owner().AddComponent<platform::CanvasGroup>();

    platform::Image& backdrop = ScreenKit::Icon(world, root.Owner(), "Backdrop", art.Get("Shell/MenuBackdrop"), {1.f, 1.f, 1.f, 1.f});
    RectOf(backdrop.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, BACKDROP);
    platform::Text& title =
        ScreenKit::Label(world, root.Owner(), "GameName", "VOSTREL", TextStyle::Title, platform::Alignment::MiddleCenter);
    title.SetFontSize(120.f);
    title.SetColor(Theme::YELLOW);
    title.SetWrap(false);
    RectOf(title.Owner())->Place({0.5f, 0.5f}, {0.f, 90.f}, {900.f, 130.f});
    platform::Text& tagline =
        ScreenKit::Label(world, root.Owner(), "Tagline", "DIRT OVAL RACING", TextStyle::Heading, platform::Alignment::MiddleCenter);
    RectOf(tagline.Owner())->Place({0.5f, 0.5f}, {0.f, 10.f}, {900.f, 40.f});

    platform::Image& tipPanel = ScreenKit::Panel(world, root.Owner(), "TipPanel", Theme::PANEL);
    // The bar covers 96 to 122 units above the bottom edge, so the panel starts at 122 plus GAP.
    // Its width is 820 + 140 = 960.
    RectOf(tipPanel.Owner())->Place({0.5f, 0.f}, {0.f, BAR_FROM_BOTTOM + BAR.y + Theme::GAP}, {BAR.x + 140.f, 96.f});
    platform::Text& tip = ScreenKit::Label(world, tipPanel.Owner(), "LoadingTip", "", TextStyle::Body, platform::Alignment::MiddleCenter);
    RectOf(tip.Owner())->Stretch(Theme::GAP);

    // Shifted 60 to the left to make room for the percentage: the bar runs from -470 to 350 around
    // the centre line, and the number from 370 to 490.
    platform::Image& track = ScreenKit::Panel(world, root.Owner(), "LoadingBar", Theme::PANEL_DEEP, BAR.y / 2.f);
    RectOf(track.Owner())->Place({0.5f, 0.f}, {-60.f, BAR_FROM_BOTTOM}, BAR);
    SceneObject& fillObject = ScreenKit::Node(world, track.Owner(), "Fill");
    RectOf(fillObject)->Stretch(4.f);
    platform::Image& fill = fillObject.AddComponent<platform::Image>();
    // A filled image draws just a fraction of itself, so progress can be shown by the fill amount
    // without resizing the rect.
    fill.SetType(platform::Image::Type::Filled);
    fill.SetFillMethod(platform::Image::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    fill.SetColor(Theme::YELLOW);
    fill.SetRaycastTarget(false);
    platform::Text& percentage =
        ScreenKit::Label(world, root.Owner(), "LoadingPercentage", "0 %", TextStyle::Heading, platform::Alignment::MiddleRight);
    percentage.SetWrap(false);
    // The text is 50 high against the bar's 26, so it starts 12 lower; both are then centred 109
    // above the bottom edge.
    RectOf(percentage.Owner())->Place({0.5f, 0.f}, {BAR.x / 2.f + 20.f, BAR_FROM_BOTTOM - 12.f}, {120.f, 50.f});

    // Built after its siblings so that it covers the whole loading view.
    platform::Image& logo = BuildStudioMark(world, root.Owner(), art);

    // The fields are assigned after AddComponent returns, so code that runs inside that call can't
    // rely on them yet.
    InitLoadingUI& screen = splash.AddComponent<InitLoadingUI>();
    screen.MainBackgroundButton = &root;
    screen.LoadingTipsText = &tip;
    screen.LoadingPercentageText = &percentage;
    // Receives the opaque field, not the mark picture, since the field's owner is the object that
    // uncovers the view when hidden.
    screen.VOQLogoImage = &logo;
    screen.LoadingBarFillImage = &fill;
    screen.WaitThenLoadInstance = &loader;
    screen.InitLoadingGroup = &group;
}

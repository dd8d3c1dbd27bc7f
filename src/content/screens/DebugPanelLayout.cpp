/*
 * Builds the debug overlay on a canvas of its own: a modal panel with a network read-out on the
 * left and a grid of action buttons on the right, plus a separate frame-rate plate. The buttons
 * come from a table whose rows also say which DebugUIManager handle receives the finished button,
 * so one loop creates, places and wires them. Panel and plate are siblings under one holder, which
 * lets them be shown independently. Sizes are derived from the panel's size and the number of
 * actions, so the grid refills its area when the table grows.
 */
#include <string>
#include <vector>

#include "content/screens/ScreenKit.h"
#include "content/screens/ScreenLayouts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "ui/debug/DebugUIManager.h"
#include "ui/debug/FPSDisplay.h"

using platform::RectOf;
using platform::SceneObject;
using platform::Vec2;
using ScreenKit::ButtonStyle;
using ScreenKit::TextStyle;

namespace {

constexpr Vec2 PANEL{1120.f, 560.f};
constexpr float PAD = 32.f;  ///< inside the panel
constexpr float TITLE_HEIGHT = 40.f;
constexpr float NETWORK_WIDTH = 330.f;
constexpr int COLUMNS = 3;
constexpr Vec2 READOUT{250.f, 40.f};

}  // namespace

void BuildDebugPanel(ShellContext& shell) {
    platform::World& world = shell.world;
    // The canvas hangs directly on the shell, not among the screens, and uses the debug layer.
    platform::Canvas& canvas = ScreenKit::MakeCanvas(world, &shell.shell, "DebugCanvas", Theme::Layer::Debug);
    SceneObject& holder = ScreenKit::Node(world, canvas.Owner(), "DebugUI");
    DebugUIManager& debug = holder.AddComponent<DebugUIManager>();

    // The blocker takes every tap beside the panel, so nothing under it reacts while it is open.
    platform::Image& scrim = ScreenKit::Panel(world, holder, "DebugUI_Blocker", Theme::SCRIM, 0.f);
    SceneObject& blocker = scrim.Owner();
    platform::Button& catcher = blocker.AddComponent<platform::Button>();
    catcher.SetTargetGraphic(&scrim);
    catcher.SetTransition(platform::Selectable::Transition::None);
    platform::Color fill = Theme::PANEL;
    fill.a = 1.f;
    platform::Image& panel = ScreenKit::Panel(world, blocker, "Panel", fill);
    // Centred on the whole canvas, with no allowance for the top bar.
    RectOf(panel.Owner())->Place({0.5f, 0.5f}, {0.f, 0.f}, PANEL);
    SceneObject& inside = panel.Owner();

    platform::Image& accent = ScreenKit::Panel(world, inside, "Accent", Theme::GREEN, 3.f);
    accent.SetRaycastTarget(false);
    RectOf(accent.Owner())->Place({0.f, 1.f}, {PAD, -PAD}, {8.f, TITLE_HEIGHT});
    platform::Text& title = ScreenKit::Label(world, inside, "Title", "DEBUG", TextStyle::Heading);
    title.SetWrap(false);
    RectOf(title.Owner())->Place({0.f, 1.f}, {PAD + 24.f, -PAD}, {300.f, TITLE_HEIGHT});
    platform::Button& close = ScreenKit::MakeButton(world, inside, "DebugUI_Close", "X", ButtonStyle::Quiet);
    RectOf(close.Owner())->Place({1.f, 1.f}, {-Theme::GAP * 0.5f, -Theme::GAP * 0.5f}, {Theme::TOUCH_TARGET, Theme::TOUCH_TARGET});
    if (platform::Text* x = ScreenKit::CaptionOf(close.Owner())) {
        x->SetFont(Theme::DISPLAY_FONT);
        x->SetFontSize(Theme::HEADING_SIZE);
        x->SetColor(Theme::INK_DIM);
    }

    // The height left under the title: 560 - 64 - 40 = 456, less one gap. The network well and the
    // button grid both use it, so their top and bottom edges line up.
    const float body = PANEL.y - 2.f * PAD - TITLE_HEIGHT - Theme::GAP;
    platform::Image& well = ScreenKit::Panel(world, inside, "NetworkWell", Theme::PANEL_DEEP, Theme::SMALL_RADIUS);
    RectOf(well.Owner())->Place({0.f, 0.f}, {PAD, PAD}, {NETWORK_WIDTH, body});
    // Room names come from other players: drawn literally.
    platform::Text& network =
        ScreenKit::Label(world, well.Owner(), "PhotonDebugText", "", TextStyle::Small, platform::Alignment::UpperLeft, true);
    RectOf(network.Owner())->Stretch(Theme::GAP);

    // Only the auto-pilot shows in this build; the panel hides the others when it starts
    // (the tools and tests call their actions directly).
    struct Action {
        const char* name;
        const char* caption;
        // Address of the manager's handle that the loop fills with the new button. It points into
        // the component, so the table is of use only while that component exists.
        platform::Handle<platform::Button>* field;
    };
    // The order here is the order on screen, left to right and then down. A new action needs just
    // a row in this table and a handle to point at.
    const std::vector<Action> actions{
        {"SetToAutoPilotButton", "AUTO-PILOT", &debug.SetToAutoPilotButton},
        {"SendLogsButton", "SEND LOG", &debug.SendLogsButton},
        {"ForceNoInternetButton", "NO INTERNET", &debug.ForceNoInternetButton},
        {"PlayerPrefsLoad", "LOAD PREFS", &debug.PlayerPrefsLoad},
        {"PlayerPrefsSave", "SAVE PREFS", &debug.PlayerPrefsSave},
        {"PlayerStatsLoad", "LOAD STATS", &debug.PlayerStatsLoad},
        {"PlayerStatsSave", "SAVE STATS", &debug.PlayerStatsSave},
        {"StoreRatingButton", "RATING", &debug.StoreRatingButton},
        {"AddMinutesPlayedButton", "+30 MINUTES", &debug.AddMinutesPlayedButton},
        {"AddMpRankButton", "+5 RANK", &debug.AddMpRankButton},
        {"DeletePlayerDataButotn", "DELETE DATA", &debug.DeletePlayerDataButotn},
    };
    // Rounds up so that a part-filled last row still counts: 11 actions give (11 + 2) / 3 = 4
    // rows, with the twelfth cell empty.
    const int rows = static_cast<int>(actions.size() + COLUMNS - 1) / COLUMNS;
    const float left = PAD + NETWORK_WIDTH + Theme::GAP;
    // The columns share what the well, the paddings and the gaps leave. With these sizes that
    // comes to 242 less one gap, and the third column ends at 1088, one padding from the panel's
    // right edge.
    const float width = (PANEL.x - left - PAD - (COLUMNS - 1) * Theme::GAP) / COLUMNS;
    // Four rows in the height of the well come to 114 less one gap each, which puts the bottom of
    // the last row one padding above the panel's edge.
    const float height = (body - (rows - 1) * Theme::GAP) / static_cast<float>(rows);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Index 10, the last action, lands in column 10 % 3 = 1 of row 10 / 3 = 3.
        const int column = static_cast<int>(i) % COLUMNS, row = static_cast<int>(i) / COLUMNS;
        // Deleting the player's data cannot be undone: it wears the danger colour.
        const bool danger = std::string(actions[i].name) == "DeletePlayerDataButotn";
        platform::Button& button = ScreenKit::MakeButton(world, inside, actions[i].name, actions[i].caption, ButtonStyle::Secondary);
        RectOf(button.Owner())
            ->Place({0.f, 1.f},
                    {left + static_cast<float>(column) * (width + Theme::GAP),
                     -(PAD + TITLE_HEIGHT + Theme::GAP) - static_cast<float>(row) * (height + Theme::GAP)},
                    {width, height});
        if (danger)
            if (platform::Text* caption = ScreenKit::CaptionOf(button.Owner())) caption->SetColor(Theme::DANGER);
        *actions[i].field = &button;
    }

    // The read-out sits at the top centre just below the top bar, over whatever screen shows.
    platform::Image& readout = ScreenKit::Panel(world, holder, "FrameRate", Theme::PANEL_DEEP, Theme::SMALL_RADIUS);
    // The plate hangs on the holder, not on the blocker, so it can stay up while the panel is
    // closed; it must then let taps through to the screen beneath.
    readout.SetRaycastTarget(false);
    RectOf(readout.Owner())->Place({0.5f, 1.f}, {0.f, -Theme::TOP_BAR_HEIGHT - Theme::GAP * 0.5f}, READOUT);
    platform::Text& rate =
        ScreenKit::Label(world, readout.Owner(), "FPS", std::string(FPSDisplay::wait), TextStyle::Small, platform::Alignment::MiddleCenter);
    rate.SetWrap(false);
    FPSDisplay& display = readout.Owner().AddComponent<FPSDisplay>();
    display.FPS = &rate;
    // Just the plate is switched off here; the blocker is left active.
    readout.Owner().SetActive(false);

    debug.DebugUI_Blocker = &blocker;
    debug.DebugUI_Close = &close;
    debug.PhotonDebugText = &network;
    debug.FrameRateDisplay = &readout.Owner();
}

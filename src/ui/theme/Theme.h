#pragma once

#include "platform/math/Math.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Text.h"

/// The interface's one look: colours, faces, sizes and the order in which the shell's
/// canvases are drawn. Every screen takes its values from here, so changing the look
/// means changing this file. Sizes are canvas units on the `REFERENCE` canvas, which
/// grows along the longer side of the screen (see `platform::CanvasScaling`).
namespace Theme {

// Colours.
inline const platform::Color PANEL = platform::Color::FromHex(0x1d2129, 0.9f);          ///< panels and buttons
inline const platform::Color PANEL_DEEP = platform::Color::FromHex(0x121419, 0.94f);    ///< wells, lists, inputs
inline const platform::Color PANEL_RAISED = platform::Color::FromHex(0x2b313c, 0.96f);  ///< a row or tile above a panel
inline const platform::Color RIM = platform::Color::FromHex(0xffffff, 0.14f);           ///< thin frames on panels
inline const platform::Color YELLOW = platform::Color::FromHex(0xffd64f);               ///< the main accent: actions, selection
inline const platform::Color GREEN = platform::Color::FromHex(0xa6f007);                ///< the second accent: success, go, on
inline const platform::Color INK = platform::Color::FromHex(0xf4f4f2);                  ///< text
inline const platform::Color INK_DIM = platform::Color::FromHex(0xa3aab6);              ///< secondary text
inline const platform::Color INK_ON_ACCENT = platform::Color::FromHex(0x15171c);        ///< text on yellow or green
inline const platform::Color DANGER = platform::Color::FromHex(0xff5a4a);               ///< errors, warnings
inline const platform::Color SCRIM = platform::Color::FromHex(0x000000, 0.62f);         ///< behind popups
inline const platform::Color CLAY = platform::Color::FromHex(0xb8643a);                 ///< warm backdrop tone

// Faces: a slanted display face for titles and numbers, a plain one for the rest.
inline constexpr const char* DISPLAY_FONT = platform::FONT_SPARTAN_BOLD;
inline constexpr float DISPLAY_SLANT = 0.18f;
inline constexpr const char* BODY_FONT = platform::FONT_PLAY_REGULAR;
inline constexpr const char* BODY_BOLD_FONT = platform::FONT_PLAY_BOLD;

// Sizes, canvas units.
inline const platform::Vec2 REFERENCE{1280.f, 720.f};  ///< the canvas every layout is designed for
inline constexpr float TOUCH_TARGET = 72.f;            ///< least height or width of anything tapped
inline constexpr float RADIUS = 14.f;                  ///< corner radius of panels and buttons
inline constexpr float SMALL_RADIUS = 8.f;
inline constexpr float GAP = 16.f;     ///< between neighbours
inline constexpr float MARGIN = 28.f;  ///< from the screen edge
inline constexpr float TOP_BAR_HEIGHT = 92.f;
inline constexpr float TITLE_SIZE = 46.f;    ///< screen titles (display face)
inline constexpr float HEADING_SIZE = 32.f;  ///< panel headings (display face)
inline constexpr float NUMBER_SIZE = 56.f;   ///< big race numbers (display face)
inline constexpr float BODY_SIZE = 26.f;
inline constexpr float SMALL_SIZE = 20.f;  ///< the least size any text is drawn at

/// Canvas sort orders of the shell, back to front.
enum class Layer : int {
    ScreenDirt = 0,
    Background = 10,
    Screens = 20,
    NamePopup = 30,
    OfflineBlocker = 40,
    TopBar = 50,
    RaceLoading = 60,
    ForcedUpdate = 70,
    Debug = 80,  ///< the testers' panel and the frame-rate read-out, over everything
};
inline int SortOrder(Layer layer) {
    return static_cast<int>(layer);
}

/// Tints of a control's states over its own colour: pressed darker, disabled faded.
inline platform::SelectableColors ControlColors() {
    platform::SelectableColors colors;
    colors.normal = {1.f, 1.f, 1.f, 1.f};
    colors.highlighted = {1.f, 1.f, 1.f, 1.f};
    colors.pressed = {0.7f, 0.7f, 0.7f, 1.f};
    colors.disabled = {0.5f, 0.5f, 0.5f, 0.45f};
    return colors;
}

}  // namespace Theme

#pragma once

#include <string>

#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Alignment.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Sprite.h"
#include "ui/theme/Theme.h"

namespace platform {
class Canvas;
class Image;
class Slider;
class Text;
class Toggle;
class World;
}  // namespace platform

/// The builders every screen layout is made with, so that all screens share the theme.
///
/// Each makes one object under `parent` with a RectTransform that fills the parent;
/// place it afterwards with `platform::RectOf(object)->Place(...)` or `Stretch(...)`.
/// Sizes are canvas units on `Theme::REFERENCE`. Controls get the theme's pressed and
/// disabled looks. Main thread only.
namespace ScreenKit {

enum class TextStyle {
    Title,    ///< screen titles: display face, slanted
    Heading,  ///< panel headings: display face, slanted
    Number,   ///< big race numbers: display face, slanted
    Body,
    BodyBold,
    Small,
};

enum class ButtonStyle {
    Primary,    ///< yellow with dark text: the screen's main action
    Secondary,  ///< dark panel with light text and a thin rim
    Go,         ///< green with dark text: start a race
    Quiet,      ///< no fill: an icon or text that reacts
};

/// A root canvas on its own object, drawn at the shell's `layer`, laid out on the reference canvas.
platform::Canvas& MakeCanvas(platform::World& world, platform::SceneObject* parent, const std::string& name, Theme::Layer layer);
/// An empty object that fills `parent`.
platform::SceneObject& Node(platform::World& world, platform::SceneObject& parent, const std::string& name);
/// A screen's root: a clear button over the whole parent (so a tap outside a popup lands on
/// it), inactive until the screen shows. Give it to `UIScreen::MainBackgroundButton`.
platform::Button& ScreenRoot(platform::World& world, platform::SceneObject& parent, const std::string& name);
/// A screen as its layout starts it: the screen's component, and the object its content goes in.
template <class Screen>
struct MadeScreen {
    Screen& screen;
    platform::SceneObject& area;
};
/// A screen under `parent`: an always-active holder named `name` with the screen's
/// component, and its root (the screen's `MainBackgroundButton`), whose object is the
/// area where the screen's content goes.
template <class Screen>
MadeScreen<Screen> MakeScreen(platform::World& world, platform::SceneObject& parent, const std::string& name) {
    platform::SceneObject& holder = Node(world, parent, name);
    Screen& screen = holder.AddComponent<Screen>();
    platform::Button& root = ScreenRoot(world, holder, "Root");
    screen.MainBackgroundButton = &root;
    return {screen, root.Owner()};
}
/// A rounded panel in `color`.
platform::Image& Panel(platform::World& world, platform::SceneObject& parent, const std::string& name,
                       const platform::Color& color = Theme::PANEL, float radius = Theme::RADIUS);
/// Text in a style; `literal` shows markup characters as they are (for names from outside).
platform::Text& Label(platform::World& world, platform::SceneObject& parent, const std::string& name, const std::string& text,
                      TextStyle style, platform::Alignment alignment = platform::Alignment::MiddleLeft, bool literal = false);
/// A picture, tinted by `color`.
platform::Image& Icon(platform::World& world, platform::SceneObject& parent, const std::string& name, const platform::Sprite& sprite,
                      const platform::Color& color = Theme::INK);
/// A button with a caption (child "Label") and, when `icon` has a texture, a picture on its left (child "Icon").
platform::Button& MakeButton(platform::World& world, platform::SceneObject& parent, const std::string& name, const std::string& caption,
                             ButtonStyle style, const platform::Sprite& icon = {});
/// A selectable tile: a panel that shows a yellow frame (its check graphic, child "Frame") while on.
platform::Toggle& ChoiceTile(platform::World& world, platform::SceneObject& parent, const std::string& name);
/// The caption text of a button or tile made here, or null.
platform::Text* CaptionOf(platform::SceneObject& object);

/// Fill colour and caption colour of a button style.
platform::Color FillOf(ButtonStyle style);
platform::Color InkOf(ButtonStyle style);

/// A horizontal slider: a clear strip of `Theme::TOUCH_TARGET` height that takes the
/// touches, a thin dark track across it, a yellow fill up to the value and a round knob
/// (child "Handle"). Place it at `Theme::TOUCH_TARGET` height, which its parts are sized
/// for. Whole numbers are off and the range is 0..1 until set.
platform::Slider& MakeSlider(platform::World& world, platform::SceneObject& parent, const std::string& name);

}  // namespace ScreenKit

#pragma once

// Pieces that the online screens share: a text field and the password popup.

#include <string>

namespace platform {
class Button;
class InputField;
class SceneObject;
class Text;
class World;
}  // namespace platform

namespace OnlineWidgets {

/// A one-line field in a deep well: its text (drawn literally), a dim placeholder while it
/// is empty and a yellow caret. Place it afterwards like any other object of the kit.
platform::InputField& MakeTextField(platform::World& world, platform::SceneObject& parent, const std::string& name,
                                    const std::string& placeholder);

struct PasswordPopup {
    platform::SceneObject& background;  ///< the scrim over the screen, which takes every tap; inactive at first
    platform::Text& message;
    platform::InputField& field;
    platform::Button& close;
    platform::Button& confirm;
    platform::Button& cancel;
};

/// A popup over the whole of `screenArea`: a title, a message line, the password field, a
/// close button in the corner, and cancel and confirm buttons along the bottom.
PasswordPopup MakePasswordPopup(platform::World& world, platform::SceneObject& screenArea, const std::string& title,
                                const std::string& confirmCaption);

}  // namespace OnlineWidgets

/*
 * Asks the world to quit on the frame Escape goes down, and does nothing without an input source.
 */
#include "ui/debug/QuitOnEscapeOrBack.h"

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/widgets/CanvasInput.h"

void QuitOnEscapeOrBack::OnFrame() {
    const platform::Input* input = GetWorld().GetService<platform::CanvasInput>().GetInput();
    if (input && input->GetKeyDown(platform::Key::Escape)) GetWorld().RequestQuit();
}

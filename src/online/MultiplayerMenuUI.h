#pragma once

#include "ui/UIScreen.h"

/// The multiplayer menu.
/// So far it only shows and hides for the registry; its content comes with its own work.
class MultiplayerMenuUI : public UIScreen {
public:
    void Show(bool state) { ApplyShow(state); }
};

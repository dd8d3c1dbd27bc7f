#pragma once

#include "ui/UIScreen.h"

/// The online lobby: the list of open races.
/// So far it only shows and hides for the registry; its content comes with its own work.
class MultiPlayerLobbyUI : public UIScreen {
public:
    void Show(bool state) { ApplyShow(state); }
};

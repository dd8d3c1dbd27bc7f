#pragma once

#include "ui/UIScreen.h"

/// The player's statistics screen.
/// So far it only shows and hides for the registry; its content comes with its own work.
class StatisticsUI : public UIScreen {
public:
    void Show(bool state) { ApplyShow(state); }
};

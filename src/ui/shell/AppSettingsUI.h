#pragma once

#include "ui/UIScreen.h"

/// The settings screen.
/// So far it only shows and hides for the registry; its content comes with its own work.
class AppSettingsUI : public UIScreen {
public:
    void Show(bool state) { ApplyShow(state); }
};

#pragma once

#include "ui/UIScreen.h"

/// The driver name entry popup.
/// So far it only shows and hides for the registry; its content comes with its own work.
class NameEntryUI : public UIScreen {
public:
    void Show(bool state) { ApplyShow(state); }
};

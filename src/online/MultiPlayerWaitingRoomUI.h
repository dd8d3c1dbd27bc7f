#pragma once

#include "ui/UIScreen.h"

/// The waiting room of an online race.
/// So far it only shows and hides for the registry; its content comes with its own work.
class MultiPlayerWaitingRoomUI : public UIScreen {
public:
    void Show(bool state) { ApplyShow(state); }
};

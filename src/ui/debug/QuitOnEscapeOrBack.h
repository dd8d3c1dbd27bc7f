#pragma once

#include "platform/scene/Component.h"

/// Quits the game when Escape (a phone's back button) goes down. For scenes where the
/// back key has nothing else to do.
class QuitOnEscapeOrBack : public platform::Component {
protected:
    void OnFrame() override;
};

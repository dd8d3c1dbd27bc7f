#pragma once

#include "platform/scene/Component.h"

/// Starts the placement advertising network with the network's own stored settings on
/// its first frame, wherever a scene puts it.
class InitializeAdvertySDK : public platform::Component {
protected:
    void OnFirstFrame() override;
};

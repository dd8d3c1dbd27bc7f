#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Texture;
}

/// Template data for a car's set-up screen; nothing reads it.
class KALDCarSetup : public platform::Component {
public:
    std::vector<std::shared_ptr<platform::Texture>> logos;
    bool individualTireSettings = false;
    int selection = 0;
};

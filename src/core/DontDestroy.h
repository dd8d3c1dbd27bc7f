#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

/// Keeps its scene object, with its children, across scene loads from its first frame on.
class DontDestroy : public platform::Component {
protected:
    void OnFirstFrame() override { Owner().KeepAcrossLoads(); }
};

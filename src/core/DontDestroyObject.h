#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

/// Keeps its scene object, with its children, across scene loads from its creation on.
class DontDestroyObject : public platform::Component {
protected:
    void OnCreate() override { Owner().KeepAcrossLoads(); }
};

#pragma once

#include "platform/scene/SceneObject.h"

class SceneObjectExtensions {
public:
    /// Active itself and through every parent.
    static bool GetActive(const platform::SceneObject& target) { return target.ActiveInHierarchy(); }
};

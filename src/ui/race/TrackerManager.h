#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

/// The in-race display's name-tag manager: the rival cars that carry a name tag.
class TrackerManager : public platform::Component {
public:
    void AddTracker(platform::SceneObject& car) { tracked_.emplace_back(&car); }
    /// Forgets every tracked car.
    void Cleanup() { tracked_.clear(); }
    std::size_t TrackedCount() const { return tracked_.size(); }

private:
    std::vector<platform::Handle<platform::SceneObject>> tracked_;
};

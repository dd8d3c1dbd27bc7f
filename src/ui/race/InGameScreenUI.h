#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

class TrackerManager;

/// The in-race display. So far only its name-tag manager is built.
class InGameScreenUI : public platform::Component {
public:
    platform::Handle<TrackerManager> TrackerManagerInstance;
};

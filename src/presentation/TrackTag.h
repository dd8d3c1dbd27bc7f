#pragma once

#include "core/GameConstants.h"
#include "platform/scene/Component.h"

/// Marks a scene object with a track.
class TrackTag : public platform::Component {
public:
    GameConstants::Tracks Track = GameConstants::Tracks::CushinPushin;
};

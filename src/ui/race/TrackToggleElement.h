#pragma once

#include "core/GameConstants.h"
#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Toggle;
}

/// One track's toggle on the track screen. While enabled it listens to its toggle and
/// reports a pick to the shell's track screen. A tap on the track that is already ticked
/// is a pick too: the toggle stays on and the pick is reported, so the time-of-day panel
/// still opens. Turning off in any other way (always silent on that screen) does nothing.
class TrackToggleElement : public platform::Component {
public:
    GameConstants::Tracks Track = GameConstants::Tracks::CushinPushin;
    platform::Handle<platform::Toggle> TrackToggle;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTrackSelected(bool state);

    platform::Handle<platform::Toggle> listened_;
};

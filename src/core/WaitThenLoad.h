#pragma once

#include <memory>

#include "core/SceneConstants.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneLoad;
}

/// The splash scene's loader: on its first frame it waits `TimeToWait` s of game time,
/// then starts loading `SceneToLoad` with activation held. The splash screen's display
/// reads `LoadBootStrapOperation` and allows the switch when its own animation is over.
class WaitThenLoad : public platform::Component {
public:
    float TimeToWait = 3.f;  ///< s of game time before the load starts
    SceneConstants::BuildSceneName SceneToLoad = SceneConstants::BuildSceneName::Bootstrap;
    /// The held load; empty until it starts, or when the scene is not registered.
    std::shared_ptr<platform::SceneLoad> LoadBootStrapOperation;

protected:
    void OnFirstFrame() override;

private:
    platform::Routine WaitAndLoad();
};

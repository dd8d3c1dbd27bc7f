#pragma once

#include <string>

#include "core/VOQSingleton.h"
#include "platform/base/Event.h"
#include "platform/base/Object.h"

namespace platform {
class Camera;
class PlacementAdvertsFront;
}  // namespace platform

/// Front of the second in-game advertising network (placements in the track scenes);
/// activating its object chooses it.
///
/// When first enabled it starts the network with the application key from the game's
/// configuration (`secondAdvertKey`), which is never logged. While enabled it logs the
/// network's session events, one line per event. The track's race camera is handed over
/// with `SetCamera`.
class AdvertyManager : public VOQSingleton<AdvertyManager> {
public:
    /// The camera last handed to the network.
    platform::Handle<platform::Camera> ActiveCamera;

    void SetCamera(platform::Camera& camera);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::PlacementAdvertsFront& Front();

    platform::Event<>::Id activatedHandler_ = 0;
    platform::Event<>::Id failedHandler_ = 0;
    bool listening_ = false;
    bool started_ = false;
};

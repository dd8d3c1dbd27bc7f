/*
 * Starts an advertising network once with a configured key and logs the outcome of its sessions
 * while the object is enabled. Enabling can happen repeatedly: one flag limits the start to a
 * single run, and another keeps the two handlers from being added twice. Disabling removes the
 * handlers by the ids stored when they were added.
 */
#include "online/AdvertyManager.h"

#include "core/GameConfiguration.h"
#include "core/PersistentData.h"
#include "core/log/LogRedactor.h"
#include "core/log/VOQDebug.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/services/AdvertFronts.h"

using VOQ::Log::VOQDebug;

platform::PlacementAdvertsFront& AdvertyManager::Front() {
    return GetWorld().GetService<platform::PlacementAdvertsFront>();
}

void AdvertyManager::OnCreate() {
    VOQSingleton<AdvertyManager>::OnCreate();
}

void AdvertyManager::OnEnable() {
    platform::PlacementAdvertsFront& front = Front();
    // The object waits inactive until chosen, so the network starts on the first enable.
    if (!started_) {
        started_ = true;
        const PersistentData* data = PersistentData::Current();
        // Without persistent data the key is empty, and the start still goes ahead.
        const std::string key = data ? data->Configuration().secondAdvertKey : std::string();
        // Masked wherever it might still reach the log.
        VOQ::Log::LogRedactor::AddSecret(key);
        front.StartWithKey(key, platform::PlacementAdvertsFront::PlatformMode::Mobile, false, {});
        VOQDebug::Log("Init Adverty on Android LIVE with ANDROID_KEY");
    }
    if (listening_) return;
    activatedHandler_ = front.sessionActivated.Add([] { VOQDebug::Log("Adverty session activated."); });
    failedHandler_ = front.sessionActivationFailed.Add([] { VOQDebug::LogError("Adverty session failed to activate."); });
    listening_ = true;
}

void AdvertyManager::OnDisable() {
    if (!listening_) return;
    // The service is looked up as a pointer because it may be absent here, and then there is
    // nothing to remove the handlers from.
    if (platform::PlacementAdvertsFront* front = GetWorld().FindService<platform::PlacementAdvertsFront>()) {
        front->sessionActivated.Remove(activatedHandler_);
        front->sessionActivationFailed.Remove(failedHandler_);
    }
    // Cleared even when no service was found, so the next enable subscribes afresh.
    listening_ = false;
}

void AdvertyManager::SetCamera(platform::Camera& camera) {
    ActiveCamera = &camera;
    // The network is told the name of the camera's object, not handed the camera itself.
    Front().SetMainCamera(camera.Owner().Name());
    VOQDebug::LogFormat("Adverty Camera set to {0}", camera.Owner().Name());
}

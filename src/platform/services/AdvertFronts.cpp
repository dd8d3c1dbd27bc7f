/*
 * Appends each start and metric to a list in call order; the camera name is the one value a later
 * call overwrites.
 */
#include "platform/services/AdvertFronts.h"

#include <utility>

namespace platform {

void PlacementAdvertsFront::StartWithKey(std::string applicationKey, PlatformMode mode, bool restrictUserData, std::string userData) {
    starts_.push_back(Start{false, std::move(applicationKey), mode, restrictUserData, std::move(userData)});
}

void PlacementAdvertsFront::StartWithStoredSettings() {
    // The flag marks the remaining fields as fillers, not choices of the game.
    starts_.push_back(Start{true, {}, PlatformMode::Mobile, false, {}});
}

void PlacementAdvertsFront::SetMainCamera(std::string cameraName) {
    mainCamera_ = std::move(cameraName);
}

void AudienceAdvertsFront::SetMetric(std::string name, float value, Operation operation) {
    // The operation is stored, not applied: setting one name twice leaves two entries.
    metrics_.push_back(Metric{std::move(name), value, operation});
}

void AudienceAdvertsFront::SetMetric(std::string name, std::string value, Operation operation) {
    metrics_.push_back(Metric{std::move(name), std::move(value), operation});
}

}  // namespace platform

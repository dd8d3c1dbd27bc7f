#pragma once

// The platform's fronts to the two in-game advertising networks. This build ships no
// advertising network: each front records what the game hands it and contacts nobody,
// so a test or tool can read what a real network would have received.

#include <string>
#include <variant>
#include <vector>

#include "platform/base/Event.h"

namespace platform {

class World;

/// The first kind of network: placements drawn in the scene, seen through the camera the
/// game names, with sessions that open once it has started.
class PlacementAdvertsFront {
public:
    enum class PlatformMode { Mobile, Desktop };
    /// One start as the game asked for it. The key is a secret of the advertising account:
    /// it is kept for the network and never written to the log.
    struct Start {
        bool withStoredSettings = false;  ///< started with the network's own stored settings
        std::string applicationKey;
        PlatformMode mode = PlatformMode::Mobile;
        bool restrictUserData = false;
        std::string userData;
    };

    explicit PlacementAdvertsFront(World& world) { (void)world; }

    void StartWithKey(std::string applicationKey, PlatformMode mode, bool restrictUserData, std::string userData);
    void StartWithStoredSettings();
    /// The camera the placements are seen through, by its object's name.
    void SetMainCamera(std::string cameraName);

    /// Raised by the network when a session opens, or fails to.
    Event<> sessionActivated;
    Event<> sessionActivationFailed;

    const std::vector<Start>& Starts() const { return starts_; }
    /// The camera last handed over; empty before one.
    const std::string& MainCamera() const { return mainCamera_; }

private:
    std::vector<Start> starts_;
    std::string mainCamera_;
};

/// The second kind of network: an application key and audience metrics.
class AudienceAdvertsFront {
public:
    enum class Operation { Set, Str };
    struct Metric {
        std::string name;
        std::variant<float, std::string> value;
        Operation operation = Operation::Set;
    };

    explicit AudienceAdvertsFront(World& world) { (void)world; }

    /// The key is a secret of the advertising account: kept, never logged.
    void SetApplicationKey(std::string key) { applicationKey_ = std::move(key); }
    const std::string& ApplicationKey() const { return applicationKey_; }
    void SetMetric(std::string name, float value, Operation operation);
    void SetMetric(std::string name, std::string value, Operation operation);
    /// Every metric pushed, oldest first.
    const std::vector<Metric>& Metrics() const { return metrics_; }

private:
    std::string applicationKey_;
    std::vector<Metric> metrics_;
};

}  // namespace platform

#pragma once

#include <string>

/// A channel that local notifications are posted on.
struct NotificationChannel {
    enum class Importance { Low, Default, High };

    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
};

#pragma once

#include <string>

#include "platform/base/DateTime.h"

/// One reminder handed to the device's notification service.
struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;  ///< icon name in the build's resources
    std::string largeIcon;
    std::string channelId;
    platform::DateTime fireTime;  ///< local time at which it shows
};

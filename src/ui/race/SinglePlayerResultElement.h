#pragma once

#include <string>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Sprite.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

/// One row of a single race's results: place, driver, total time and best lap ("DNF" for
/// a driver who completed no lap) on a plate of the caller's choosing. The driver's name
/// is drawn literally. Creation checks the references.
class SinglePlayerResultElement : public platform::Component {
public:
    static constexpr const char* DID_NOT_FINISH = "DNF";

    platform::Handle<platform::Image> BgImage;
    platform::Handle<platform::Text> FinishPositionText;
    platform::Handle<platform::Text> DriverNameText;
    platform::Handle<platform::Text> TotalRaceTimeText;
    platform::Handle<platform::Text> BestLapTimeText;

    /// Times in s; fills and shows the row.
    void SetValues(const platform::Sprite& sprite, int finishPosition, const std::string& driverName, float totalRaceTime,
                   float bestLapTime);

protected:
    void OnCreate() override;
};

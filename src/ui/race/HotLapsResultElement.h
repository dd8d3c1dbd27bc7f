#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Text;
}

/// One row of the hot-laps results: the lap's number, its time and its difference from
/// the lap before ("-" for none, "+" and the time when slower, the bare time when faster),
/// coloured by the results screen's three difference colours. Creation checks the texts.
class HotLapsResultElement : public platform::Component {
public:
    platform::Handle<platform::Text> LapIndexText;
    platform::Handle<platform::Text> LapTimeText;
    platform::Handle<platform::Text> LapDifferenceText;

    /// Times in s; fills and shows the row.
    void SetValues(int lapIndex, float lapTime, float lapTimeDifference);

protected:
    void OnCreate() override;
};

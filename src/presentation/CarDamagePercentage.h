#pragma once

#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Random.h"
#include "platform/scene/Component.h"

namespace platform {
class Text;
}

/// A text readout of the followed car's damage in percent of `maxDamage` (at most 100),
/// with an optional breakdown that spreads each rise of the damage over named car parts
/// in a random order. The readout follows the damage component of the standings' followed
/// car; without a followed car, or one without a damage component, it keeps its last
/// value. Without a text on its object nothing is shown and the breakdown never runs.
/// The breakdown draws from a random source of its own, never the race's. Main thread only.
class CarDamagePercentage : public platform::Component {
public:
    struct DamageDetail {
        std::string name;
        float damage = 0.f;                              ///< percent points taken by this part
        float health = 100.f;                            ///< 100 - damage, at least 0
        platform::Handle<platform::Text> textComponent;  ///< may be none
    };

    std::vector<DamageDetail> damageDetail;
    float maxDamage = 1000.f;  ///< car damage that counts as 100 %
    float vehicleSurvivalProbability = 100.f;
    platform::Handle<platform::Text> vehicleSurvivalProbabilityText;  ///< may be none

    /// Percent, 0..100.
    float TotalDamage() const { return totalDamage; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void SpreadOverParts();

    float totalDamage = 0.f;
    platform::Handle<platform::Text> myText;
    bool hasText = false;
    float lastTotalDamage = 0.f;
    platform::Random random_;
};

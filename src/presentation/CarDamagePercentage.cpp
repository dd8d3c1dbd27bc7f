/*
 * Turns the followed car's accumulated damage into a percentage and writes it out when it changes.
 * Each frame takes a fresh reading, compares it with the last one shown and, on a difference,
 * hands the rise to the car parts before refreshing the main text. The current and the last shown
 * percentage are the state that links the two steps.
 */
#include "presentation/CarDamagePercentage.h"

#include <algorithm>
#include <numeric>

#include "ai/KALDCarControllerAI.h"
#include "core/util/MyExtensions.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Text.h"
#include "race/KALDStatistics.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarDamage.h"

void CarDamagePercentage::OnFirstFrame() {
    myText = Owner().GetComponent<platform::Text>();
    if (platform::Text* text = myText.Get()) {
        hasText = true;
        text->SetText("0");
    }
    vehicleSurvivalProbability = 100.f;
}

void CarDamagePercentage::OnFrame() {
    const KALDCarControllerAI* car = KALDStatistics::GetCurrentCar();
    const KALDCarControllInput* hub = car ? car->GetCarInputs() : nullptr;
    // A car without a damage component keeps the readout where it is.
    if (const KALDCarDamage* damage = hub ? hub->GetCarDamage() : nullptr)
        totalDamage = std::min(damage->totalDamage / maxDamage * 100.f, 100.f);
    if (!hasText || totalDamage == lastTotalDamage) return;
    // Has to run before lastTotalDamage is updated: the rise is the difference between the two
    // values and would otherwise be 0.
    SpreadOverParts();
    lastTotalDamage = totalDamage;
    if (platform::Text* text = myText.Get()) text->SetText(platform::Format("{0}", totalDamage));
}

void CarDamagePercentage::SpreadOverParts() {
    if (damageDetail.empty()) return;
    // Damage that falls heals nothing: every part's share is then 0.
    float rise = std::max(totalDamage - lastTotalDamage, 0.f);
    std::vector<int> order(damageDetail.size());
    std::iota(order.begin(), order.end(), 0);
    MyExtensions::Shuffle(order, random_);
    for (std::size_t visited = 0; visited < order.size(); ++visited) {
        DamageDetail& part = damageDetail[static_cast<std::size_t>(order[visited])];
        // The last part in the shuffled order takes whatever is left, so the shares add up to the
        // whole rise. A rise of 10 over three parts may draw 4, then 5 from the remaining 6, which
        // leaves 1.
        const float share = visited + 1 == order.size() ? rise : random_.Range(0.f, rise);
        part.damage += share;
        part.health = std::max(100.f - part.damage, 0.f);
        if (platform::Text* text = part.textComponent.Get()) text->SetText(platform::Format("{0}", part.health));
        rise -= share;
    }
    vehicleSurvivalProbability = totalDamage / static_cast<float>(damageDetail.size());
    if (platform::Text* text = vehicleSurvivalProbabilityText.Get()) text->SetText(platform::Format("{0}", vehicleSurvivalProbability));
}

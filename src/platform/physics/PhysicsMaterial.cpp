/*
 * Builds shared surface materials and merges the friction or bounciness of two touching surfaces
 * into one contact value.
 */
#include "platform/physics/PhysicsMaterial.h"

#include <algorithm>

namespace platform {

std::shared_ptr<PhysicsMaterial> PhysicsMaterial::Make(std::string name, float friction, float bounciness) {
    auto material = std::make_shared<PhysicsMaterial>();
    material->name = std::move(name);
    material->friction = friction;
    material->bounciness = bounciness;
    return material;
}

float PhysicsMaterial::Combine(float a, MaterialCombine ruleA, float b, MaterialCombine ruleB) {
    // The enum's declaration order is the precedence. Average with 0.6 against Minimum with 0.2
    // picks Minimum and gives 0.2, whichever side comes first.
    switch (std::max(ruleA, ruleB)) {
        case MaterialCombine::Average:
            return (a + b) * 0.5f;
        case MaterialCombine::Minimum:
            return std::min(a, b);
        case MaterialCombine::Multiply:
            return a * b;
        case MaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

}  // namespace platform

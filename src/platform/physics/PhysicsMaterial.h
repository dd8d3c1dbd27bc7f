#pragma once

#include <memory>
#include <string>

namespace platform {

/// How the values of two touching surfaces make the value of their contact.
/// When the two sides ask for different rules, the later one in this list wins.
enum class MaterialCombine { Average, Minimum, Multiply, Maximum };

/// What a surface is made of, as the contact solver sees it. Colliders share
/// one through a pointer, and a material is told apart by that identity: two
/// materials with the same name are still two materials.
struct PhysicsMaterial {
    std::string name;
    float friction = 0.6f;   ///< Coulomb coefficient, 0 = ice
    float bounciness = 0.f;  ///< 0..1, share of the closing speed given back
    MaterialCombine frictionCombine = MaterialCombine::Average;
    MaterialCombine bounceCombine = MaterialCombine::Average;

    static std::shared_ptr<PhysicsMaterial> Make(std::string name, float friction = 0.6f, float bounciness = 0.f);

    /// Combined value of two sides under the stronger of their two rules.
    static float Combine(float a, MaterialCombine ruleA, float b, MaterialCombine ruleB);
};

using PhysicsMaterialPtr = std::shared_ptr<PhysicsMaterial>;

}  // namespace platform

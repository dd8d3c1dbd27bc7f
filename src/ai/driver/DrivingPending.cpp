// Placeholders for the driving operations until their own files land; each is deleted
// from here as PhysicsStep.cpp and TargetSpeed.cpp define it.
#include "ai/KALDCarControllerAI.h"

void KALDCarControllerAI::OnPhysicsStep() {}

float KALDCarControllerAI::GetLookahead() const {
    return LookAheadConst;
}

float KALDCarControllerAI::GetMaxSpeed(int, float, const std::vector<platform::Handle<platform::SceneObject>>&, const std::vector<float>*) const {
    return platform::math::MAX_FLOAT;
}

float KALDCarControllerAI::GetMaxSpeed(int, float, const std::vector<platform::Handle<platform::SceneObject>>&) const {
    return platform::math::MAX_FLOAT;
}

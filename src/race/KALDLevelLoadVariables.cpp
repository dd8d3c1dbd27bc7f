#include "race/KALDLevelLoadVariables.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

KALDLevelLoadVariables* KALDLevelLoadVariables::Instance() {
    if (!instance_)
        if (platform::World* world = platform::World::Current())
            instance_ = platform::Handle<KALDLevelLoadVariables>(world->FindFirst<KALDLevelLoadVariables>());
    return instance_.Get();
}

std::vector<Color32> KALDLevelLoadVariables::DefaultCarAiColors() {
    // Saturated liveries that stand apart from each other and from warm clay.
    return {
        {226, 35, 26, 255},    // flame red
        {22, 94, 214, 255},    // racing blue
        {255, 214, 79, 255},   // sun yellow
        {166, 240, 7, 255},    // lime
        {255, 122, 0, 255},    // blaze orange
        {118, 42, 196, 255},   // royal purple
        {0, 166, 153, 255},    // teal
        {244, 244, 240, 255},  // pearl white
        {24, 24, 28, 255},     // gloss black
        {255, 64, 160, 255},   // hot pink
        {0, 190, 255, 255},    // sky cyan
        {128, 16, 32, 255},    // maroon
        {20, 128, 56, 255},    // forest green
        {176, 184, 192, 255},  // silver
        {212, 160, 23, 255},   // gold
        {16, 36, 96, 255},     // navy
    };
}

void KALDLevelLoadVariables::OnCreate() {
    if (!instance_) instance_ = platform::Handle<KALDLevelLoadVariables>(this);
    getDestroyed(destroy);
}

void KALDLevelLoadVariables::getDestroyed(bool destroyOBJ) {
    if (!destroyOBJ) Owner().KeepAcrossLoads();
}

#include "content/GameWorld.h"

#include "content/GameScenes.h"
#include "content/cars/CarTemplates.h"
#include "content/sounds/GameSounds.h"
#include "platform/audio/SoundGroupRegistry.h"
#include "platform/bridge/PhysicsDrawing.h"
#include "platform/scene/World.h"

void SetUpGameWorld(platform::World& world) {
    RegisterGameScenes(world);
    RegisterCarTemplates(world);
    // Before the bootstrap scene's audio manager first looks its sounds up.
    GameSounds::Register(world.GetService<platform::SoundGroupRegistry>());
    platform::ConnectPhysicsToDrawing(world);
}

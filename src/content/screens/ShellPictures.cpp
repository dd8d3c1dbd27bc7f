/*
 * Points the world's sprite library at the art folder and registers the track icons at the same
 * art scale.
 */
#include "content/screens/ScreenLayouts.h"
#include "content/screens/TrackIcons.h"
#include "platform/scene/World.h"
#include "platform/storage/AssetFolder.h"
#include "platform/widgets/SpriteLibrary.h"

void RegisterShellPictures(platform::World& world) {
    world.GetService<platform::SpriteLibrary>().SetFolder(platform::Assets().art.string(), VOSTREL_ART_SCALE);
    TrackIcons::RegisterAll(world, VOSTREL_ART_SCALE);
}

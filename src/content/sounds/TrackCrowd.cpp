#include "content/sounds/TrackCrowd.h"

#include <string>

#include "content/sounds/GameSounds.h"
#include "core/GameAudioMixer.h"
#include "core/util/EnumHelpers.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundGroupRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/CrowdAudioSource.h"

namespace {

/// The registered clip, so that every track shares one synthesis; a world without the
/// game's sounds gets a clip of its own.
platform::AudioClipPtr CrowdClip(platform::World& world) {
    const platform::SoundGroup* group =
        world.GetService<platform::SoundGroupRegistry>().Find(VOQ::Util::Helpers::EnumHelpers::Name(SoundNames::crowd));
    if (group && !group->clips.empty() && group->clips.front()) return group->clips.front();
    return GameSounds::Make(SoundNames::crowd);
}

}  // namespace

platform::SceneObject& AddCrowd(platform::SceneObject& parent, platform::Vec3 position) {
    platform::World& world = parent.GetWorld();
    platform::SceneObject& crowd = world.CreateObject("Crowd", parent);
    crowd.GetTransform().SetLocalPosition(position);

    platform::AudioSourceSettings settings;
    settings.loop = true;
    settings.playOnEnable = true;
    settings.volume = 0.f;
    settings.dopplerLevel = 0.f;
    settings.priority = 64;
    // Half ambient, half from the stands: the crowd is heard all round the oval but is
    // fuller on the front straight. Stereo, so it is panned rather than placed.
    settings.spatialBlend = 0.5f;
    settings.minDistance = 60.f;
    settings.maxDistance = 400.f;
    settings.spread = 180.f;
    settings.output = &GameAudioMixer::Group(world.GetService<platform::AudioDevice>().Mixer(), GameAudioMixer::SFX_GROUP);
    auto& source = crowd.AddComponent<platform::AudioSource>(settings);
    source.SetClip(CrowdClip(world));
    crowd.AddComponent<CrowdAudioSource>();
    return crowd;
}

#pragma once

#include "platform/math/Math.h"

namespace platform {
class SceneObject;
}

/// Adds the track's crowd below `parent`, at `position` in the parent's space: an object
/// named "Crowd" with the looped "crowd" sound on the race effects' mixer group, heard
/// all round but fading with distance from the stands, and the `CrowdAudioSource` that
/// fades it with the race. The sound is made only when something first plays it through
/// a sound device, so a track built without one costs nothing. Returns the new object.
platform::SceneObject& AddCrowd(platform::SceneObject& parent, platform::Vec3 position);

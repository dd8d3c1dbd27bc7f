/*
 * Builds a path from a folder and a name for each race choice and looks it up in the world's
 * sprite library. Nothing is kept here, so each call is a fresh lookup.
 */
#include "ui/race/RacePictures.h"

#include "core/util/EnumHelpers.h"
#include "platform/scene/World.h"
#include "platform/widgets/SpriteLibrary.h"

using VOQ::Util::Helpers::EnumHelpers;

namespace RacePictures {

// Any kind other than Big or Small uses the transparent folder.
platform::Sprite Track(platform::World& world, GameConstants::Tracks track, TrackIcon kind) {
    const char* folder = kind == TrackIcon::Big     ? "TrackSelectionIconsBig"
                         : kind == TrackIcon::Small ? "TrackSelectionIconsSmall"
                                                    : "TrackSelectionIconsTransparent";
    return world.GetService<platform::SpriteLibrary>().Get(std::string(folder) + "/" + EnumHelpers::Name(track));
}

// The names are spelled out because the enumerator is `SunSet` while the picture is "Sunset":
// sunset with glow gives "TimeOfDay/SunsetGlow". Any other value counts as day.
platform::Sprite TimeOfDay(platform::World& world, GameConstants::DayNight time, bool glow) {
    const char* name = time == GameConstants::DayNight::SunSet ? "Sunset" : time == GameConstants::DayNight::Night ? "Night" : "Day";
    return world.GetService<platform::SpriteLibrary>().Get(std::string("TimeOfDay/") + name + (glow ? "Glow" : ""));
}

// The enumerator's name is part of the path, so renaming one means renaming its picture.
platform::Sprite CarClass(platform::World& world, GameConstants::CarTypes car) {
    return world.GetService<platform::SpriteLibrary>().Get("CarClasses/" + EnumHelpers::Name(car));
}

platform::Sprite ControlMode(platform::World& world, GameConstants::ControlMode mode) {
    return world.GetService<platform::SpriteLibrary>().Get("ControlModes/" + EnumHelpers::Name(mode));
}

}  // namespace RacePictures

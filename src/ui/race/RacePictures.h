#pragma once

#include "core/GameConstants.h"
#include "platform/widgets/Sprite.h"

namespace platform {
class World;
}

/// The shell's pictures of the race choices, by their fixed paths in the world's sprite
/// library: "TrackSelectionIcons{Transparent,Small,Big}/<Track>", "TimeOfDay/<Time>[Glow]",
/// "CarClasses/<Class>" and "ControlModes/<Mode>". A missing picture draws as plain colour.
namespace RacePictures {

enum class TrackIcon { Transparent, Small, Big };

platform::Sprite Track(platform::World& world, GameConstants::Tracks track, TrackIcon kind);
platform::Sprite TimeOfDay(platform::World& world, GameConstants::DayNight time, bool glow);
platform::Sprite CarClass(platform::World& world, GameConstants::CarTypes car);
platform::Sprite ControlMode(platform::World& world, GameConstants::ControlMode mode);

}  // namespace RacePictures

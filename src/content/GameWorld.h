#pragma once

namespace platform {
class World;
}

/// Makes a world ready to run the game: its scenes, its synthesised sounds,
/// and physics joined to drawing. The game and the developers' tools share it.
void SetUpGameWorld(platform::World& world);

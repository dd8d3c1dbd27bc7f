#pragma once

namespace platform {
class World;
}

/// Registers every scene of the game's scene table with its builder: "SplashScreen"
/// (its loader and display), "Bootstrap" (the managers and the navigation shell, kept
/// across every later load), "Empty" (nothing, between races) and one scene per track,
/// named after its `GameConstants::Tracks` value. Loading is the caller's.
void RegisterGameScenes(platform::World& world);

#pragma once

namespace platform {
class SceneObject;
class World;
}  // namespace platform

class WaitThenLoad;

/// Draws the start-up screen on its own canvas under `splash` and wires its display to
/// the splash scene's loader.
void BuildSplashLayout(platform::World& world, platform::SceneObject& splash, WaitThenLoad& loader);

#pragma once

#include <memory>

namespace platform {

class Texture;

/// Pictures for particles, drawn when first used and shared by every system.
namespace particle_textures {

/// A soft, lumpy cloud, lighter on top: dust and smoke that hangs in the air.
std::shared_ptr<Texture> Puff();
/// A small chunk with a ragged hard edge, lit from above: thrown clay and stones.
std::shared_ptr<Texture> Clod();
/// A white-hot core in a soft halo that fades to nothing at the edge: flames, lamps and
/// flares, drawn additively.
std::shared_ptr<Texture> Glow();

}  // namespace particle_textures

}  // namespace platform

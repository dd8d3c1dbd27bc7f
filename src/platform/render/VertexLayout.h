#pragma once

// How vertices lie in GPU buffers, shared by meshes and particle batches.

#include <vector>

#include "platform/render/Mesh.h"

namespace platform::vertex {

/// Attribute slots, as the built-in shaders declare them.
enum Slot : unsigned { POSITION = 0, NORMAL, TANGENT, COLOR, UV0, UV1 };

/// Floats per vertex: position 3, normal 3, tangent 4, colour 4, uv0 2, uv1 2.
inline constexpr int FLOATS = 18;

/// Points the bound VAO's attributes at the bound array buffer in that layout.
void DescribeLayout();
/// The mesh's arrays interleaved, with the documented defaults for missing ones.
std::vector<float> Interleave(const Mesh& mesh);

}  // namespace platform::vertex

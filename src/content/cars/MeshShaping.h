#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/render/Mesh.h"

/// A copy of `source` with every position mapped by `map`, normals recomputed: how the
/// car models are shaped out of the unit primitives.
template <typename Map>
std::shared_ptr<platform::Mesh> Reshaped(const platform::Mesh& source, const char* name, Map map) {
    auto mesh = std::make_shared<platform::Mesh>(source);
    std::vector<platform::Vec3> positions = mesh->Positions();
    for (platform::Vec3& p : positions) p = map(p);
    mesh->SetPositions(std::move(positions));
    mesh->RecalculateNormals();
    mesh->SetName(name);
    return mesh;
}

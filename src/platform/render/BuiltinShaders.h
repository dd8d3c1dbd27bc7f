#pragma once

// The shaders every world can draw with, made once per process.

#include <map>
#include <memory>
#include <string>

#include "platform/render/Shader.h"

namespace platform::builtin {

/// The most point lights one draw is lit by.
inline constexpr int MAX_POINT_LIGHTS = 8;

std::map<std::string, std::shared_ptr<Shader>> MakeShaders();

}  // namespace platform::builtin

#pragma once

// The shaders every world can draw with, made once per process.

#include <map>
#include <memory>
#include <string>

#include "platform/render/Shader.h"

namespace platform::builtin {

/// The most point and spot lights one draw is lit by.
inline constexpr int MAX_POINT_LIGHTS = 8;

std::map<std::string, std::shared_ptr<Shader>> MakeShaders();
/// The program of the sun's shadow pass: depth only.
std::shared_ptr<Shader> MakeDepthShader();
/// The program that fades a camera's target (see `Camera::SetAlphaFade`).
std::shared_ptr<Shader> MakeAlphaFadeShader();
/// The program of the sun's flare: textured, tinted quads given in clip space.
std::shared_ptr<Shader> MakeFlareShader();

/// The texture unit that lit shaders read the sun's shadow map from.
inline constexpr int SHADOW_MAP_UNIT = 7;

}  // namespace platform::builtin

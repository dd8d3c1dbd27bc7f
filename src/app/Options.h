#pragma once

#include <optional>
#include <string>

#include "platform/math/Math.h"

/// What the player asked for on the command line.
struct LaunchOptions {
    std::string dataDir;              ///< empty: the usual per-user data folder
    std::string serverUrl;            ///< empty: the built-in server on this machine
    platform::IVec2 size{1280, 720};  ///< window size in pixels
    bool fullscreen = false;
};

/// Parses the command line. On `--help` prints usage and returns an exit code
/// of 0 in `exitCode`; on a bad argument prints one clear line and sets 2.
/// Returns the options only when the game should start.
std::optional<LaunchOptions> ParseLaunchOptions(int argc, char** argv, int& exitCode);

/// "1280x720" -> size; false for anything else, or sizes out of 320..8192.
bool ParseWindowSize(const std::string& text, platform::IVec2& size);

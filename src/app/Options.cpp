/*
 * Turns the command line into LaunchOptions, or into an exit code when the game should not start.
 * CLI11 handles the syntax; the window size and the server address are checked afterwards, each
 * failure with one line on the error stream. An argument left out keeps the default of
 * LaunchOptions.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>

namespace {

bool ParseDimension(std::string_view text, int& value) {
    const auto* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number, so "720px" fails although its digits parse.
    return error == std::errc() && ptr == end && value >= 320 && value <= 8192;
}

}  // namespace

bool ParseWindowSize(const std::string& text, platform::IVec2& size) {
    const auto cross = text.find('x');
    if (cross == std::string::npos) return false;
    platform::IVec2 parsed;
    if (!ParseDimension(std::string_view(text).substr(0, cross), parsed.x)) return false;
    if (!ParseDimension(std::string_view(text).substr(cross + 1), parsed.y)) return false;
    // Assigned only once both halves are good, so a failure leaves the caller's size untouched.
    size = parsed;
    return true;
}

std::optional<LaunchOptions> ParseLaunchOptions(int argc, char** argv, int& exitCode) {
    LaunchOptions options;
    std::string size;
    CLI::App cli("Vostrel: dirt-oval racing.", "vostrel");
    cli.add_option("--data-dir", options.dataDir, "Folder for settings, records and logs")->type_name("DIR");
    cli.add_option("--server", options.serverUrl, "Game server to use instead of the built-in one")->type_name("URL");
    cli.add_option("--size", size, "Window size in pixels, such as 1280x720")->type_name("WxH");
    cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Help arrives as an exception too. CLI11 derives it from ParseError, so it has to be
        // caught first or it would end as an error with code 2.
        std::cout << cli.help();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        std::cerr << "vostrel: " << error.what() << " (see --help)\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (!size.empty() && !ParseWindowSize(size, options.size)) {
        std::cerr << "vostrel: --size wants WIDTHxHEIGHT between 320 and 8192, such as 1280x720, not '" << size << "'\n";
        exitCode = 2;
        return std::nullopt;
    }
    // The prefix is compared as typed, in lower case; the rest of the address is not examined
    // here.
    if (!options.serverUrl.empty() && !options.serverUrl.starts_with("http://") && !options.serverUrl.starts_with("https://")) {
        std::cerr << "vostrel: --server wants an http:// or https:// address, not '" << options.serverUrl << "'\n";
        exitCode = 2;
        return std::nullopt;
    }
    exitCode = 0;
    return options;
}

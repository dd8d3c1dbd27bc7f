#pragma once

#include <span>
#include <string_view>

/// Who made the game, and the libraries and fonts it is built on, as the settings
/// screen's credits panel shows them.
namespace Credits {

struct Entry {
    std::string_view name;
    std::string_view use;      ///< what the game uses it for
    std::string_view licence;  ///< the licence it comes under
};

inline constexpr std::string_view MAKER = "Made by Dustworks Interactive.";

/// Every library linked into the game or its server, in the order shown.
std::span<const Entry> Libraries();
/// The faces every text is drawn in.
std::span<const Entry> Fonts();

}  // namespace Credits

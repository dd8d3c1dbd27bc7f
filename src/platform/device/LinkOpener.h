#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Opens a web or mail address in the player's own programs.
///
/// Only http://, https:// and mailto: addresses are accepted (the scheme in
/// any case), and only printable ASCII with no spaces: anything else could
/// start a local program or smuggle in a second argument. The address goes to
/// the desktop's opener directly, never through a shell. Under tests (the
/// environment variable VOSTREL_TEST is set) or with no display, accepted
/// addresses are only recorded. Returns whether the address was accepted and
/// handed on.
bool OpenLink(std::string_view url);

/// Whether OpenLink would accept `url`.
bool IsOpenableLink(std::string_view url);

/// The most recent accepted addresses, oldest first, whether opened or only
/// recorded (at most 32 are kept).
std::vector<std::string> LastOpenedLinks();
void ClearOpenedLinks();

}  // namespace platform

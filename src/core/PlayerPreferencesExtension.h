#pragma once

#include <string>
#include <string_view>

#include "core/PlayerPreferences.h"

/// The preferences file's text, and reading it back, upgrades of older files included.
///
/// The text is the JSON form of every saved record (VOQSerializerStrategy), with null in
/// place of the three secrets whatever the record holds.
class PlayerPreferencesExtension {
public:
    static std::string Serialize(const PlayerPreferences& prefs);

    /// Replaces the three parts of `prefs` with those read from `json`, then brings an
    /// older list of control sensitivities up to one entry per control mode. Returns the
    /// number of faults met (mistyped or unknown members, unknown names, a text that
    /// breaks off), each logged; what could be read is kept. Throws std::invalid_argument,
    /// leaving `prefs` unchanged, when the text holds no preferences object at all.
    static int Deserialize(PlayerPreferences& prefs, std::string_view json);
};

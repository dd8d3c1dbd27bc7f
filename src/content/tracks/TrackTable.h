#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/tracks/TrackRow.h"
#include "core/GameConstants.h"

/// The track table: every track's row, read from a JSON file (by default
/// tracks/tracks.json among the game's assets).
///
/// Reading checks each field's presence, type and range and that each track's segments
/// close into one anticlockwise loop; the first fault fails the read with a message that
/// names the file, the track and the field.
class TrackTable {
public:
    static constexpr float MOST_CLOSING_GAP = 0.05f;  ///< m between the loop's end and its start

    static std::filesystem::path DefaultPath();

    /// The rows of the file, or none with `error` set.
    static std::optional<std::vector<TrackRow>> Load(const std::filesystem::path& path, std::string& error);
    /// As `Load`, from text; `fileName` names the source in errors.
    static std::optional<std::vector<TrackRow>> Parse(const std::string& text, const std::string& fileName, std::string& error);
    /// The row of `track` in the default file.
    static std::optional<TrackRow> Find(GameConstants::Tracks track, std::string& error);
};

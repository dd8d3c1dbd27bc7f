#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ai/DriversSettings.h"

/// Reads the AI settings sheet: comma-separated text, a header row that is never read,
/// then one row per tuning value. A row's first cell is the exact name of a field of
/// `DriversSettings`; its cell c (from 1) is that field's value in set c - 1. Rows may
/// come in any order; a field without a row keeps its value.
///
/// Cells may be quoted ("" inside quotes is one quote; commas and line breaks inside
/// quotes belong to the cell). Rows end at a line feed, a carriage return and line feed,
/// or a lone carriage return; surrounding blanks of a cell are ignored. A float cell is a
/// decimal number with a point, whatever the device's language; one that is not (empty,
/// text, out of range) gives 0. A route-mode cell is a value name of
/// `SubTrackChooseModes` in any case; a blank one leaves the set's mode. Every problem is
/// logged with its row and column.
///
/// Two faults end the import at the offending cell, leaving what was read so far: a
/// route-mode cell naming no mode, and a value in a column beyond the last set (blank
/// cells there are ignored, as sheets often carry empty trailing columns).
class DriverSettingsSheet {
public:
    using Row = std::vector<std::string>;

    struct Result {
        int rows = 0;             ///< rows after the header that named a tuning value
        int values = 0;           ///< cells written into a set
        int unknownRows = 0;      ///< rows after the header whose first cell names no field
        int unreadableCells = 0;  ///< float cells that read as 0
        bool complete = true;     ///< false when a cell ended the import early
        std::string error;        ///< why the import ended early
    };

    /// Fills `sets` from `text`.
    static Result Fill(std::string_view text, std::span<DriversSettings> sets);
    /// Whether some row after the header names a field: an answer that is no sheet at all
    /// (a sign-in page, an error text) has none.
    static bool LooksLikeSheet(std::string_view text);

    static std::vector<Row> SplitRows(std::string_view text);
    /// A decimal number with a point, surrounding blanks allowed; nothing otherwise.
    static std::optional<float> ParseFloat(std::string_view cell);
    /// A mode named in any case, surrounding blanks allowed; nothing otherwise.
    static std::optional<DriversSettings::SubTrackChooseModes> ParseMode(std::string_view cell);
    static bool IsField(std::string_view name);
    /// Spreadsheet letters of a column index: 0 is A, 25 is Z, 26 is AA, 128 is DY.
    static std::string ColumnName(int index);
};

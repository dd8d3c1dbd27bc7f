/*
 * Turns sheet text into field writes on a span of tuning sets. `Fill` splits the whole text into
 * rows, looks up each row's first cell in a table of member pointers built from the Boost.Describe
 * description, then parses the other cells by the field's type. Writes go straight into the sets
 * without rollback, so an import that ends early leaves the earlier cells changed.
 * `LooksLikeSheet` shares the splitting and the lookup but writes nothing, so it can be asked
 * first.
 */
#include "core/DriverSettingsSheet.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <charconv>
#include <cmath>
#include <type_traits>
#include <variant>

#include "core/log/VOQDebug.h"
#include "platform/base/Format.h"

using VOQ::Log::VOQDebug;
using SubTrackChooseModes = DriversSettings::SubTrackChooseModes;

namespace {

using FloatField = float DriversSettings::*;
using ModeField = SubTrackChooseModes DriversSettings::*;
using Field = std::variant<FloatField, ModeField>;

struct NamedField {
    std::string_view name;
    Field field;
};

// Built on the first call and kept for the whole run. `FindField` returns pointers into this
// vector, so it must not change afterwards.
const std::vector<NamedField>& Fields() {
    static const std::vector<NamedField> fields = [] {
        std::vector<NamedField> all;
        using Members = boost::describe::describe_members<DriversSettings, boost::describe::mod_public>;
        boost::mp11::mp_for_each<Members>([&](auto member) {
            using Pointer = std::remove_cv_t<decltype(member.pointer)>;
            // Public members of any other type are left out, so a row naming one counts as
            // unknown.
            if constexpr (std::is_same_v<Pointer, FloatField> || std::is_same_v<Pointer, ModeField>)
                all.push_back({member.name, Field(member.pointer)});
        });
        return all;
    }();
    return fields;
}

const Field* FindField(std::string_view name) {
    for (const NamedField& entry : Fields())
        if (entry.name == name) return &entry.field;
    return nullptr;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only A to Z, so the match does not depend on the locale.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

/// Bounds the log of a hostile sheet: the first few problems of a kind, then a count.
constexpr int MOST_LOGGED_UNKNOWN_ROWS = 10;

}  // namespace

// Walks the text once, with `quoted` telling whether commas and line breaks are data. For example,
// x,"a""b,c" gives the two cells x and a"b,c. Every row stored has at least one cell, because
// `endRow` closes a cell first; callers rely on this when they take `front()`.
std::vector<DriverSettingsSheet::Row> DriverSettingsSheet::SplitRows(std::string_view text) {
    // A UTF-8 byte order mark would join the first cell and keep a quote right after it from
    // opening a quoted cell.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<Row> rows;
    Row row;
    std::string cell;
    bool quoted = false;
    bool rowOpen = false;
    const auto endCell = [&] {
        row.push_back(std::move(cell));
        // A moved-from string has an unspecified value, so it is emptied before the next cell.
        cell.clear();
    };
    const auto endRow = [&] {
        endCell();
        rows.push_back(std::move(row));
        row.clear();
        rowOpen = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        rowOpen = true;
        if (quoted) {
            if (c != '"')
                cell += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                cell += text[++i];
            else
                quoted = false;
            continue;
        }
        // A quote after other text is an ordinary character: 5" stays as it is.
        if (c == '"' && Trim(cell).empty()) {
            // Blanks before an opening quote are not part of the cell.
            cell.clear();
            quoted = true;
        } else if (c == ',') {
            endCell();
        } else if (c == '\n') {
            endRow();
        } else if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRow();
        } else {
            cell += c;
        }
    }
    // Stores a last row that has no line break. After a final line break no row is open, so no
    // empty one is added. A quote left unclosed has taken the rest of the text into its cell.
    if (rowOpen) endRow();
    return rows;
}

std::optional<float> DriverSettingsSheet::ParseFloat(std::string_view cell) {
    cell = Trim(cell);
    // `from_chars` accepts no leading plus, so it is removed here; the test below then keeps "+-5"
    // from passing as -5.
    const bool plus = cell.starts_with('+');
    if (plus) cell.remove_prefix(1);
    if (cell.empty() || (plus && cell.front() == '-')) return std::nullopt;
    float value = 0.f;
    const char* end = cell.data() + cell.size();
    const auto [last, error] = std::from_chars(cell.data(), end, value, std::chars_format::general);
    // Text after the number, as in "1.5x", leaves `last` short of the end. The finite test is
    // needed because `from_chars` also reads "inf" and "nan".
    if (error != std::errc() || last != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<SubTrackChooseModes> DriverSettingsSheet::ParseMode(std::string_view cell) {
    cell = Trim(cell);
    std::optional<SubTrackChooseModes> found;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<SubTrackChooseModes>>([&](auto mode) {
        if (!found && SameLetters(cell, mode.name)) found = mode.value;
    });
    return found;
}

bool DriverSettingsSheet::IsField(std::string_view name) {
    return FindField(name) != nullptr;
}

std::string DriverSettingsSheet::ColumnName(int index) {
    constexpr std::string_view LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (index < 0) return {};
    std::string name;
    // Letters come out last first, in a base 26 without a zero digit. For index 27, rest 28 gives
    // B, then rest 1 gives A, and the name is AB.
    for (int rest = index + 1; rest > 0; rest = (rest - 1) / 26)
        name.insert(name.begin(), LETTERS[static_cast<std::size_t>((rest - 1) % 26)]);
    return name;
}

bool DriverSettingsSheet::LooksLikeSheet(std::string_view text) {
    const std::vector<Row> rows = SplitRows(text);
    for (std::size_t r = 1; r < rows.size(); ++r)
        if (IsField(Trim(rows[r].front()))) return true;
    return false;
}

DriverSettingsSheet::Result DriverSettingsSheet::Fill(std::string_view text, std::span<DriversSettings> sets) {
    Result result;
    const std::vector<Row> rows = SplitRows(text);
    // Starts past the header. Messages use r + 1, so the header is row 1; a quoted line break does
    // not start a new row.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const std::string_view name = Trim(row.front());
        // A blank line is one empty cell and is passed over silently. A row of commas alone has
        // more cells and counts as unknown.
        if (name.empty() && row.size() == 1) continue;
        const Field* field = FindField(name);
        if (!field) {
            // Counting goes on past the logging limit, so the closing message can give the total.
            if (++result.unknownRows <= MOST_LOGGED_UNKNOWN_ROWS)
                VOQDebug::LogWarningFormat("AI sheet: row {0} names no tuning value ('{1}'); skipped", r + 1, std::string(name));
            continue;
        }
        ++result.rows;
        int unreadable = 0;
        std::string firstUnreadable;
        for (std::size_t c = 1; c < row.size(); ++c) {
            const std::string_view cell = Trim(row[c]);
            const std::string column = ColumnName(static_cast<int>(c));
            // Cell c belongs to set c - 1, so with 2 sets the first column beyond them is c = 3,
            // column D. A row with fewer cells leaves the remaining sets unchanged.
            if (c > sets.size()) {
                if (cell.empty()) continue;
                result.complete = false;
                result.error = platform::Format("row {0} ('{1}') has a value in column {2}, beyond the {3} tuning sets", r + 1,
                                                std::string(name), column, sets.size());
                VOQDebug::LogErrorFormat("AI sheet: import ended: {0}", result.error);
                return result;
            }
            DriversSettings& set = sets[c - 1];
            if (const auto* floatField = std::get_if<FloatField>(field)) {
                const std::optional<float> value = ParseFloat(cell);
                // The count rises only for a cell without a value, and the column is kept only for
                // the first one, so the row needs just one warning.
                if (!value && unreadable++ == 0) firstUnreadable = column;
                set.*(*floatField) = value.value_or(0.f);
                ++result.values;
                continue;
            }
            const ModeField modeField = std::get<ModeField>(*field);
            // Unlike an empty float cell, which writes 0, a blank here writes nothing and is not
            // counted in `values`.
            if (cell.empty()) {
                VOQDebug::LogWarningFormat("AI sheet: row {0} ('{1}') is blank in column {2}; the route mode stays", r + 1,
                                           std::string(name), column);
                continue;
            }
            const std::optional<SubTrackChooseModes> mode = ParseMode(cell);
            if (!mode) {
                result.complete = false;
                result.error = platform::Format("row {0} ('{1}'), column {2}: '{3}' is no route mode", r + 1, std::string(name), column,
                                                std::string(cell));
                VOQDebug::LogErrorFormat("AI sheet: import ended: {0}", result.error);
                return result;
            }
            set.*modeField = *mode;
            ++result.values;
        }
        if (unreadable > 0) {
            result.unreadableCells += unreadable;
            VOQDebug::LogWarningFormat("AI sheet: row {0} ('{1}') has {2} cells that are no number and read as 0, the first in column {3}",
                                       r + 1, std::string(name), unreadable, firstUnreadable);
        }
    }
    if (result.unknownRows > MOST_LOGGED_UNKNOWN_ROWS)
        VOQDebug::LogWarningFormat("AI sheet: {0} rows in all named no tuning value", result.unknownRows);
    return result;
}

#pragma once

#include <map>
#include <optional>

/// A car's lap times by lap number (from 1), as its facade records them from the driver's
/// lap reports.
///
/// A report carries the number of the lap now begun, capped at the race's lap count, so
/// the lap it completes is one lower, except at the finish: there the capped report
/// repeats the last number, and the lap completed is the number itself. The first
/// crossing of the line (a report of 1) completes no lap.
class LapTable {
public:
    /// Records `seconds` for the lap that a report of `reportedLap` completes and returns
    /// that lap's number. None for the first crossing of the line, and for a report whose
    /// two candidate laps are both recorded already (the table keeps the first times).
    std::optional<int> Record(int reportedLap, float seconds);

    /// s by lap number, in lap order.
    const std::map<int, float>& Times() const { return times_; }
    int Count() const { return static_cast<int>(times_.size()); }
    /// s of lap `lap`; none when it is not recorded.
    std::optional<float> Find(int lap) const;

private:
    std::map<int, float> times_;
};

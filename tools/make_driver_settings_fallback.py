#!/usr/bin/env python3
"""Writes the AI tuning sheet shipped with the game (assets/tuning/DriverSettings_Fallback.csv).

The sheet has a header row, then one row per tuning value: its field name, then 128 values,
one per track, car class and AI level (level fastest, then car class, then track). Values come
from the per-level table below, with a per-track factor on the cornering speed.
Usage: make_driver_settings_fallback.py [--output FILE]
"""

import argparse
import pathlib
import sys

TRACKS = ["CushinPushin", "VXM", "ElbowsUp", "Floodplains", "TheClip", "DownUnderSpeedway", "AtomicSpeedway", "SlideJobCity"]
CAR_TYPES = ["WingedCar", "NonWingedCar", "MidgetCar", "BBModifiedCar"]
LEVELS = ["Easy", "Medium", "Hard", "Insane"]

# Route choice and the look-ahead constant are single values; every other row is a range
# whose Min and Max a car draws between. Ranges are given per level: Easy, Medium, Hard, Insane.
SINGLE = {
    "subTrackChoosedMode": ["Randomly", "Fastest", "Fastest", "Fastest_and_Shortest"],
    "LookAheadConst": [8, 8, 10, 12],
}
RANGES = [
    ("AggressivenessOnBrake", [(0.8, 1.0), (1.0, 1.2), (1.1, 1.3), (1.2, 1.4)]),
    ("speedSteeringFactor", [(2.0, 3.0), (2.0, 3.5), (2.5, 3.5), (3.0, 3.5)]),
    ("LOOKAHEAD_FACTOR", [(1.0, 1.0), (1.0, 1.0), (1.0, 1.05), (1.0, 1.1)]),
    ("CorneringSpeedFactor", [(0.42, 0.48), (0.6, 0.66), (0.75, 0.81), (0.85, 0.91)]),
    ("maxDriftAngle", [(0.8, 4.0), (0.8, 5.0), (1.0, 5.0), (1.0, 6.0)]),
    ("driftingThrotleFactor", [(0.25, 0.4), (0.3, 0.5), (0.35, 0.55), (0.4, 0.6)]),
    ("steeringDriftFactor", [(0.25, 0.3), (0.25, 0.3), (0.25, 0.3), (0.25, 0.3)]),
    ("sideAvoidingFactor", [(1.5, 1.5), (1.5, 1.5), (1.4, 1.5), (1.3, 1.5)]),
    ("collisionSideFactor", [(1.3, 1.3), (1.2, 1.2), (1.1, 1.2), (1.0, 1.1)]),
    ("overtakeFactor", [(0.3, 0.35), (0.35, 0.4), (0.4, 0.45), (0.45, 0.5)]),
    ("humanError", [(0.05, 0.1), (0.02, 0.05), (0.0, 0.02), (0.0, 0.0)]),
    ("overtakeSpeedDiference", [(-2.0, 1.0), (-3.0, 1.0), (-3.0, 0.5), (-3.5, 0.0)]),
    ("overtakeOffsetIncrementMin", [(0.01, 0.02), (0.015, 0.03), (0.015, 0.03), (0.02, 0.035)]),
    ("overtakeOffsetIncrementMax", [(0.02, 0.03), (0.03, 0.035), (0.03, 0.04), (0.035, 0.045)]),
    ("backToLineIncrement", [(0.6, 0.65), (0.6, 0.7), (0.65, 0.7), (0.65, 0.75)]),
    ("shifFactor", [(0.3, 0.5), (0.35, 0.55), (0.4, 0.6), (0.45, 0.6)]),
    ("shiftUpFactor", [(0.92, 0.92), (0.95, 0.95), (0.96, 0.96), (0.97, 0.97)]),
    ("tyrechangePorcentage", [(0.1, 0.25), (0.1, 0.25), (0.1, 0.25), (0.1, 0.25)]),
    ("fuelloadPorcentage", [(0.1, 0.25), (0.1, 0.25), (0.1, 0.25), (0.1, 0.25)]),
    ("FullAccelMaring", [(2.5, 3.0), (2.0, 2.5), (1.5, 2.0), (1.0, 1.5)]),
    ("frontCollDist", [(50, 100), (50, 100), (50, 90), (40, 80)]),
    ("backCollDist", [(25, 50), (25, 50), (25, 45), (20, 40)]),
    ("sideMargin", [(0.25, 0.35), (0.2, 0.3), (0.2, 0.25), (0.15, 0.25)]),
    ("heightMargin", [(5, 10), (5, 10), (5, 10), (5, 10)]),
    ("LENGTH_MARGIN", [(0.75, 1.0), (0.5, 1.0), (0.5, 0.8), (0.4, 0.7)]),
    ("SIDE_MARGIN", [(0.25, 0.3), (0.2, 0.25), (0.2, 0.22), (0.15, 0.2)]),
    ("offTrackThrottleMulpilier", [(0.9, 0.9), (1.0, 1.0), (1.0, 1.0), (1.0, 1.0)]),
    ("jumpThrottleMulpilier", [(0.9, 0.9), (1.0, 1.0), (1.0, 1.0), (1.0, 1.0)]),
    ("jumpThrottleTime", [(0.5, 0.5), (0.5, 0.5), (0.45, 0.5), (0.4, 0.45)]),
    ("trgtDistFromPlayer", [(-10, 30), (-25, 25), (-30, 15), (-35, 5)]),
    ("trgtDistPlayerThreshold", [(20, 40), (25, 50), (30, 55), (35, 60)]),
    ("minAgressOnBrkDAC", [(0.4, 0.7), (0.5, 0.8), (0.6, 0.85), (0.7, 0.9)]),
    ("maxAgressOnBrkDAC", [(1.0, 1.6), (1.0, 2.0), (1.2, 2.0), (1.4, 2.2)]),
    ("minCornerSpdFctrDAC", [(0.85, 0.9), (0.88, 0.92), (0.9, 0.95), (0.92, 0.97)]),
    ("maxCornerSpdFctrDAC", [(1.0, 1.02), (1.0, 1.03), (1.0, 1.04), (1.0, 1.05)]),
]
# Per track, a factor on the cornering speed at each level (Easy, Medium, Hard, Insane):
# where the keyboard is slow against a level's field, the field corners a little slower.
CORNERING_BY_TRACK = {
    "AtomicSpeedway": [0.82, 1.0, 1.0, 1.0],
}
# The same for one car class on one track, over the track's factor.
CORNERING_BY_TRACK_AND_CLASS = {
    ("AtomicSpeedway", "MidgetCar"): [0.9, 1.0, 1.0, 1.0],
}

# Rows in the order the record declares its fields.
ORDER = ["subTrackChoosedMode", "AggressivenessOnBrake", "speedSteeringFactor", "LOOKAHEAD_FACTOR", "LookAheadConst"] + [
    name for name, _ in RANGES[3:]
]


def text(value):
    # Always a point, never a comma, whatever the machine's language.
    return value if isinstance(value, str) else repr(float(value)) if isinstance(value, float) else str(value)


def value(name, track, car, level, base):
    if name == "CorneringSpeedFactor":
        ones = [1.0] * len(LEVELS)
        factor = CORNERING_BY_TRACK.get(track, ones)[level] * CORNERING_BY_TRACK_AND_CLASS.get((track, car), ones)[level]
        return round(base * factor, 4)
    return base


def rows():
    columns = [(track, car, level) for track in TRACKS for car in CAR_TYPES for level in range(len(LEVELS))]
    yield ["Setting"] + [f"{track} {car} {LEVELS[level]}" for track, car, level in columns]
    ranges = dict(RANGES)
    for name in ORDER:
        if name in SINGLE:
            yield [name] + [text(SINGLE[name][level]) for _, _, level in columns]
            continue
        for end, pick in (("Min", 0), ("Max", 1)):
            yield [name + end] + [text(value(name, track, car, level, ranges[name][level][pick])) for track, car, level in columns]


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", type=pathlib.Path, default=root / "assets/tuning/DriverSettings_Fallback.csv",
                        help="where to write the sheet (default: %(default)s)")
    arguments = parser.parse_args()
    lines = [",".join(row) for row in rows()]
    arguments.output.parent.mkdir(parents=True, exist_ok=True)
    arguments.output.write_text("\n".join(lines) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#pragma once

#include <vector>

#include "platform/math/Math.h"

/// A closed racing line seen from above: its points in driving order, how far along the
/// lap each lies and how tight the bend is there. Plain data; main thread only.
class RacingLine {
public:
    /// `points` in driving order; a last point on the first is dropped. `banks`, when
    /// given, holds each point's bank in degrees (the outside high).
    explicit RacingLine(std::vector<platform::Vec3> points, std::vector<float> banks = {});
    /// The line of the track scene that is loaded, as its waypoint manager publishes it.
    static RacingLine OfLoadedTrack();

    int PointCount() const { return static_cast<int>(points_.size()); }
    float Length() const { return length_; }  ///< m round the lap
    const platform::Vec3& Point(int index) const { return points_[static_cast<std::size_t>(Wrap(index))]; }
    /// m along the line from its first point to point `index`.
    float DistanceAlong(int index) const { return along_[static_cast<std::size_t>(Wrap(index))]; }
    /// m of the bend's radius at point `index`; very large on a straight.
    float Radius(int index) const { return radius_[static_cast<std::size_t>(Wrap(index))]; }
    float TightestRadius() const { return tightest_; }  ///< m
    /// Degrees the road leans at point `index`, outside high; 0 when the line has no banks.
    float Bank(int index) const { return banks_.empty() ? 0.f : banks_[static_cast<std::size_t>(Wrap(index))]; }

    int Wrap(int index) const;
    /// The point `distance` m along the line after point `index` (before it, when negative).
    platform::Vec3 Ahead(int index, float distance) const;
    /// The point nearest `position` from above; with a `hint` only the points around it
    /// are searched, which is enough for something that moves a few points at a time.
    int Nearest(const platform::Vec3& position, int hint = -1) const;
    /// m from point `from` to point `to` the short way round the lap: negative backwards.
    float Travel(int from, int to) const;

private:
    std::vector<platform::Vec3> points_;
    std::vector<platform::Vec2> flat_;  ///< each point's x and z: all that the nearest-point search reads
    /// The x-z box round each run of `BLOCK` points from the first: a run whose box lies
    /// further off than the nearest point found so far holds none nearer.
    struct Box {
        platform::Vec2 min, max;
    };
    static constexpr int BLOCK = 16;
    std::vector<Box> blocks_;
    std::vector<float> along_;
    std::vector<float> radius_;
    std::vector<float> banks_;
    float length_ = 0.f;
    float tightest_ = 0.f;
};

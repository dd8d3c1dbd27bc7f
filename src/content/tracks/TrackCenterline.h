#pragma once

#include <cstddef>
#include <vector>

#include "content/tracks/TrackRow.h"
#include "platform/math/Math.h"

/// A track's centreline and road surface, sampled about every metre from the start line.
///
/// The inner edge of the road lies at height 0 all round; the surface rises across the
/// road to the outside at the bank angle, which eases from one segment's bank to the
/// next over tens of metres. Distances `s` are along the centreline from the start line
/// and wrap at the lap; lateral offsets `u` are metres from the centreline, positive to the
/// driver's right (the outside, since every turn is to the left).
class TrackCenterline {
public:
    /// A turn at least this wide counts as part of a straight for the racing line and the
    /// waypoint tags.
    static constexpr float CORNER_RADIUS = 100.f;  ///< m

    struct Closure {
        float gap = 0.f;      ///< m from the loop's end to its start
        float degrees = 0.f;  ///< total turn to the left
    };
    /// Where the segments end relative to where they start.
    static Closure Close(const std::vector<TrackSegment>& segments);

    struct Sample {
        platform::Vec3 position{0.f};  ///< m, on the centreline at height 0
        float heading = 0.f;           ///< radians from +z, growing to the right
        float distance = 0.f;          ///< m from the start line
        float bank = 0.f;              ///< degrees, eased
        float line = 0.f;              ///< racing line target across the usable width, -1..1, eased
        bool inCorner = false;
    };

    explicit TrackCenterline(const TrackRow& row);

    const std::vector<Sample>& Samples() const { return samples_; }
    float Length() const { return length_; }
    float HalfWidth() const { return halfWidth_; }

    /// The road surface at `s` and `u`.
    platform::Vec3 SurfacePoint(float s, float u) const;
    /// Unit normal of the road at `s`, tilted towards the inside by the bank.
    platform::Vec3 SurfaceNormal(float s) const;
    /// Horizontal unit vectors along the centreline and to its right at `s`.
    platform::Vec3 Forward(float s) const;
    platform::Vec3 Right(float s) const;
    float BankAt(float s) const;
    bool InCornerAt(float s) const;
    /// The racing line target at `s`, in metres from the centreline.
    float LineOffsetAt(float s) const;
    /// SurfacePoint, SurfaceNormal and Right at the distance of sample `i`, the same to
    /// the bit, from measures kept per sample: meshes built along the samples ask for these
    /// at every sample, many times over.
    platform::Vec3 SampleSurfacePoint(std::size_t i, float u) const {
        const Frame& frame = frames_[i];
        return Across(frame.centre, frame.right, frame.tanBank, u);
    }
    platform::Vec3 SampleNormal(std::size_t i) const { return frames_[i].normal; }
    platform::Vec3 SampleRight(std::size_t i) const { return frames_[i].right; }
    /// `s` and `u` of the surface point nearest above or below `point`, searched near `s`.
    platform::Vec2 Locate(const platform::Vec3& point, float nearS) const;

    /// A copy with only the samples that drawing needs: one at least every `spacing` m, and
    /// wherever the heading has turned by `degrees` or the bank changed by `bankDegrees` since
    /// the last one kept, with both samples either side of every 4 m band of the inner wall's
    /// stripes in the corners. Its surface passes exactly through every sample it keeps.
    TrackCenterline Thinned(float spacing, float degrees, float bankDegrees) const;

    /// Metres between each wall and the track limit line inside it.
    static constexpr float LIMIT_INSET = 1.5f;

private:
    struct Blend {
        int index = 0;
        float t = 0.f;
    };
    Blend At(float s) const;
    float Wrap(float s) const;
    // The same measures at a place already found: a surface point asks for the bank and the
    // heading of one place, and finding it is a search through the samples.
    platform::Vec3 SurfacePointAt(const Blend& at, float u) const;
    /// The centreline at height 0.
    platform::Vec3 CentreAt(const Blend& at) const;
    platform::Vec3 ForwardAt(const Blend& at) const;
    platform::Vec3 RightAt(const Blend& at) const;
    float BankAt(const Blend& at) const;
    /// The surface `u` across from `centre`, where the road's right is `right` and the
    /// tangent of its bank `tanBank`.
    platform::Vec3 Across(const platform::Vec3& centre, const platform::Vec3& right, float tanBank, float u) const {
        return centre + right * u + platform::Vec3(0.f, (u + halfWidth_) * tanBank, 0.f);
    }

    /// What a surface point and normal at a sample's distance are made from.
    struct Frame {
        platform::Vec3 centre{0.f};
        platform::Vec3 right{0.f};
        float tanBank = 0.f;
        platform::Vec3 normal{0.f};
    };
    void BuildFrames();

    std::vector<Sample> samples_;
    std::vector<Frame> frames_;  ///< per sample
    float length_ = 0.f;
    float halfWidth_ = 9.f;
    float lineOnStraights_ = 0.f;
    float lineInTurns_ = 0.f;
};

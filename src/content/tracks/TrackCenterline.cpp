/*
 * Walks a track row's straights and left-hand turns into a closed loop of centreline samples, then
 * answers questions about any place on the road by blending the two samples around it. A place is
 * given as s, metres along the loop, and u, metres across it with right positive. Most queries go
 * through At, which wraps s and finds the sample pair, so values beyond either end of the lap are
 * accepted. Samples must be filled in, with their eased banks and the lap length, before
 * BuildFrames derives the per-sample frames from them.
 */
#include "content/tracks/TrackCenterline.h"

#include <algorithm>
#include <cmath>

namespace math = platform::math;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float SAMPLE_STEP = 1.f;  ///< m between centreline samples, at most
// Box-filter windows, in samples; each is applied twice, which gives a smooth ease.
constexpr int BANK_EASE_WINDOW = 41;
constexpr int LINE_EASE_WINDOW = 41;
// The racing line keeps this far inside the limit lines, m.
constexpr float LINE_MARGIN = 1.5f;

// Heading 0 looks along +z and grows towards +x, so a turn to the left lowers it.
Vec3 ForwardOf(float heading) {
    return {std::sin(heading), 0.f, std::cos(heading)};
}
Vec3 RightOf(float heading) {
    return {std::cos(heading), 0.f, -std::sin(heading)};
}
// The horizontal right of a horizontal forward.
Vec3 RightOfForward(const Vec3& forward) {
    return {forward.z, 0.f, -forward.x};
}

// The road's unit normal where its right is `right` and its bank `bank` radians.
Vec3 NormalOf(const Vec3& right, float bank) {
    // A positive bank tips the normal to the left, which means the right side of the road is the
    // higher one.
    return math::Normalize(-right * std::sin(bank) + math::UP * std::cos(bank));
}

// Walks one segment from a pose; a turn bends to the left.
void Advance(const TrackSegment& segment, float along, Vec3& position, float& heading) {
    if (!segment.isTurn) {
        position += ForwardOf(heading) * along;
        return;
    }
    // The turn's centre lies one radius to the left, and the new position is set back on the
    // circle from there, so many short steps land where one long one would, but for rounding. From
    // the origin at heading 0, a quarter turn of radius 100 ends at x -100, z 100.
    const Vec3 centre = position - RightOf(heading) * segment.radius;
    heading -= along / segment.radius;
    position = centre + RightOf(heading) * segment.radius;
}

// A circular moving average, twice.
std::vector<float> Ease(const std::vector<float>& values, int window) {
    // The list is treated as a ring, so the values also ease across the start line. A window of 41
    // averages 20 neighbours on each side; after two passes a sudden step is spread over about 40
    // samples each way. Lengths are in samples, not metres.
    const int n = static_cast<int>(values.size());
    std::vector<float> result = values;
    // Limits the reach on a short list to about one trip round the ring.
    const int half = std::min(window / 2, n / 2);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<float> next(result.size());
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            // The double remainder brings negative indices back into range: with n 100, i 5 and k
            // -20 it reads sample 85.
            for (int k = -half; k <= half; ++k) sum += result[static_cast<std::size_t>(((i + k) % n + n) % n)];
            next[static_cast<std::size_t>(i)] = static_cast<float>(sum / (2 * half + 1));
        }
        result = std::move(next);
    }
    return result;
}

}  // namespace

// Walks the segments from the origin and reports how far from it the end lies, along with the
// total of the turns' stated degrees. That total comes from the row and not from the heading
// walked, so the two results check different things.
TrackCenterline::Closure TrackCenterline::Close(const std::vector<TrackSegment>& segments) {
    Vec3 position(0.f);
    float heading = 0.f;
    float degrees = 0.f;
    for (const TrackSegment& segment : segments) {
        Advance(segment, segment.length, position, heading);
        if (segment.isTurn) degrees += segment.degrees;
    }
    return {math::Magnitude(position), degrees};
}

TrackCenterline::TrackCenterline(const TrackRow& row)
    : halfWidth_(row.width * 0.5f), lineOnStraights_(row.lineOnStraights), lineInTurns_(row.lineInTurns) {
    Vec3 position(0.f);
    float heading = 0.f;
    float distance = 0.f;
    std::vector<float> banks;
    std::vector<float> lines;
    for (const TrackSegment& segment : row.segments) {
        // Rounding up keeps steps within SAMPLE_STEP while fitting the segment exactly: 10.4 m
        // becomes 11 steps of about 0.945 m.
        const int steps = std::max(1, static_cast<int>(std::ceil(segment.length / SAMPLE_STEP)));
        const float step = segment.length / static_cast<float>(steps);
        // Turns of CORNER_RADIUS or wider count as straights, both for the racing line and for the
        // corner flag.
        const bool corner = segment.isTurn && segment.radius < CORNER_RADIUS;
        for (int k = 0; k < steps; ++k) {
            // Stored before advancing, so a segment's end is the first sample of the next one. The
            // end of the last segment is not stored, since the loop closes on sample 0.
            samples_.push_back({position, heading, distance, segment.bank, 0.f, corner});
            banks.push_back(segment.bank);
            lines.push_back(corner ? lineInTurns_ : lineOnStraights_);
            Advance(segment, step, position, heading);
            distance += step;
        }
    }
    // Wrap divides by this length, so it must be set before BuildFrames looks up any place.
    length_ = distance;
    banks = Ease(banks, BANK_EASE_WINDOW);
    lines = Ease(lines, LINE_EASE_WINDOW);
    // Bank and line take their eased values, while the corner flag keeps its sharp edges.
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        samples_[i].bank = banks[i];
        samples_[i].line = lines[i];
    }
    BuildFrames();
}

// Keeps one frame per sample, in the same order; it has to run again whenever the samples change.
void TrackCenterline::BuildFrames() {
    frames_.clear();
    frames_.reserve(samples_.size());
    for (const Sample& sample : samples_) {
        // Found as SurfacePoint and SurfaceNormal find it, so that the measures are theirs.
        const Blend at = At(sample.distance);
        const float bank = BankAt(at) * math::DEG_TO_RAD;
        Frame frame;
        frame.centre = CentreAt(at);
        frame.right = RightAt(at);
        frame.tanBank = std::tan(bank);
        frame.normal = NormalOf(frame.right, bank);
        frames_.push_back(frame);
    }
}

// The remainder keeps the sign of s, so negative places need a lap added: on a 400 m lap, -6
// becomes 394.
float TrackCenterline::Wrap(float s) const {
    s = std::fmod(s, length_);
    return s < 0.f ? s + length_ : s;
}

TrackCenterline::Blend TrackCenterline::At(float s) const {
    s = Wrap(s);
    // Finds the first sample beyond s; the one before it starts the stretch that holds s. With
    // samples at 0, 1 and 2 m, s 1.25 gives index 1 and t 0.25.
    const auto after =
        std::upper_bound(samples_.begin(), samples_.end(), s, [](float value, const Sample& sample) { return value < sample.distance; });
    const int index = static_cast<int>(after - samples_.begin()) - 1;
    const Sample& from = samples_[static_cast<std::size_t>(std::max(index, 0))];
    // The last sample's stretch runs to the end of the lap, where sample 0 takes over.
    const float next = index + 1 < static_cast<int>(samples_.size()) ? samples_[static_cast<std::size_t>(index + 1)].distance : length_;
    return {std::max(index, 0), (s - from.distance) / std::max(next - from.distance, 1e-6f)};
}

namespace {

// Suits values that run on smoothly across the start line. Headings do not, so ForwardAt blends
// them itself.
template <class F>
float Interpolate(const std::vector<TrackCenterline::Sample>& samples, int index, float t, F field) {
    const auto& a = samples[static_cast<std::size_t>(index)];
    const auto& b = samples[static_cast<std::size_t>(index + 1) % samples.size()];
    return field(a) + (field(b) - field(a)) * t;
}
}  // namespace

Vec3 TrackCenterline::Forward(float s) const {
    return ForwardAt(At(s));
}

// After a lap of left turns the last heading is near -2 pi while sample 0 has 0. A raw difference
// of 6.27 becomes about -0.013, so the blend carries on gently left instead of spinning round.
Vec3 TrackCenterline::ForwardAt(const Blend& at) const {
    const Sample& a = samples_[static_cast<std::size_t>(at.index)];
    const Sample& b = samples_[static_cast<std::size_t>(at.index + 1) % samples_.size()];
    // Headings of neighbours differ by a little, apart from the 2 pi of the wrap.
    float delta = std::remainder(b.heading - a.heading, 2.f * math::PI);
    return ForwardOf(a.heading + delta * at.t);
}

Vec3 TrackCenterline::Right(float s) const {
    return RightAt(At(s));
}

Vec3 TrackCenterline::RightAt(const Blend& at) const {
    return RightOfForward(ForwardAt(at));
}

float TrackCenterline::BankAt(float s) const {
    return BankAt(At(s));
}

float TrackCenterline::BankAt(const Blend& at) const {
    return Interpolate(samples_, at.index, at.t, [](const Sample& sample) { return sample.bank; });
}

// Takes the flag of the sample at or before s, without blending.
bool TrackCenterline::InCornerAt(float s) const {
    return samples_[static_cast<std::size_t>(At(s).index)].inCorner;
}

float TrackCenterline::LineOffsetAt(float s) const {
    const Blend at = At(s);
    const float line = Interpolate(samples_, at.index, at.t, [](const Sample& sample) { return sample.line; });
    // The stored line is a fraction of the usable half width. With 8 m from the centre to the
    // limit line, a value of -1 gives -6.5 m, to the left.
    return line * (halfWidth_ - LIMIT_INSET - LINE_MARGIN);
}

Vec3 TrackCenterline::SurfacePoint(float s, float u) const {
    return SurfacePointAt(At(s), u);
}

// Follows the straight chord between samples, which cuts slightly inside the arc: under 1 mm for
// samples 1 m apart on a 200 m radius.
Vec3 TrackCenterline::CentreAt(const Blend& at) const {
    const Sample& a = samples_[static_cast<std::size_t>(at.index)];
    const Sample& b = samples_[static_cast<std::size_t>(at.index + 1) % samples_.size()];
    return math::Lerp(a.position, b.position, at.t);
}

Vec3 TrackCenterline::SurfacePointAt(const Blend& at, float u) const {
    const Vec3 centre = CentreAt(at);
    // Banks are stored in degrees. The tangent is used because u is measured horizontally, not
    // along the slope.
    const float bank = BankAt(at) * math::DEG_TO_RAD;
    return Across(centre, RightAt(at), std::tan(bank), u);
}

Vec3 TrackCenterline::SurfaceNormal(float s) const {
    const Blend at = At(s);
    return NormalOf(RightAt(at), BankAt(at) * math::DEG_TO_RAD);
}

// Searches only around `nearS`, so the guess must be close to the right part of the loop; a
// distant one may settle elsewhere. The directions used are horizontal, so the height of `point`
// does not affect the result.
Vec2 TrackCenterline::Locate(const Vec3& point, float nearS) const {
    float s = nearS;
    float u = 0.f;
    // The centreline bends little over a few metres, so a few projections settle.
    // Each measure of a place is worked out once and used wherever it is needed.
    for (int step = 0; step < 4; ++step) {
        const Blend here = At(s);
        const Vec3 forwardHere = ForwardAt(here);
        const float tanBank = std::tan(BankAt(here) * math::DEG_TO_RAD);
        const Vec3 centre = Across(CentreAt(here), RightOfForward(forwardHere), tanBank, 0.f) - Vec3(0.f, halfWidth_ * tanBank, 0.f);
        const Vec3 offset = point - centre;
        // Moves s by how far the point lies ahead of the current guess. On a straight, a point 3 m
        // ahead and 2 m to the right moves s by 3 and gives u 2, and later passes change nothing.
        s += math::Dot(offset, forwardHere);
        const Blend moved = At(s);
        const Vec3 forward = ForwardAt(moved);
        // Uses the direction at the moved place, so that u is measured square to the road there.
        u = math::Dot(Vec3(offset.x, 0.f, offset.z) - forward * math::Dot(offset, forward), RightOfForward(forward));
    }
    return {Wrap(s), u};
}

// Copies the lap length and widths and keeps the original distances, so the same s means the same
// place on both lines. The banks are already eased and are not eased again.
TrackCenterline TrackCenterline::Thinned(float spacing, float degrees, float bankDegrees) const {
    TrackCenterline thinned = *this;
    thinned.samples_.clear();
    thinned.frames_.clear();
    const std::size_t n = samples_.size();
    // Numbers alternating 4 m stretches of a corner 0 and 1, with -1 outside corners. The index
    // wraps so that the last sample can be compared with the first.
    const auto band = [&](std::size_t i) { return samples_[i % n].inCorner ? static_cast<int>(samples_[i % n].distance / 4.f) % 2 : -1; };
    // Points into this line's own samples, which do not move while the thinned list grows.
    const Sample* kept = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        const Sample& sample = samples_[i];
        // Changes are measured from the last kept sample, so small ones add up: at 1 degree of
        // heading a sample, a limit of 4 keeps every fourth. Samples on both sides of a band
        // change are kept, such as those at 3 and 4 m, which holds the change to one original
        // step. The first sample is kept in any case, so lookups still start at 0.
        const bool keep = !kept || sample.distance - kept->distance >= spacing ||
                          std::fabs(std::remainder(sample.heading - kept->heading, 2.f * math::PI)) * math::RAD_TO_DEG >= degrees ||
                          std::fabs(sample.bank - kept->bank) >= bankDegrees || sample.inCorner != kept->inCorner ||
                          band(i) != band(i + 1) || (i > 0 && band(i) != band(i - 1));
        if (!keep) continue;
        thinned.samples_.push_back(sample);
        kept = &sample;
    }
    // The copied frames belonged to the full set of samples, so they are made afresh for those
    // that remain.
    thinned.BuildFrames();
    return thinned;
}

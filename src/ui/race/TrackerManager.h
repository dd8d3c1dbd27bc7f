#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {
class Camera;
}
class AIAPI;
class TrackerOHD;

/// The in-race display's name tags over the rival cars. It keeps a pool of
/// `PreloadOHDCount` tags, made on the first `Init` and reused by every race after: tag i
/// always reads place i + 1 and follows whichever rival holds that race position. After
/// each frame of racing `UpdateData` places every tag over its car, at a height for the
/// player's car class scaled by `YOffsetByDistanceCurve`, and fades it by
/// `AlphaFalloffCurve` of the camera-to-car distance; a faded-out tag is neither moved nor
/// renamed, and the player's own place never shows a tag. Online, a rival closer than
/// `DISTANCE_TO_SWITCH_SHADER` wears its outline look. Nothing happens while the player's
/// name-tag setting is off. Where the plates of cars side by side or nose to tail would
/// cover one another, the nearer car's tag keeps its place and a farther one climbs above
/// it, by at most `MAX_TAG_LIFT`; one that would have to climb further stays on its car at
/// `COVERED_ALPHA` of its opacity, beneath the nearer tags. Main thread only.
class TrackerManager : public platform::Component {
public:
    static constexpr float DISTANCE_TO_SWITCH_SHADER = 7.f;  ///< m
    static constexpr float TAG_SPACING = 4.f;                ///< canvas units between stacked plates
    static constexpr float MAX_TAG_LIFT = 48.f;              ///< canvas units a plate climbs at most: one plate's height
    static constexpr float COVERED_ALPHA = 0.15f;            ///< share of its opacity that a covered tag keeps

    platform::Template TrackerOHDTemplate;  ///< builds one tag (its root carries a `TrackerOHD`)
    int PreloadOHDCount = 20;
    float MidgetOffset = 0.9f;  ///< m above the car, by the player's car class
    float WingedOffset = 1.4f;
    float NonWingedOffset = 0.9f;
    float BigBlockModifiedOffset = 1.4f;
    platform::Curve AlphaFalloffCurve;       ///< tag opacity by camera-to-car distance, m
    platform::Curve YOffsetByDistanceCurve;  ///< factor of the height by the same distance

    /// Hides every tag (making the pool the first time) and reads the class offset and the camera.
    void Init();
    /// A rival car; its `AIAPI` is read at every update.
    void AddTracker(platform::SceneObject& car) { tracked_.emplace_back(&car); }
    /// Forgets every tracked car and hides every tag, so none is left over the menus; the
    /// tags stay in the pool.
    void Cleanup();
    void UpdateData();

    std::size_t TrackedCount() const { return tracked_.size(); }
    const std::vector<platform::Handle<TrackerOHD>>& TrackerOHDs() const { return tags_; }
    platform::Vec3 TrackerOffset() const { return trackerOffset_; }

private:
    struct Placed {
        TrackerOHD* tag;
        float distance;  ///< m from the camera
    };
    /// Lifts the farther of overlapping plates above the nearer ones.
    static void KeepApart(std::vector<Placed>& placed);
    platform::Vec2 ToCanvas(const platform::Vec3& screenPoint, const platform::Camera& camera) const;

    std::vector<platform::Handle<TrackerOHD>> tags_;
    std::vector<platform::Handle<platform::SceneObject>> tracked_;
    platform::Handle<platform::Camera> mainCamera_;
    platform::Vec3 trackerOffset_{0.f, 0.f, 0.f};
};

#pragma once

#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Material;
class Mesh;
class MeshRenderer;

/// How a scene's tyre marks are kept and laid.
struct TyreMarkSettings {
    int capacity = 3'000;           ///< segments kept for all cars; the oldest is overwritten
    float lift = 0.03f;             ///< m above the ground, along its normal
    float fadeShare = 0.25f;        ///< of the capacity: the oldest segments fade out over this many
    float minSegmentLength = 0.5f;  ///< m: a segment is never closed shorter
    float maxSegmentLength = 3.f;   ///< m: a segment is closed at this length however straight its trail
    float maxBend = 6.f;            ///< degrees a trail may turn within one segment before it is closed
    float maxJump = 6.f;            ///< m between two points beyond which a trail starts afresh (a respawn)
    float textureRun = 1.2f;        ///< m of trail that one repeat of the material's texture covers
};

/// One tyre's mark as it is being laid: the caller keeps one per wheel and
/// hands it back each time. The trail's last segment follows its tyre until it
/// is closed, so a mark always reaches the tyre. A closed trail starts afresh
/// at its next point.
struct TyreMarkTrail {
    bool open = false;
    bool joined = false;  ///< `startLeft`/`startRight` hold the previous segment's end edge
    int slot = -1;        ///< the open segment in the ring, -1 for none yet
    unsigned serial = 0;  ///< of that slot's segment, to see that it was not overwritten
    Vec3 start{0.f};      ///< m, world: where the open segment starts
    Vec3 startLeft{0.f};  ///< m, world: its start edge
    Vec3 startRight{0.f};
    Vec3 last{0.f};       ///< m, world: the last point given
    Vec3 direction{0.f};  ///< of the segment closed last; zero before the first
    float startStrength = 0.f;
    float along = 0.f;  ///< m of trail before the open segment, for the texture's run
};

/// Every tyre mark of a scene: a ring of quads lying on the ground, drawn by
/// one renderer on the same object in one draw call. Trails are laid from the
/// points that cars give; each new segment joins the previous one of its
/// trail, and once the ring is full the oldest segment gives way, the oldest
/// fading out before they go. The material comes from the scene's owner
/// (time of day); until one is set a dark, slightly glossy groove is drawn.
class TyreMarksRenderer : public Component {
public:
    const TyreMarkSettings& Settings() const { return settings_; }
    /// Clears every mark.
    void SetSettings(const TyreMarkSettings& settings);

    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    /// Null goes back to the default groove.
    void SetMaterial(std::shared_ptr<Material> material);
    /// A new material with the default groove's look.
    static std::shared_ptr<Material> DefaultMaterial();

    /// Carries a trail on to a point on the ground: `normal` is the ground's
    /// (world unit), `width` m across the trail (square to its run) and
    /// `strength` its opacity 0..1. Starts the trail when it is
    /// closed; lays a segment once the tyre has travelled far enough.
    void Extend(TyreMarkTrail& trail, const Vec3& point, const Vec3& normal, float width, float strength);
    /// Ends a trail; the next point starts a new one.
    static void End(TyreMarkTrail& trail) { trail.open = false; }

    /// Segments laid and still kept.
    int SegmentCount() const { return count_; }
    /// Removes every mark.
    void Clear();

    /// The mesh as last built (empty until there is a segment).
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    struct Segment {
        Vec3 corners[4]{};  ///< start left, start right, end right, end left
        Vec3 normal{0.f, 1.f, 0.f};
        float startStrength = 0.f, endStrength = 0.f;
        float startRun = 0.f, endRun = 0.f;  ///< texture v at the two ends
        unsigned serial = 0;
    };
    /// Takes the next slot of the ring for a new segment.
    int Take();
    void Rebuild();
    MeshRenderer& Drawer();

    TyreMarkSettings settings_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Material> shown_;  ///< what the renderer draws with now
    std::shared_ptr<Mesh> mesh_;
    std::vector<Segment> segments_;
    unsigned serial_ = 0;
    int next_ = 0;   ///< ring slot the next segment takes
    int count_ = 0;  ///< segments kept
    bool dirty_ = false;
};

}  // namespace platform

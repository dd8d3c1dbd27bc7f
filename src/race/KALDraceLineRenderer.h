#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Material;
class MeshRenderer;
class Shader;
}  // namespace platform

/// The racing-line display: a flat ribbon along the racing line, one piece per racing-line
/// waypoint, built on the first frame from the scene's waypoint manager. Each piece's
/// `KALDraceLineRendererUpdate` colours it by the followed car's margin below the target
/// speed there. The grid spawner switches this object off when the race asks for no line.
///
/// The ribbon is drawn from a ring of `maxMarks` sections: each new section joins the one
/// before it into a quad, and a piece's mesh holds the quads of the ring's sections that
/// are still recent. With a ring of three (as the track scenes use) a rebuild holds exactly
/// the quad that ends at the section just added. `maxMarks` must not exceed the ring's
/// length. Without a waypoint manager or with a racing-line waypoint missing, nothing is
/// built and the error is logged.
///
/// The pieces keep their meshes and materials, but one ribbon below the builder draws them
/// all in a single draw: its vertices take each piece's colour whenever the piece is
/// recoloured, and the pieces' own renderers stay off. The builder steps the pieces each
/// frame, only those from just behind the followed car to `LOOK_AHEAD` ahead of it, since no
/// other piece has anything to do.
class KALDCarControllerAI;
class KALDraceLineRendererUpdate;

class KALDraceLineRenderer : public platform::Component {
public:
    /// One cross-section of the ribbon.
    struct MarkSection {
        platform::Vec3 pos{0.f};  ///< on the ribbon's centre line
        platform::Vec3 normal{0.f};
        platform::Vec4 tangent{0.f};
        platform::Vec3 posl{0.f};    ///< left edge
        platform::Vec3 posr{0.f};    ///< right edge
        float intensity = 0.f;       ///< carried, never read
        std::int32_t lastIndex = 0;  ///< section number of the previous section of the strip; -1 starts a strip
    };

    static constexpr int RING_SLOTS = 3;

    std::int32_t maxMarks = 1024;                                   ///< ring length that every access wraps at; at most the ring's slots
    float markWidth = 0.275f;                                       ///< m
    float groundOffset = 0.02f;                                     ///< m above the waypoint along its up direction
    float minDistance = 0.1f;                                       ///< m, declared; not used
    std::vector<platform::Handle<platform::SceneObject>> raceLine;  ///< the pieces, one per waypoint
    std::shared_ptr<platform::Shader> shade;                        ///< the pieces' shader; unlit when none is given
    std::int32_t numMarks = 0;                                      ///< sections added so far
    std::vector<MarkSection> skidmarks = std::vector<MarkSection>(RING_SLOTS);
    bool updated = false;  ///< a section was added since the last rebuild

    /// Adds a section at `pos` lifted along `normal`, joined to section `lastIndex` (-1:
    /// none); returns its number.
    std::int32_t AddRaceLine(const platform::Vec3& pos, const platform::Vec3& normal, std::int32_t lastIndex);
    /// Rebuilds piece `w`'s mesh from the ring, when a section was added since the last time.
    void drawMesh(int w);

    /// The one renderer that draws every piece; null before the first frame.
    platform::MeshRenderer* Ribbon() const { return ribbon_.Get(); }
    /// Piece `number` now shows `color`.
    void PieceRecoloured(int number, const platform::Color& color);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool Build();
    void BuildRibbon();

    platform::Handle<platform::MeshRenderer> ribbon_;
    std::vector<platform::Handle<KALDraceLineRendererUpdate>> updates_;  ///< per piece
    std::vector<platform::Color> ribbonColors_;
    std::vector<int> ribbonStart_;  ///< per piece: its first vertex in the ribbon, -1 when empty
    bool ribbonDirty_ = false;
};

/// Recolours one piece of the racing line: ahead of the followed car, from white (2 m/s or
/// more below the car's target speed there) to red (at or above it), at most every
/// `nextActionTime`; the piece just behind the car turns white. Stepped by its builder.
class KALDraceLineRendererUpdate : public platform::Component {
public:
    static constexpr int LOOK_AHEAD = 100;  ///< waypoints ahead of the car that are recoloured

    platform::Color lineRendererColor{0.f, 0.f, 0.f, 0.f};
    float myMaxSpeed = 0.f;     ///< m/s, the last target speed read
    std::int32_t myNumber = 0;  ///< the piece's waypoint index
    platform::Handle<platform::MeshRenderer> myRenderer;
    float startTime = 0.f;        ///< s of game time
    float nextActionTime = 0.2f;  ///< s between recolourings
    float ellapsedT = 0.f;        ///< s since `startTime`

    float TimerStart() const;
    float getEllapsedTime(float startTime1) const;
    /// The builder whose ribbon draws this piece.
    platform::Handle<KALDraceLineRenderer> builder;

    /// The colour for a car at `carSpeed` where the target speed is `maxSpeed` (m/s).
    static platform::Color ColorFor(float maxSpeed, float carSpeed);
    /// What one frame's step reads of the race, the same for every piece of the line.
    struct Frame {
        float now = 0.f;  ///< s of game time
        float timeScale = 1.f;
        KALDCarControllerAI* car = nullptr;  ///< the followed car, while the race runs
        int s = 0;                           ///< its sideways waypoint; 0 while no car races
    };
    /// The frame the builder steps its pieces with.
    static Frame ReadFrame(const platform::World& world);
    /// One frame's step.
    void Tick(const Frame& frame);

private:
    void Paint(const platform::Color& color);

    /// The colour this piece last took: painting it again changes nothing, and the piece
    /// just behind the car is painted white every frame.
    platform::Color painted_{0.f, 0.f, 0.f, 0.f};
    bool hasPainted_ = false;
};
